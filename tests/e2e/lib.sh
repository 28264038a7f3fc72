# Shared by the end-to-end scripts: a private temp dir, X server and session bus for one test,
# all torn down on exit whatever happens. Source it, then call e2e_init.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

e2e_pids=()

e2e_log() { printf 'e2e: %s\n' "$*" >&2; }

e2e_fail() {
    e2e_log "FAIL: $*"
    e2e_failed=1
    exit 1
}

# Whether PID is alive (scripts/lib.sh).
e2e_running() { process_alive "$1"; }

# Whether a process of the group PGID is alive; as for process_alive, a zombie is not, though
# a signal still reaches it.
e2e_group_alive() {
    kill -0 -- "-$1" 2>/dev/null || return 1
    local stat line state group
    for stat in /proc/[0-9]*/stat; do
        { read -r line <"$stat"; } 2>/dev/null || continue
        # After the name, which may hold spaces and parentheses: the state, the parent, the group.
        read -r state _ group _ <<<"${line##*) }"
        [ "$group" != "$1" ] || [ "$state" = Z ] || return 0
    done
    return 1
}

# Whether anything of PID (or of process group -PGID) is left, and the opposite.
e2e_alive() {
    if [ "${1:0:1}" = - ]; then e2e_group_alive "${1:1}"; else e2e_running "$1"; fi
}
e2e_gone() { ! e2e_alive "$1"; }

e2e_cleanup() {
    local status=$? pid
    # Newest first: the program, then the bus and whatever it started, then the X server.
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        pid=${e2e_pids[i]}
        e2e_alive "$pid" || continue
        kill -TERM -- "$pid" 2>/dev/null || true
        wait_until 5 e2e_gone "$pid" || kill -KILL -- "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ] || [ -n "${e2e_failed:-}" ]; then
        for log in "$e2e_work"/*.log; do
            [ -s "$log" ] || continue
            printf -- '--- %s (last 40 lines)\n' "$(basename "$log")" >&2
            # Xvfb's notes on the display numbers it found taken are noise here; a log of
            # nothing else leaves grep nothing to print, which is no failure.
            { grep -v '^_XSERVTrans' "$log" || true; } | tail -n 40 >&2
        done
    fi
    rm -rf "$e2e_work"
}

# A step that fails with no message of its own still says which it was (the scripts run under
# set -E, so this fires inside functions too).
e2e_unexpected_failure() {
    e2e_log "FAIL: '$BASH_COMMAND' failed (line $1 of ${BASH_SOURCE[1]##*/})"
}

e2e_init() {
    e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'e2e_unexpected_failure $LINENO' ERR
    mkdir -p "$e2e_work/home" "$e2e_work/run"
    chmod 700 "$e2e_work/run"
}

# After wait_until: fails the test unless STATUS is 0, saying that WHO (the process waited on)
# ended before WHAT, or that WHAT did not come within SECONDS.
e2e_waited() {
    local status=$1 seconds=$2 who=$3 what=$4
    case "$status" in
        0) return 0 ;;
        2) e2e_fail "$who ended before $what" ;;
        *) e2e_fail "$what: not within $seconds s" ;;
    esac
}

e2e_has_line() { [ -f "$1" ] && [ "$(wc -l <"$1")" -ge 1 ]; }

# Waits up to SECONDS for FILE to hold a complete first line while PID lives; prints the line.
e2e_read_first_line() {
    local file=$1 pid=$2 seconds=$3 what=$4 status=0
    wait_until --while "$pid" "$seconds" e2e_has_line "$file" || status=$?
    e2e_waited "$status" "$seconds" "$what" "$what's first line"
    head -n 1 "$file"
}

# The project's one way of starting a private X server; its log joins the test's logs.
e2e_start_xvfb() {
    xvfb_start "$e2e_work" || e2e_fail "no X server for the test"
    e2e_pids+=("$xvfb_pid")
    e2e_display=$xvfb_display
}

