#!/usr/bin/env bash
# The installed desktop entry and AppStream metadata pass their validators, and point at the
# program, icon and entry that are really installed, with the project's version; they and the
# manual page are dated like the release, not the build.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
version="$2"
stage_install "$1"

desktop="$stage/share/applications/$app_id.desktop"
metainfo="$stage/share/metainfo/$app_id.metainfo.xml"

# The validator exits 0 on its hints (a Categories without its main category is one), so what
# it prints counts too: anything at all is a fault of the entry.
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects $desktop: $said"
[ -z "$said" ] || fail "desktop-file-validate has remarks on $desktop: $said"
appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli rejects $metainfo"

key() { sed -n "s/^$1=//p" "$desktop"; }
# A terminal would open beside the window; the window class must be the one Qt gives the
# window (the application name), or the desktop shows it apart from its entry and icon.
[ "$(key Terminal)" = false ] || fail "Terminal=$(key Terminal), not false"
[ "$(key StartupWMClass)" = Tunewell ] || fail "StartupWMClass=$(key StartupWMClass), not the application name Tunewell"
[ "$(key Exec)" = tunewell ] && [ -x "$stage/bin/tunewell" ] || fail "Exec=$(key Exec) is not the installed program"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon) is not the app id"
for size in 16x16 32x32 48x48; do
    [ -f "$stage/share/icons/hicolor/$size/apps/$(key Icon).png" ] || fail "no $size icon named $(key Icon)"
done

# The release is dated like the changelog's latest entry.
stamp=$(zcat "$stage/share/doc/tunewell/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Timestamp) ||
    fail "cannot read the installed changelog's date"
released=$(date -u -d "@$stamp" +%F)
python3 - "$metainfo" "$app_id" "$version" "$released" "$stage" <<'PY' || fail "metainfo does not match the install"
import os, sys, xml.etree.ElementTree as ET
path, app_id, version, released, stage = sys.argv[1:]
root = ET.parse(path).getroot()
problems = []
if root.findtext("id") != app_id:
    problems.append(f"id {root.findtext('id')!r}")
if root.findtext("launchable[@type='desktop-id']") != app_id + ".desktop":
    problems.append(f"launchable {root.findtext('launchable')!r}")
# A software center starts what it provides: the installed program, by name.
binaries = [b.text for b in root.iter("binary")]
if not binaries or not all(os.access(os.path.join(stage, "bin", b or ""), os.X_OK) and b for b in binaries):
    problems.append(f"provides binaries {binaries!r}, not the installed program")
releases = [r.get("version") for r in root.iter("release")]
if releases[:1] != [version]:
    problems.append(f"newest release {releases[:1]!r}, not {version!r}")
dates = [r.get("date") for r in root.iter("release")]
if dates[:1] != [released]:
    problems.append(f"newest release dated {dates[:1]!r}, the changelog {released!r}")
for p in problems:
    print("metainfo:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
# The manual page: the release's month and version in its header, as help2man writes them
# (SOURCE_DATE_EPOCH, where the builder sets it, dates a reproducible build instead), and the
# sections of --help and the include file alone: no "info" page to point to, since there is none.
page=$scratch/tunewell.1
zcat "$stage/share/man/man1/tunewell.1.gz" >"$page" || fail "cannot read the installed tunewell(1)"
header=$(grep -m 1 '^\.TH ' "$page") || fail "tunewell(1) has no .TH header"
month=$(LC_ALL=C date -u -d "@${SOURCE_DATE_EPOCH:-$stamp}" '+%B %Y')
[ "$header" = ".TH TUNEWELL \"1\" \"$month\" \"Tunewell $version\" \"User Commands\"" ] ||
    fail "tunewell(1) is headed '$header', not dated $month for Tunewell $version"
sections=$(sed -n 's/^\.SH //p' "$page" | tr -d '"' | paste -sd '|')
[ "$sections" = "NAME|SYNOPSIS|DESCRIPTION|OPTIONS|USING THE WINDOW" ] || fail "tunewell(1) has the sections $sections"
if grep -inE 'texinfo|\binfo\b' "$page"; then
    fail "tunewell(1) points to an info manual, which there is none of"
fi
echo "ok"
