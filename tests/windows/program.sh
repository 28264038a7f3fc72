#!/usr/bin/env bash
# Runs the real tunewell.exe under Wine in one setting of the table below, in a Wine prefix and
# X server of its own, and uses it as a user would: checks the window's size, makes choices
# with the mouse and the keyboard, reads the result box through the clipboard after each
# Calculate and Reset, then closes the window with Alt+F4 and wants exit status 0.
#   program.sh CASE TUNEWELL_EXE WINE_SH
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_test.sh"

[ $# -eq 3 ] || { echo "usage: $0 CASE TUNEWELL_EXE WINE_SH" >&2; exit 2; }
case_name=$1 exe=$2 wine_sh=$3
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}

# case: registry values set before the start (key|name|type|data) | device pixels per window
# pixel | the decimal separator the result shows
case "$case_name" in
    plain) settings=(); scale=1 point=. ;;
    # Windows' regional settings with a decimal comma, as in most of Europe
    comma) settings=('HKCU\Control Panel\International|sDecimal|REG_SZ|,'); scale=1 point=, ;;
    # a 200 % display: the program is DPI aware per monitor, so Qt, not Windows, scales it
    dpi-192) settings=('HKCU\Control Panel\Desktop|LogPixels|REG_DWORD|192'); scale=2 point=. ;;
    *) e2e_fail "unknown case '$case_name'" ;;
esac

wine_test_init "$wine_sh"
for setting in "${settings[@]}"; do
    IFS='|' read -r key name type data <<<"$setting"
    wine_in reg add "$key" /v "$name" /t "$type" /d "$data" /f >/dev/null ||
        e2e_fail "cannot set $name in the test prefix's registry"
done

wine_in "$exe" >"$e2e_work/tunewell.log" 2>&1 &
app=$!
e2e_pids+=("$app")

window=
found_window() { window=$(x xdotool search --name "^$title\$" 2>/dev/null | head -n 1 || true); [ -n "$window" ]; }
status=0
wait_until --while "$app" 30 found_window || status=$?
[ "$status" -ne 2 ] || e2e_fail "tunewell.exe ended before its window appeared"
[ "$status" -eq 0 ] || e2e_fail "no window titled '$title' within 30 s"

# The window's size is fixed: the client area, in device pixels, as on Linux.
geometry=$(x xdotool getwindowgeometry --shell "$window")
eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=' <<<"$geometry")"
[ "${WIDTH}x$HEIGHT" = "$((680 * scale))x$((403 * scale))" ] ||
    e2e_fail "the window is ${WIDTH}x$HEIGHT, not $((680 * scale))x$((403 * scale))"
e2e_log "window $window at $X,$Y, ${WIDTH}x$HEIGHT"

# Window pixels from the form (Designer's coordinates), scaled to the device. X hands the
# program its input in order, so nothing waits between steps: only a reading waits, below.
click() { x xdotool mousemove $((X + $1 * scale)) $((Y + $2 * scale)) click 1; }
key() { x xdotool key --delay 50 "$@"; }
type_text() { x xdotool type --delay 80 "$1"; }
calculate() { click 380 320; }
reset() { click 68 320; }
# As a user would copy it: click into the result box, select all, copy. The clipboard changes
# once the program has handled everything sent before, so the reading is taken again until it
# shows what is expected, or the bound passes; each expected value differs from the one before.
shown=
shows() {
    click 220 308
    key ctrl+a ctrl+c
    shown=$(x xclip -o -selection clipboard 2>/dev/null || true)
    [ "$shown" = "$1" ]
}
expect() {
    wait_until --while "$app" 10 shows "$1" || e2e_fail "$2: the result box shows '$shown', not '$1'"
    e2e_log "$2: $shown"
}

# The window can be mapped before it takes input: the first reading waits longer for it.
wait_until --while "$app" 20 shows 120 || e2e_fail "the result box does not start at 120: '$shown'"
# TBS needles with the mouse: 120 - 2.5.
click 224 184
calculate
expect "117${point}5" "TBS, Calculate"
reset
expect 120 "Reset"
# All Baffles Removed, then TOR typed into the pipe box: each keystroke is an edit of the
# pipe text, which selects Stock again, so TOR counts without its baffles (124, not 132).
click 40 204
click 60 82
key ctrl+a
type_text TOR
calculate
expect 124 "All Baffles Removed, TOR typed, Calculate"
# The pipe text stays TOR; All Baffles Removed chosen with the arrow keys from Stock now
# counts (132).
click 40 132
key Down Down Down
calculate
expect 132 "All Baffles Removed by arrow keys, Calculate"

[ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || x import -window root "$TUNEWELL_WINDOWS_SHOT"

x xdotool mousemove $((X + 600 * scale)) $((Y + 20 * scale)) click 1
key alt+F4
e2e_expect_clean_exit "$app" 10 "$e2e_work/tunewell.log"