# The variables every process of the test gets, on top of an empty environment: nothing of the
# caller's locale, session or desktop leaks in. The sanitizers' options do, so that a sanitized
# build still reports the way its test preset asks.
e2e_base_env() {
    e2e_env=(PATH="$PATH" HOME="$e2e_work/home" XDG_RUNTIME_DIR="$e2e_work/run")
    # The longer exit bound the tests ask for (see e2e_exit_deadline_ms).
    [ -z "${TUNEWELL_EXIT_DEADLINE_VARIABLE:-}" ] || e2e_env+=("$TUNEWELL_EXIT_DEADLINE_VARIABLE=$e2e_exit_deadline_ms")
    [ -n "${e2e_display:-}" ] && e2e_env+=(DISPLAY="$e2e_display")
    local name
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -n "${!name:-}" ] && e2e_env+=("$name=${!name}")
    done
    return 0
}

# e2e_while_running PID COMMAND...: while_alive (scripts/lib.sh), failing the test at once if
# PID ends first. COMMAND bounds its own time (the callers run it under timeout).
e2e_while_running() {
    local status=0
    while_alive "$@" || status=$?
    [ "$status" -ne 255 ] || e2e_fail "the program ended while the test waited on it"
    return "$status"
}

# e2e_wait_drawn XCLIENT TITLE PID RUN...: waits for the window titled TITLE of the program PID
# to be mapped and drawn (RUN: how to run a client on the test's display, bounded); sets
# window_id and the window's place on the screen: window_left, window_top, window_width and
# window_height.
e2e_wait_drawn() {
    local xclient=$1 title=$2 pid=$3 found place
    shift 3
    found=$(e2e_while_running "$pid" "$@" "$xclient" wait-window "$title" 20) || e2e_fail "the window did not map"
    read -r window_id _ <<<"$found"
    place=$(e2e_while_running "$pid" "$@" "$xclient" wait-painted "$window_id" 10) || e2e_fail "the window was not drawn"
    read -r window_left window_top window_width window_height <<<"$place"
}

# A private session bus, as a desktop session has; the accessibility bus is started from it on
# demand. Its own process group, so that teardown also reaches the services it starts.
e2e_start_session_bus() {
    env -i "${e2e_env[@]}" setsid dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$e2e_work/bus" >"$e2e_work/dbus.log" 2>&1 &
    local pid=$!
    e2e_pids+=("-$pid")
    local address
    address=$(e2e_read_first_line "$e2e_work/bus" "$pid" 20 "dbus-daemon")
    e2e_env+=(DBUS_SESSION_BUS_ADDRESS="$address")
}

# Exit status that ctest reads as a skip (SKIP_RETURN_CODE): only for a compositor that cannot
# start at all on this machine, never for a failure of the program.
e2e_skip_status=77
e2e_skip() {
    e2e_log "SKIP: $*"
    exit "$e2e_skip_status"
}

# Waits up to SECONDS for the socket PATH of a compositor PID that is starting.
e2e_wait_socket() {
    local path=$1 pid=$2 seconds=$3 what=$4 status=0
    wait_until --while "$pid" "$seconds" test -S "$path" || status=$?
    [ "$status" -ne 2 ] || e2e_skip "$what exited while starting: it cannot run here"
    [ "$status" -eq 0 ] || e2e_skip "$what did not open its socket within $seconds s"
}

# A headless weston on a socket of its own in the test's runtime directory; sets
# e2e_wayland_display to what WAYLAND_DISPLAY names it by.
e2e_start_weston() {
    command -v weston >/dev/null || e2e_skip "weston is not installed (package weston)"
    local socket=tunewell-e2e-weston
    # --debug: its scene graph (weston-debug) shows where a window lies and which part is opaque.
    env -i "${e2e_env[@]}" weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=800 \
        --idle-time=0 --no-config --debug >"$e2e_work/weston.log" 2>&1 &
    local pid=$!
    e2e_pids+=("$pid")
    e2e_wait_socket "$e2e_work/run/$socket" "$pid" 20 weston
    e2e_wayland_display=$socket
}

