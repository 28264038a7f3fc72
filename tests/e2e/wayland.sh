#!/usr/bin/env bash
# The real program on Qt's wayland platform, under a headless compositor and with no X server
# to fall back on.
#
#   wayland.sh weston TUNEWELL APP_ID   starts it under weston, reads what it tells the
#                                       compositor (WAYLAND_DEBUG): its app id, its size, the
#                                       buffer it draws into
#   wayland.sh sway TUNEWELL APP_ID     the window as sway sees it (app id, size, floating),
#                                       then closed as sway closes it: a clean exit is wanted
#   wayland.sh sway-starved TUNEWELL APP_ID
#                                       closed by sway while the program shares one CPU with
#                                       busy loops, a few times over: it must still end
#   wayland.sh under-weston COMMAND...  runs COMMAND on the wayland platform under weston
#   wayland.sh hang-stacks FOLDER       tells Qt's known teardown hang from other hangs in the
#                                       stacks of tests/e2e/stacks (the first read with gdb off
#                                       a real hang here, the others made from it)
#
# Weston offers no server-side decorations, so Qt draws its own frame there; sway does offer
# them, and can send the close request, which weston cannot be asked to from outside.
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

usage() { echo "usage: $0 weston|sway|sway-starved TUNEWELL APP_ID | $0 under-weston COMMAND... | $0 hang-stacks FOLDER" >&2; exit 2; }
[ $# -ge 2 ] || usage
mode=$1
shift
title=${TUNEWELL_WINDOW_TITLE:?is set by ctest, from CMake}
: "${TUNEWELL_EXIT_DEADLINE_VARIABLE:?is set by ctest, from CMake}"
width=680 height=403
# The starved close keeps the program's own 1 s bound; the wait allows for a machine so loaded
# that the starved CPU is shared with more than the test's busy loops.
starved_exit_seconds=8

e2e_init
e2e_base_env  # no DISPLAY: the program must not fall back to X
e2e_env+=(LC_ALL=C.UTF-8 QT_QPA_PLATFORM=wayland)
# libwayland and Mesa keep no frame pointers: without the slow unwinder a leak's stack stops
# there, and the suppressions of what Qt's wayland platform leaks at exit cannot name it.
[ -z "${ASAN_OPTIONS:-}" ] || e2e_env+=("ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0")

# Waits up to SECONDS for a line matching PATTERN in FILE while PID lives.
wait_for_line() {
    local file=$1 pattern=$2 pid=$3 seconds=$4 what=$5 status=0
    wait_until --while "$pid" "$seconds" grep -qE -- "$pattern" "$file" || status=$?
    e2e_waited "$status" "$seconds" "the program" "$what"
}

# Starts sway, and swaymsg to talk to it.
start_sway() {
    e2e_start_sway
    swaymsg=(env -i "${e2e_env[@]}" SWAYSOCK="$e2e_swaysock" timeout 10 swaymsg)
}

# Sets seen to the program's window in sway's tree, found by its process
# ("app_id|title|width|height|type"); fails (1) while there is none.
window_in_sway() {
    seen=$("${swaymsg[@]}" -t get_tree -r | /usr/bin/python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("pid") == int(sys.argv[1]) and node.get("geometry", {}).get("width"):
        g = node["geometry"]
        print("|".join(str(v) for v in (node.get("app_id"), node.get("name"), g["width"], g["height"], node["type"])))
' "$app") || e2e_fail "could not read sway's tree"
    [ -n "$seen" ]
}

# Starts the program under the running sway and waits for its window in sway's tree; sets app
# and seen.
start_under_sway() {
    local status=0
    env -i "${e2e_env[@]}" WAYLAND_DISPLAY="$e2e_wayland_display" "$tunewell" >"$e2e_work/tunewell.log" 2>&1 &
    app=$!
    e2e_pids+=("$app")
    seen=
    wait_until --while "$app" 20 window_in_sway || status=$?
    e2e_waited "$status" 20 "the program" "its window in sway's tree"
}

# Sets frame to the program's toplevel as weston's scene graph shows it (weston --debug): the
# view's extent on the output, then its opaque region, which Qt declares as the client area
# inside the frame it draws itself; "X Y X2 Y2 X Y X2 Y2". Fails (1) while there is none.
window_in_weston() {
    local graph
    graph=$(env -i "${e2e_env[@]}" WAYLAND_DISPLAY="$e2e_wayland_display" timeout 5 weston-debug scene-graph 2>/dev/null) ||
        return 1
    frame=$(awk -v title="top-level window '$title'" '
        function numbers(line) { gsub(/[^0-9]+/, " ", line); sub(/^ /, "", line); sub(/ $/, "", line); return line }
        index($0, "role xdg_toplevel") && index($0, title) { found = 1; next }
        found && /View [0-9]/ { exit }
        found && /position:/ { view = numbers($0) }
        found && /\[opaque:/ { opaque = numbers($0) }
        END { if (view != "" && opaque != "") print view " " opaque }' <<<"$graph")
    [ -n "$frame" ]
}

case "$mode" in
weston)
    [ $# -eq 2 ] || usage
    tunewell=$1 app_id=$2
    e2e_start_weston
    log=$e2e_work/tunewell.log
    env -i "${e2e_env[@]}" WAYLAND_DISPLAY="$e2e_wayland_display" WAYLAND_DEBUG=client "$tunewell" >"$log" 2>&1 &
    app=$!
    e2e_pids+=("$app")
    # The first frame: a buffer attached to the toplevel's surface and committed.
    wait_for_line "$log" '-> wl_surface@[0-9]+\.attach\(wl_buffer@' "$app" 20 "first frame"
    ! grep -q 'Could not find the Qt platform plugin' "$log" || e2e_fail "the wayland platform plug-in is missing"

    # Empty when never made: the checks below say so (under pipefail a grep that finds nothing
    # would end the test on the spot, before them).
    request() { { grep -oE -- "-> $1\((.*)\)" "$log" || true; } | head -n 1 | sed -E 's/^[^(]*\((.*)\)$/\1/'; }
    got_id=$(request 'xdg_toplevel@[0-9]+\.set_app_id')
    [ "$got_id" = "\"$app_id\"" ] || e2e_fail "the app id is ${got_id:-not set}, wanted \"$app_id\" (the desktop file name)"
    got_title=$(request 'xdg_toplevel@[0-9]+\.set_title')
    [ "$got_title" = "\"$title\"" ] || e2e_fail "the title is ${got_title:-not set}, wanted \"$title\""
    for hint in min max; do
        got=$(request "xdg_toplevel@[0-9]+\\.set_${hint}_size")
        [ "$got" = "$width, $height" ] || e2e_fail "the window's $hint size is ${got:-not set}, wanted $width, $height"
    done
    # Qt draws its own frame around the client area, into one buffer that is all window (no
    # shadow, no stray margin): weston shows the view as large as that buffer and the window
    # geometry Qt gives, and the opaque region Qt declares as the client area, inside it.
    status=0
    wait_until --while "$app" 10 window_in_weston || status=$?
    e2e_waited "$status" 10 "the program" "its window in weston's scene graph"
    read -r vx vy vx2 vy2 cx cy cx2 cy2 <<<"$frame"
    frame_width=$((vx2 - vx)) frame_height=$((vy2 - vy))
    [ "$((cx2 - cx))x$((cy2 - cy))" = "${width}x$height" ] ||
        e2e_fail "weston sees a client area of $((cx2 - cx))x$((cy2 - cy)), wanted ${width}x$height"
    ((cx > vx && cy > vy && cx2 < vx2 && cy2 < vy2)) ||
        e2e_fail "the client area ($cx,$cy)-($cx2,$cy2) is not inside the window ($vx,$vy)-($vx2,$vy2): no frame"
    geometry=$(request 'xdg_surface@[0-9]+\.set_window_geometry')
    [ "$geometry" = "0, 0, $frame_width, $frame_height" ] ||
        e2e_fail "window geometry is ($geometry), wanted (0, 0, $frame_width, $frame_height), the window weston shows"
    buffer=$({ grep -oE -- '-> wl_shm_pool@[0-9]+\.create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+' "$log" || true; } |
        head -n 1 | awk -F', ' '{ print $3 "x" $4 }')
    [ "$buffer" = "${frame_width}x$frame_height" ] ||
        e2e_fail "the first buffer is ${buffer:-missing}, wanted ${frame_width}x$frame_height"
    e2e_log "frame: $((cx - vx)) px left, $((cy - vy)) top, $((vx2 - cx2)) right, $((vy2 - cy2)) bottom, as weston shows it"
    e2e_running "$app" || e2e_fail "the program ended after its first frame"
    e2e_log "app id $got_id, client area ${width}x$height in a ${buffer} buffer with Qt's frame"
    ;;

sway)
    [ $# -eq 2 ] || usage
    tunewell=$1 app_id=$2
    start_sway
    start_under_sway
    IFS='|' read -r got_id got_title got_width got_height got_type <<<"$seen"
    e2e_log "sway sees app id $got_id, \"$got_title\", ${got_width}x$got_height, $got_type"
    [ "$got_id" = "$app_id" ] || e2e_fail "the app id is '$got_id', wanted '$app_id' (the desktop file name)"
    [ "$got_title" = "$title" ] || e2e_fail "the title is '$got_title', wanted '$title'"
    [ "${got_width}x$got_height" = "${width}x$height" ] ||
        e2e_fail "the window is ${got_width}x$got_height, wanted ${width}x$height"
    # A fixed-size window floats at its own size instead of being tiled to the screen.
    [ "$got_type" = floating_con ] || e2e_fail "sway tiles the window ($got_type): it does not read as fixed-size"

    "${swaymsg[@]}" "[pid=$app] kill" >/dev/null || e2e_fail "sway could not send the close request"
    e2e_expect_clean_exit "$app" "$e2e_exit_seconds" "$e2e_work/tunewell.log"
    ;;

sway-starved)
    [ $# -eq 2 ] || usage
    tunewell=$1
    # The program's own bound, not the tests' longer one: an empty value asks for none.
    e2e_env+=("$TUNEWELL_EXIT_DEADLINE_VARIABLE=")
    start_sway
    # Short of CPU time as its event loop ends, Qt 6.4's Wayland client hangs in its teardown
    # about every other round (CONTRIBUTING.md, "The exit bound"); the program must end all
    # the same, within its bound.
    cpu=$(/usr/bin/python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
    for ((round = 1; round <= 4; round++)); do
        start_under_sway
        busy=()
        for _ in 1 2 3 4; do
            taskset -c "$cpu" sh -c 'while :; do :; done' &
            busy+=("$!")
            e2e_pids+=("$!")
        done
        taskset -a -p -c "$cpu" "$app" >/dev/null || e2e_fail "could not move the program to CPU $cpu"
        "${swaymsg[@]}" "[pid=$app] kill" >/dev/null || e2e_fail "sway could not send the close request"
        e2e_expect_clean_exit "$app" "$starved_exit_seconds" "$e2e_work/tunewell.log" bound-allowed
        kill "${busy[@]}"
        wait "${busy[@]}" 2>/dev/null || true
    done
    ;;

hang-stacks)
    [ $# -eq 1 ] || usage
    for stacks in "$1"/*.txt; do
        want=no
        [ "$(basename "$stacks")" != qt-wayland-hang.txt ] || want=yes
        got=no
        ! e2e_stacks_show_qt_wayland_hang "$stacks" || got=yes
        [ "$got" = "$want" ] || e2e_fail "$(basename "$stacks"): read as Qt's Wayland hang: $got, wanted $want"
    done
    e2e_log "only the real hang is read as Qt's"
    ;;
under-weston)
    e2e_start_weston
    status=0
    env -i "${e2e_env[@]}" WAYLAND_DISPLAY="$e2e_wayland_display" "${@:1}" || status=$?
    [ "$status" -eq 0 ] || e2e_fail "$(basename "$1") on the wayland platform ended with status $status"
    ;;
*) usage ;;
esac
