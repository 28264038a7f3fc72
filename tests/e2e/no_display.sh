#!/usr/bin/env bash
# Started where there is no display at all, the program must say so and fail at once, not hang.
#   no_display.sh TUNEWELL
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 1 ] || { echo "usage: $0 TUNEWELL" >&2; exit 2; }
tunewell=$1

e2e_init
e2e_base_env  # no X server started: no DISPLAY, and no WAYLAND_DISPLAY or QT_QPA_PLATFORM either
# Qt aborts when no platform plug-in starts; that must not leave a core file in the build tree.
ulimit -c 0

status=0
env -i "${e2e_env[@]}" timeout -k 5 10 "$tunewell" >"$e2e_work/tunewell.log" 2>&1 || status=$?
e2e_log "exit status $status"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || e2e_fail "still running after 10 s"
[ "$status" -ne 0 ] || e2e_fail "exit status 0 with no display"
grep -qi 'could not connect to display' "$e2e_work/tunewell.log" ||
    e2e_fail "no word of the missing display on stderr"
