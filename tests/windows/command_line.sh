#!/usr/bin/env bash
# tunewell.exe's command line under Wine: --version, --help and /? print where the caller reads,
# and a start that fails or a command line refused says so in one message box, without Qt's
# advice to reinstall.
#   command_line.sh CASE TUNEWELL_EXE WINE_SH VERSION
set -Eeuo pipefail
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
help | slash-help)
    flag=--help
    [ "$case_name" = help ] || flag=/?  # the Windows way to ask
    run "$flag" || e2e_fail "$flag ended with status $?"
    grep -q '^Usage: tunewell ' "$e2e_work/out" || e2e_fail "$flag printed: $(cat "$e2e_work/out")"
    # Only what this build offers: the plug-ins built into it, none of X11's.
    grep -q '^  -h, --help, /? ' "$e2e_work/out" || e2e_fail "$flag does not list /?: $(cat "$e2e_work/out")"
    [ "$(grep -- '^  -platform ' "$e2e_work/out" | tr -d '\r')" = "  -platform NAME   the Qt platform plug-in: windows" ] ||
        e2e_fail "$flag does not list the windows plug-in alone: $(cat "$e2e_work/out")"
    ! grep -qE -- '-display|xcb|wayland' "$e2e_work/out" || e2e_fail "$flag lists X11's or Wayland's: $(cat "$e2e_work/out")"
    ;;
failed-start | refused-option | refused-file)
    # Started from Explorer a program has no stderr to read: a failed start and a refused
    # command line each show one message box, and write their lines to stderr too.
    case "$case_name" in
    failed-start)
        # A platform plug-in that is not there: the one way a static build's start can fail.
        args=(-platform nowhere) want=1
        lines="tunewell: cannot open the window: Qt's platform plug-in 'nowhere' did not start" ;;
    refused-option)
        # X11's, which this build does not have
        args=(-display :0) want=2
        lines=$'tunewell: unknown option \'-display\'\nTry \'tunewell --help\' for more information.' ;;
    refused-file)
        # What Explorer passes for a file dropped on the program, or a shortcut's argument
        args=('C:\users\setup.txt') want=2
        lines=$'tunewell: unexpected argument \'C:\\users\\setup.txt\': the program takes no files\nTry \'tunewell --help\' for more information.' ;;
    esac
    bash "$wine_sh" "$state" "$exe" "${args[@]}" >"$e2e_work/out" 2>"$e2e_work/err.log" &
    app=$!
    e2e_pids+=("$app")
    box=
    found_box() { box=$(DISPLAY="$display" xdotool search --onlyvisible --name '^Tunewell$' 2>/dev/null | head -n 1 || true); [ -n "$box" ]; }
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
    [ "$status" -eq "$want" ] || e2e_fail "exit status $status, not $want"
    written=$(tr -d '\r' <"$e2e_work/err.log")
    [ "$written" = "$lines" ] || e2e_fail "stderr holds: $written"
    ;;
platform-options)
    # Qt's own way to name the plug-in: any case, and options after a colon. The guard's check
    # for a built-in plug-in must read it as Qt does, and let the window open.
    bash "$wine_sh" "$state" "$exe" -platform 'Windows:darkmode=0' >"$e2e_work/out" 2>"$e2e_work/err.log" &
    app=$!
    e2e_pids+=("$app")
    title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}
    # A refused plug-in shows our box and waits there: then the window never comes.
    opened() { DISPLAY="$display" xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; }
    status=0
    wait_until --while "$app" 40 opened || status=$?
    [ "$status" -ne 2 ] || e2e_fail "ended without a window: $(cat "$e2e_work/err.log")"
    [ "$status" -eq 0 ] || e2e_fail "no window titled $title within 40 s: $(cat "$e2e_work/err.log")"
    ;;
*) e2e_fail "unknown case '$case_name'" ;;
esac
e2e_log "$case_name: ok"
