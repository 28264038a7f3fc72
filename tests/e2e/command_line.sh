#!/usr/bin/env bash
# The real program's command line, run where there is no display at all (as over ssh without
# X forwarding): the informational options answer without one, a wrong argument is refused,
# and a start with nothing to show the window on fails at once with one clear line.
#   command_line.sh CASE TUNEWELL VERSION
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ $# -eq 3 ] || { echo "usage: $0 CASE TUNEWELL VERSION" >&2; exit 2; }
case_name=$1 tunewell=$2 version=$3

e2e_init
e2e_base_env  # no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
ulimit -c 0   # an abort must not leave a core file in the build tree

# case: arguments | exit status | the whole of stdout (a regex) | the whole of stderr (a regex)
usage='^Usage: tunewell .*-display.*-platform.*'
hint="Try 'tunewell --help' for more information\."
case "$case_name" in
    version)    args=(--version);             want=0 out="^Tunewell ${version//./\\.}$"  err='^$' ;;
    help)       args=(--help);                want=0 out="$usage"                      err='^$' ;;
    help-first) args=(--help --bogus);        want=2 out='^$' err="^tunewell: unknown option '--bogus' $hint$" ;;
    unknown)    args=(--frobnicate);          want=2 out='^$' err="^tunewell: unknown option '--frobnicate' $hint$" ;;
    file)       args=(setup.txt);             want=2 out='^$' err="^tunewell: unexpected argument 'setup.txt'.* $hint$" ;;
    no-value)   args=(-platform);             want=2 out='^$' err="^tunewell: option '-platform' needs a value $hint$" ;;
    no-display) args=();                      want=1 out='^$' err='^tunewell: cannot open the window: DISPLAY and WAYLAND_DISPLAY are unset.*$' ;;
    # Qt's own options are Qt's: the window opens offscreen and runs until it is ended.
    qt-options) args=(-platform offscreen -style windows -reverse); want=124 out='^$' err='^$' ;;
    gone-display) args=(-display :99999);     want=1 out='^$' err='^tunewell: cannot open the window: no display answered \(-display :99999, WAYLAND_DISPLAY unset\)$' ;;
    *) e2e_fail "unknown case '$case_name'" ;;
esac

seconds=10
[ "$want" -ne 124 ] || seconds=2
status=0
env -i "${e2e_env[@]}" timeout -k 5 "$seconds" "$tunewell" "${args[@]}" >"$e2e_work/stdout.log" 2>"$e2e_work/stderr.log" || status=$?
[ "$want" -eq 124 ] || { [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; } || e2e_fail "still running after $seconds s"
[ "$status" -eq "$want" ] || e2e_fail "exit status $status, wanted $want"
# Each stream read as one line, so that a regex can speak of all of it.
whole() { tr '\n' ' ' <"$1" | sed 's/ $//'; }
[[ "$(whole "$e2e_work/stdout.log")" =~ $out ]] || e2e_fail "stdout is not /$out/"
[[ "$(whole "$e2e_work/stderr.log")" =~ $err ]] || e2e_fail "stderr is not /$err/"
[ "$(wc -l <"$e2e_work/stderr.log")" -le 2 ] || e2e_fail "more than two lines on stderr"
e2e_log "status $status as wanted"
