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

# Whether PID is alive; a zombie is not, even before bash has collected its status.
e2e_running() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [ "$state" != Z ]
}

# Whether anything of PID (or of process group -PGID) is left.
e2e_alive() {
    if [ "${1:0:1}" = - ]; then kill -0 -- "$1" 2>/dev/null; else e2e_running "$1"; fi
}

e2e_cleanup() {
    local status=$? pid tick
    # Newest first: the program, then the bus and whatever it started, then the X server.
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        pid=${e2e_pids[i]}
        e2e_alive "$pid" || continue
        kill -TERM -- "$pid" 2>/dev/null || true
        for ((tick = 0; tick < 100; tick++)); do
            e2e_alive "$pid" || break
            sleep 0.05
        done
        e2e_alive "$pid" && kill -KILL -- "$pid" 2>/dev/null
    done
    wait 2>/dev/null || true
    if [ "$status" -ne 0 ] || [ -n "${e2e_failed:-}" ]; then
        for log in "$e2e_work"/*.log; do
            [ -s "$log" ] || continue
            printf -- '--- %s (last 40 lines)\n' "$(basename "$log")" >&2
            # Xvfb's notes on the display numbers it found taken are noise here.
            grep -v '^_XSERVTrans' "$log" | tail -n 40 >&2
        done
    fi
    rm -rf "$e2e_work"
}

e2e_init() {
    e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    mkdir -p "$e2e_work/home" "$e2e_work/run"
    chmod 700 "$e2e_work/run"
}

# Waits up to SECONDS for FILE to hold a complete first line while PID lives; prints the line.
e2e_read_first_line() {
    local file=$1 pid=$2 seconds=$3 what=$4 tick
    for ((tick = 0; tick < seconds * 20; tick++)); do
        if [ -f "$file" ] && [ "$(wc -l <"$file")" -ge 1 ]; then
            head -n 1 "$file"
            return 0
        fi
        e2e_running "$pid" || e2e_fail "$what exited before it was ready"
        sleep 0.05
    done
    e2e_fail "$what not ready within $seconds s"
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
    [ -n "${e2e_display:-}" ] && e2e_env+=(DISPLAY="$e2e_display")
    local name
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -n "${!name:-}" ] && e2e_env+=("$name=${!name}")
    done
    return 0
}

# Runs COMMAND while PID lives, and fails at once if PID ends first: a program that crashed
# while starting should not cost a whole wait.
e2e_while_running() {
    local pid=$1 job
    shift
    "$@" &
    job=$!
    while e2e_running "$job"; do
        if ! e2e_running "$pid"; then
            kill "$job" 2>/dev/null || true
            wait "$job" 2>/dev/null || true
            e2e_fail "the program ended while the test waited on it"
        fi
        sleep 0.05
    done
    wait "$job"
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
