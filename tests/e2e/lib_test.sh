#!/usr/bin/env bash
# The end-to-end tests' own verdicts, given stand-in programs that misbehave as the real one
# might: a close that ends with a bad status or through the exit bound fails, a process that
# dies before its first line is named, and a failure shows the test's logs while a pass keeps
# quiet. A lib that let these through would pass every end-to-end test of a broken program.
#   lib_test.sh
set -Eeuo pipefail
trap 'echo "FAIL: lib_test.sh line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-e2e-lib.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TUNEWELL_EXIT_DEADLINE_LINE="tunewell: the exit bound ended the program"

# Given to every case: make_zombie NAME [leader] sets z to the pid of a program named NAME that
# has ended and that its parent, which lives on, never collects (a zombie), the leader of a
# process group of its own with "leader". Its parent goes with the test.
helpers=$(cat <<'SH'
make_zombie() {
    local program=$e2e_work/$1
    printf '#!/bin/sh\nexit 0\n' >"$program"
    chmod +x "$program"
    # A parent that never waits: a shell may collect a child that ends before it execs.
    /usr/bin/python3 -c '
import os, signal, sys
child = os.fork()
if child == 0:
    if sys.argv[2] == "leader":
        os.setsid()
    os.execv(sys.argv[1], [sys.argv[1]])
with open(sys.argv[1] + ".pid", "w") as pid:
    print(child, file=pid)
signal.pause()
' "$program" "${2:-}" >/dev/null &
    e2e_pids+=($!)
    wait_until 10 test -s "$program.pid"
    z=$(cat "$program.pid")
    ended() { local line; read -r line <"/proc/$1/stat" && line=${line##*) } && [ "${line%% *}" = Z ]; }
    wait_until 10 ended "$z"
}
SH
)

# case | what the stand-in does, in a test that sources the lib | exit: pass or fail |
# what stderr must hold (a fixed string; empty: nothing) | what it must not hold
cases=(
    "clean close|sh -c 'exit 0' & e2e_expect_clean_exit \$! 5 \"\$e2e_work/program.log\"|pass||FAIL"
    "bad status at close|sh -c 'exit 3' & e2e_expect_clean_exit \$! 5 \"\$e2e_work/program.log\"|fail|FAIL: exit status 3 after the close request|"
    "close through the bound|echo \"\$TUNEWELL_EXIT_DEADLINE_LINE\" >\"\$e2e_work/program.log\"; sh -c 'exit 0' & e2e_expect_clean_exit \$! 5 \"\$e2e_work/program.log\"|fail|the close went through the exit bound|"
    "the bound allowed|echo \"\$TUNEWELL_EXIT_DEADLINE_LINE\" >\"\$e2e_work/program.log\"; sh -c 'exit 0' & e2e_expect_clean_exit \$! 5 \"\$e2e_work/program.log\" bound-allowed|pass||FAIL"
    "still running|tail -f /dev/null & e2e_pids+=(\$!); e2e_expect_clean_exit \$! 1 \"\$e2e_work/program.log\" bound-allowed|fail|FAIL: still running 1 s after the close request|"
    "dies before its line|sh -c 'exit 1' & e2e_read_first_line \"\$e2e_work/none\" \$! 5 starter|fail|FAIL: starter ended before starter's first line|"
    "no line in time|tail -f /dev/null & e2e_pids+=(\$!); e2e_read_first_line \"\$e2e_work/none\" \$! 1 starter|fail|FAIL: starter's first line: not within 1 s|"
    "its first line|tail -f /dev/null & e2e_pids+=(\$!); printf 'one\\ntwo\\n' >\"\$e2e_work/f\"; [ \"\$(e2e_read_first_line \"\$e2e_work/f\" \$! 5 starter)\" = one ]|pass||FAIL"
    "a wait runs for its whole bound|t0=\${EPOCHREALTIME//[!0-9]/}; if wait_until 1 false; then false; fi; [ \$((\${EPOCHREALTIME//[!0-9]/} - t0)) -ge 900000 ]|pass||FAIL"
    "a partial first line|tail -f /dev/null & e2e_pids+=(\$!); printf 'par' >\"\$e2e_work/f\"; e2e_read_first_line \"\$e2e_work/f\" \$! 1 starter|fail|FAIL: starter's first line: not within 1 s|"
    "the test's own environment|export LANG=de_DE.UTF-8 DISPLAY=:99 QT_SCALE_FACTOR=3; e2e_base_env; env -i \"\${e2e_env[@]}\" sh -c 'echo \"home=\$HOME lang=\${LANG:-} display=\${DISPLAY:-} scale=\${QT_SCALE_FACTOR:-}\"' >\"\$e2e_work/env\"; if [ \"\$(cat \"\$e2e_work/env\")\" != \"home=\$e2e_work/home lang= display= scale=\" ]; then cat \"\$e2e_work/env\" >&2; false; fi|pass||FAIL"
    "a private X server|xvfb_start \"\$e2e_work\"; pid=\$xvfb_pid; [[ \$xvfb_display == :[0-9]* ]]; kill -0 \$pid; xvfb_stop; if kill -0 \$pid 2>/dev/null; then echo 'Xvfb outlived xvfb_stop'; fi|pass||outlived"
    "an X server that cannot start|mkdir \"\$e2e_work/bin\"; printf '#!/bin/sh\\necho \"Fatal server error: no screens found\" >&2\\nexit 1\\n' >\"\$e2e_work/bin/Xvfb\"; chmod +x \"\$e2e_work/bin/Xvfb\"; PATH=\"\$e2e_work/bin:\$PATH\"; if xvfb_start \"\$e2e_work\"; then echo 'it said it started'; fi|pass|Fatal server error: no screens found|it said it started"
    "logs on failure|echo 'the program said why' >\"\$e2e_work/program.log\"; echo '_XSERVTrans_noise' >>\"\$e2e_work/program.log\"; e2e_fail 'stop'|fail|the program said why|_XSERVTrans_noise"
    "logs on a bare failure|echo 'the program said why' >\"\$e2e_work/program.log\"; false|fail|the program said why|"
    "a log of noise alone|echo '_XSERVTrans_noise' >\"\$e2e_work/xvfb.log\"; e2e_fail 'stop'|fail|FAIL: stop|failed (line"
    "quiet on a pass|echo 'the program said why' >\"\$e2e_work/program.log\"|pass||the program said why"
    "a bare command's failure|false|fail|'false' failed|"
    # A program that has ended is gone, though its parent has not collected it yet, whatever
    # its name; so is a process group of nothing else, and a wait on one ends at once.
    "a zombie|make_zombie tunewell; e2e_gone \$z; if e2e_running \$z; then echo 'counted alive'; fi|pass||counted alive"
    "a zombie with a space in its name|make_zombie 'Web Content'; e2e_gone \$z|pass||FAIL"
    "a zombie with a parenthesis in its name|make_zombie 'a) R (b'; e2e_gone \$z|pass||FAIL"
    "a group of a zombie alone|make_zombie tunewell leader; e2e_gone -\$z|pass||FAIL"
    "a wait while a zombie lives|make_zombie tunewell; if wait_until --while \$z 30 false; then false; else [ \$? -eq 2 ]; fi|pass||FAIL"
    "a wait on a zombie's window|make_zombie tunewell; e2e_while_running \$z tail -f /dev/null|fail|FAIL: the program ended while the test waited on it|"
    # and what waited on it is ended even where it does not hear TERM (as a command does not
    # before its exec)
    "a wait deaf to TERM|make_zombie tunewell; trap '' TERM; e2e_while_running \$z tail -f /dev/null|fail|FAIL: the program ended while the test waited on it|"
    "a live process and its group|setsid tail -f /dev/null & p=\$!; e2e_pids+=(\$p); wait_until 10 e2e_group_alive \$p; e2e_alive \$p; e2e_alive -\$p|pass||FAIL"
)
status=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name body want said unsaid <<<"$entry"
    printf 'set -Eeuo pipefail\nsource "%s/lib.sh"\ne2e_init\n%s\n%s\n' "$here" "$helpers" "$body" >"$scratch/case.sh"
    got=pass
    mkdir -p "$scratch/tmp"
    (cd "$scratch/tmp" && TMPDIR="$scratch/tmp" timeout -k 5 60 bash "$scratch/case.sh") >"$scratch/out" 2>&1 </dev/null || got=fail
    problem=""
    if [ "$got" != "$want" ]; then
        problem="wanted $want, got $got"
    elif [ -n "$said" ] && ! grep -qF -- "$said" "$scratch/out"; then
        problem="it does not say '$said'"
    elif [ -n "$unsaid" ] && grep -qF -- "$unsaid" "$scratch/out"; then
        problem="it says '$unsaid'"
    fi
    # The test's folder goes with it, whatever the verdict.
    [ -n "$problem" ] || [ -z "$(ls -A "$scratch/tmp")" ] || problem="left behind: $(ls "$scratch/tmp")"
    if [ -n "$problem" ]; then
        echo "FAIL: $name: $problem; it printed:" >&2
        cat "$scratch/out" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "ok: ${#cases[@]} cases"
exit "$status"