# A headless sway with a configuration of its own. sway refuses to run as root, so under root
# it runs as nobody, with a runtime directory that user owns; clients then name its socket by
# its full path. Sets e2e_wayland_display and e2e_swaysock.
e2e_start_sway() {
    command -v sway >/dev/null || e2e_skip "sway is not installed (package sway)"
    local dir=$e2e_work/sway as=()
    mkdir -p "$dir/run"
    # The defaults, less X: the program must come up on Wayland itself.
    printf 'xwayland disable\n' >"$dir/config"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$e2e_work"
        chown -R nobody:nogroup "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    chmod 700 "$dir/run"
    env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir/run" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        "${as[@]}" sway -c "$dir/config" >"$e2e_work/sway.log" 2>&1 &
    local pid=$! status=0
    e2e_pids+=("$pid")
    # The IPC socket comes after the Wayland one; the display number is sway's own choice.
    sway_sockets() {
        e2e_swaysock=$(compgen -G "$dir/run/sway-ipc.*.sock" | head -n 1 || true)
        e2e_wayland_display=$(compgen -G "$dir/run/wayland-[0-9]*" | grep -v '\.lock$' | head -n 1 || true)
        [ -S "$e2e_swaysock" ] && [ -S "$e2e_wayland_display" ]
    }
    wait_until --while "$pid" 20 sway_sockets || status=$?
    [ "$status" -ne 2 ] || e2e_skip "sway exited while starting: it cannot run here"
    [ "$status" -eq 0 ] || e2e_skip "sway opened no sockets within 20 s"
}

# The exit bound (CONTRIBUTING.md, "The exit bound") that the program gets from e2e_base_env,
# in place of its own 1 s: far longer than a teardown takes on a loaded machine, so that only
# a hung one meets it. A close is waited for longer still (e2e_exit_seconds), so that a hang
# ends on the bound's line, which names it.
e2e_exit_deadline_ms=8000
e2e_exit_seconds=12

# Whether the stacks in FILE (gdb's "thread apply all bt") show Qt 6.4's own Wayland teardown
# hang, the one the exit bound is for: the main thread waits in ~QWaylandDisplay for Qt's
# Wayland event thread, which waits in libwayland for a read that will never come.
e2e_stacks_show_qt_wayland_hang() {
    awk '/^Thread / { thread = ($0 ~ /"WaylandEventThr"/) ? "event" : ($0 ~ /^Thread 1 /) ? "main" : "" }
         thread == "main" && /QThread::wait/ { wait = 1 }
         thread == "main" && /QWaylandDisplay::~QWaylandDisplay/ { teardown = 1 }
         thread == "event" && /wl_display_read_events/ { read = 1 }
         END { exit !(wait && teardown && read) }' "$1"
}

# Whether PID hangs there; its stacks go to FILE.
e2e_qt_wayland_hang() {
    local pid=$1 file=$2
    timeout 30 gdb -p "$pid" -batch -ex 'thread apply all bt' >"$file" 2>&1 || true
    e2e_stacks_show_qt_wayland_hang "$file"
}

# Waits up to SECONDS for PID, just asked to close, to end, and wants exit status 0; prints
# how long it took. LOG is the program's stderr: a close that needed the exit bound (its line,
# TUNEWELL_EXIT_DEADLINE_LINE from CMake, is there) fails, unless BOUND is "bound-allowed" or
# the program was seen hung in Qt's own Wayland teardown: that hang comes on a loaded machine
# too, and the bound is what ends it. A hang anywhere else fails, its stacks in the logs.
e2e_expect_clean_exit() {
    local pid=$1 seconds=$2 log=$3 bound=${4:-} asked=${EPOCHREALTIME//[!0-9]/} status=0 qt_hang=
    [ -n "${TUNEWELL_EXIT_DEADLINE_LINE:-}" ] || e2e_fail "TUNEWELL_EXIT_DEADLINE_LINE is not set (ctest sets it)"
    # Only where the program has the bound (not under Wine) are its stacks worth reading.
    if [ "$bound" != bound-allowed ] && [ -n "${TUNEWELL_EXIT_DEADLINE_VARIABLE:-}" ] && ! wait_until 3 e2e_gone "$pid"; then
        if e2e_qt_wayland_hang "$pid" "$e2e_work/stacks.log"; then
            qt_hang=1
            e2e_log "still running 3 s after the close request, hung in Qt's Wayland teardown: the bound ends it"
        fi
    fi
    wait_until "$seconds" e2e_gone "$pid" || e2e_fail "still running $seconds s after the close request"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || e2e_fail "exit status $status after the close request"
    if [ "$bound" != bound-allowed ] && [ -z "$qt_hang" ] && grep -qF -- "$TUNEWELL_EXIT_DEADLINE_LINE" "$log"; then
        e2e_fail "the close went through the exit bound, hung elsewhere than in Qt's Wayland teardown (stacks.log)"
    fi
    e2e_log "exited with status 0, $(((${EPOCHREALTIME//[!0-9]/} - asked) / 1000)) ms after the close request"
}
