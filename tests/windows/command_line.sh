#!/usr/bin/env bash
# tunewell.exe's command line under Wine: --version and --help print where the caller reads,
# and a start that fails says so in one message box, without Qt's advice to reinstall.
#   command_line.sh CASE TUNEWELL_EXE WINE_SH VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine_test.sh"

[ $# -eq 4 ] || { echo "usage: $0 CASE TUNEWELL_EXE WINE_SH VERSION" >&2; exit 2; }
case_name=$1 exe=$2 wine_sh=$3 version=$4

wine_test_init "$wine_sh"
run() { wine_in --within 30 "$exe" "$@" >"$e2e_work/out" 2>"$e2e_work/err.log"; }

case "$case_name" in
version)
    run --version || e2e_fail "--version ended with status $?"
    [ "$(tr -d '\r' <"$e2e_work/out")" = "Tunewell $version" ] || e2e_fail "--version printed: $(cat "$e2e_work/out")"
    ;;
help)
    run --help || e2e_fail "--help ended with status $?"
    grep -q '^Usage: tunewell ' "$e2e_work/out" || e2e_fail "--help printed: $(cat "$e2e_work/out")"
    ;;
failed-start)
    # A platform plug-in that is not there: the one way a static build's start can fail.
    bash "$wine_sh" "$state" "$exe" -platform nowhere >"$e2e_work/out" 2>"$e2e_work/err.log" &
    app=$!
    e2e_pids+=("$app")
    box=
    found_box() { box=$(DISPLAY="$display" xdotool search --name '^Tunewell$' 2>/dev/null | head -n 1 || true); [ -n "$box" ]; }
    status=0
    wait_until --while "$app" 30 found_box || status=$?
    [ "$status" -ne 2 ] || e2e_fail "ended without a message box: $(cat "$e2e_work/err.log")"
    [ "$status" -eq 0 ] || e2e_fail "no message box titled Tunewell within 30 s"
    [ -z "${TUNEWELL_WINDOWS_SHOT-}" ] || DISPLAY="$display" import -window root "$TUNEWELL_WINDOWS_SHOT"
    # One box: nothing else of the program is on screen.
    others=$(DISPLAY="$display" xdotool search --onlyvisible --name 'Tunewell' 2>/dev/null | grep -vx "$box" || true)
    [ -z "$others" ] || e2e_fail "more than one window: $others"
    DISPLAY="$display" xdotool mousemove 1 1 click 1
    DISPLAY="$display" xdotool windowfocus --sync "$box" key Return
    wait_until 10 e2e_gone "$app" || e2e_fail "still running 10 s after the message box was answered"
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 1 ] || e2e_fail "exit status $status after a failed start, not 1"
    line=$(tr -d '\r' <"$e2e_work/err.log")
    [ "$line" = "tunewell: cannot open the window: Qt's platform plug-in 'nowhere' did not start" ] ||
        e2e_fail "the failed start wrote: $line"
    ;;
*) e2e_fail "unknown case '$case_name'" ;;
esac
e2e_log "$case_name: ok"
