# A private X server for one script, shared by the end-to-end tests, the bench and the
# screenshot. Source it, then:
#   xvfb_start WORK_DIR [SCREEN]   starts Xvfb on a display number it picks itself (-displayfd),
#                                  waits until it accepts clients, sets xvfb_display (":N") and
#                                  xvfb_pid; fails with what Xvfb said if it does not start
#   xvfb_stop                      ends it and waits for it; safe to call twice
# -noreset keeps the server as a desktop's is between programs: by default it resets whenever
# its last client leaves, and the next one would wait for that.

source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xvfb_display=""
xvfb_pid=""

# Whether Xvfb has written its display number, with a newline: it does once it is ready for
# clients.
xvfb_ready() { [ "$(wc -l <"$1/xvfb.display")" -ge 1 ]; }

xvfb_start() {
    local work=$1 screen=${2:-1920x1200x24}
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "xvfb: Xvfb is not installed: install the package xvfb (./scripts/test installs it)" >&2
        return 1
    fi
    : >"$work/xvfb.display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/xvfb.display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local status=0
    wait_until --while "$xvfb_pid" 20 xvfb_ready "$work" || status=$?
    if [ "$status" -eq 0 ]; then
        xvfb_display=":$(head -n 1 "$work/xvfb.display")"
        return 0
    fi
    if [ "$status" -eq 2 ]; then
        echo "xvfb: Xvfb exited while starting:" >&2
        grep -v '^_XSERVTrans' "$work/xvfb.log" | tail -n 20 >&2
        xvfb_pid=""
        return 1
    fi
    echo "xvfb: Xvfb did not start within 20 s:" >&2
    tail -n 20 "$work/xvfb.log" >&2
    xvfb_stop
    return 1
}

xvfb_stop() {
    [ -n "$xvfb_pid" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}
