#!/usr/bin/env bash
# The page as a blind rider meets it: Firefox ESR on a private X server with its own session
# and accessibility bus, the real Orca speaking to speech-dispatcher's dummy module (the e2e
# tests' harness, tests/e2e/orca.sh), and nothing but keys sent. Checks what Orca says: the
# lists and groups by name, the choices as they are selected, the result told after each
# Calculate and Reset, also when it is the same as before.
#
#   screen_reader.sh SITE_FOLDER PYTHON   (PYTHON: the one Orca runs on)
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/orca.sh"

[ $# -eq 2 ] || { echo "usage: $0 SITE_FOLDER PYTHON" >&2; exit 2; }
site=$1 python=$2
firefox=$(command -v firefox-esr || true)
[ -n "$firefox" ] || e2e_fail "firefox-esr is not installed (./scripts/test installs the web test packages)"

e2e_init
e2e_start_xvfb
e2e_base_env
e2e_start_session_bus
orca_start "$python"

env -i "${e2e_env[@]}" /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/serve.py" "$site" >"$e2e_work/url" \
    2>"$e2e_work/server.log" &
server=$!
e2e_pids+=("$server")
url=$(e2e_read_first_line "$e2e_work/url" "$server" 20 "the site's server")

# A profile of its own that reaches no network by itself and shows the page alone.
profile=$e2e_work/profile
mkdir -p "$profile"
for pref in '"browser.shell.checkDefaultBrowser", false' '"app.update.enabled", false' \
    '"datareporting.policy.dataSubmissionEnabled", false' '"toolkit.telemetry.reportingpolicy.firstRun", false' \
    '"network.captive-portal-service.enabled", false' '"browser.safebrowsing.malware.enabled", false' \
    '"browser.safebrowsing.phishing.enabled", false' '"extensions.update.enabled", false' \
    '"browser.startup.homepage_override.mstone", "ignore"' '"accessibility.force_disabled", -1' \
    '"browser.aboutwelcome.enabled", false' '"browser.newtab.preload", false' '"browser.newtabpage.enabled", false' '"trailhead.firstrun.branches", "nofirstrun-empty"'; do
    echo "user_pref($pref);" >>"$profile/user.js"
done
env -i "${e2e_env[@]}" GNOME_ACCESSIBILITY=1 MOZ_ENABLE_WAYLAND=0 setsid "$firefox" --no-remote --profile "$profile" \
    --kiosk "$url" >"$e2e_work/firefox.log" 2>&1 &
orca_watch=$!
orca_watch_name=Firefox
e2e_pids+=("-$orca_watch")
# Loaded, Orca names the page and sums it up.
heard_after 0 '^Page has .*form' "the page's load" "$orca_start_seconds"
orca_quiet 3

# Round the form once by Tab: each list and group said once by its name, with its choice.
press Tab '^Brand of Pipes editable combo box' "Brand of Pipes"
press Tab '^Condition of Stock/TOR Pipes panel' "Condition of Stock/TOR Pipes"
grep -qx 'Stock\.' <<<"$last_said" && grep -qx 'selected radio button' <<<"$last_said" ||
    e2e_fail "the pipe condition's selected choice was not said: $(paste -sd '|' <<<"$last_said")"
press Tab '^Type of Air Filtration editable combo box' "Type of Air Filtration"
press Tab '^Drilled Bottom of Airbox \(Non-Vorne/Tull\) check box not checked' "Drilled Bottom"
press Tab '^Needles panel' Needles "Stock."
# Orca's browse mode: Down reads the next choice, Space selects it.
press Down '^TBS' TBS
grep -qx 'not selected radio button' <<<"$last_said" || e2e_fail "TBS was not read as a clear choice"
press space '^selected$'
press Tab '^Snorkels panel' Snorkels "All In."
press Tab '^Pilot Jets panel' "Pilot Jets" "42."
# Orca folds the caption's two spaces into one as it speaks.
press Tab '^Average +Elevation panel' Elevation "Sea Level."
press Tab '^Needle Shims-5mm panel' "Needle Shims-5mm" "None."
press Tab '^Reset push button' Reset
press Tab '^Recommended Main Jet Size 120 collapsed push button' "Recommended Main Jet Size"
press Tab '^Calculate push button' Calculate
# The result told without moving the focus; again when it is the same.
press space '^117\.5\.$' 117.5
press space '^117\.5\.$' 117.5
press shift+Tab '^Recommended Main Jet Size 117\.5 collapsed push button' "Recommended Main Jet Size"
# The breakdown, shown by the result's button, is read in browse mode line by line.
press Return '^expanded'
press shift+Tab '^Reset push button' Reset
press space '^120\.$' 120
press space '^120\.$' 120
e2e_log "Orca said each stop and each result as wanted"
