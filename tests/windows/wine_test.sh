# Shared by the scripts that drive Windows programs under Wine from outside. Source it, then
# call wine_test_init WINE_SH: the test gets a work folder (e2e_work), a Wine prefix and X server
# of its own that wine.sh keeps in STATE_DIR "$state", the display they are on ("$display"), and
# all of it torn down on any exit.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

wine_test_init() {
    wine_sh=$1
    e2e_init
    state="$e2e_work/wine"
    trap wine_test_stop EXIT
    display=$(bash "$wine_sh" "$state" --display) || e2e_fail "no Wine prefix for the test"
}

# Keeps the test's exit status for e2e_cleanup, which prints the logs of a failed test.
wine_test_stop() {
    local status=$?
    bash "$wine_sh" "$state" --stop || true
    (exit "$status")
    e2e_cleanup
}

# wine_in [--within SECONDS] PROGRAM [ARGS...]: runs a Windows program in the test's prefix,
# stopped after SECONDS if given; its status is the program's (124 when it was stopped).
wine_in() {
    local bound=()
    if [ "$1" = --within ]; then
        bound=(timeout "$2")
        shift 2
    fi
    "${bound[@]}" bash "$wine_sh" "$state" "$@"
}

# x COMMAND [ARGS...]: runs an X client on the test's display, for at most 10 s.
x() { DISPLAY="$display" timeout 10 "$@"; }
