#!/usr/bin/env bash
# The scripts' package step and their advice, run for real on a copy of scripts/ with stub
# commands in place of dpkg-query, id, sudo, apt-get, cmake and ctest, so that the paths a
# healthy machine never takes (packages missing, no root, no sudo, a failing apt) are taken:
# each script asks for root once, at its start, for every package it will need, and prints the
# one line that installs them; run again once they are there, it goes on.
#   packages.sh SOURCE_DIR
set -Eeuo pipefail
trap 'echo "FAIL: packages.sh line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
source_dir=$1
source "$source_dir/scripts/lib.sh"
source "$source_dir/tests/scripts/stubs.sh"
# The real tools the scripts use, and nothing else of the machine's: no sudo unless a case
# puts its stub there.
stubs_init "$source_dir" bash sh env dirname basename sed sort tr grep cat mkdir tee nproc rm head tail wc ls mktemp chmod stat

# A project of the scripts alone, with one web list beside the real ones, as the web build has.
mkdir -p "$root/build/program/app"
printf '# a web list\nweb-stub-package\n' >"$root/scripts/packages/web-stub.txt"
printf '#!/bin/sh\necho "the program ran: $*"\n' >"$root/build/program/app/tunewell"
chmod +x "$root/build/program/app/tunewell"

stub dpkg-query 'for p; do :; done; case " $STUB_MISSING " in *" $p "*) exit 1 ;; esac; printf installed'
stub id 'case "$1" in -u) echo "$STUB_UID" ;; -nG) echo "$STUB_GROUPS" ;; esac'
stub apt-get '[ "$1" != update ] || exit "${STUB_APT_UPDATE:-0}"'
stub cmake ':'
stub ctest 'echo "100% tests passed, 0 tests failed out of 1"'
sudo_stub() {  # how sudo answers: lets (in without a password) or refuses
    case "$1" in
    lets) printf '#!/bin/sh\necho "sudo $*" >>"%s"\n[ "$1" = -n ] && exit 0\nexec "$@"\n' "$calls" ;;
    refuses) printf '#!/bin/sh\necho "sudo $*" >>"%s"\nexit 1\n' "$calls" ;;
    esac >"$stubs/sudo"
    chmod +x "$stubs/sudo"
}

# All the packages of the lists named, sorted, on one line.
packages_of() {
    local set
    for set in "$@"; do sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$root/scripts/packages/$set.txt"; done |
        sort -u | tr '\n' ' ' | sed 's/ $//'
}
all_lists=$(cd "$root/scripts/packages" && ls ./*.txt | sed 's|^\./||; s|\.txt$||' | tr '\n' ' ')

status=0
failed() {
    echo "FAIL: $name: $*" >&2
    echo "--- what it printed:" >&2
    cat "$scratch/out" >&2
    echo "--- the commands it called:" >&2
    tail -n 12 "$calls" >&2 || true
    status=1
}
# run_case NAME SUDO UID GROUPS MISSING SCRIPT [ARGUMENT...]: runs SCRIPT of the copy with its
# stubs, no terminal, and the environment a user has; sets code to its exit status.
run_case() {
    name=$1
    rm -f "$stubs/sudo" "$calls"
    : >"$calls"
    [ "$2" = none ] || sudo_stub "$2"
    code=0
    env -i PATH="$stubs:$tools" HOME="$scratch" STUB_UID="$3" STUB_GROUPS="$4" STUB_MISSING="$5" \
        STUB_APT_UPDATE="${STUB_APT_UPDATE:-0}" bash "$root/scripts/$6" "${@:7}" </dev/null >"$scratch/out" 2>&1 || code=$?
}
# The one advice line: four spaces, then the command.
advice() { grep -E '^    [^ ]' "$scratch/out" || true; }
expect_advice() {
    local how=$1 script=$2 packages=$3 line
    line="    $how '$(printf 'apt-get update && apt-get install --no-install-recommends %s' "$packages")'"
    [ "$code" -eq 1 ] || failed "exit status $code, not 1"
    [ "$(advice)" = "$line" ] || failed "the advice is not the one line '$line'"
    grep -qxF "scripts/$script: run this line, then ./scripts/$script again:" "$scratch/out" ||
        failed "it does not say to run ./scripts/$script again"
    ! grep -qE '^(apt-get|sudo [^-]|cmake|ctest)' "$calls" || failed "it went on to install or build"
}

# Missing packages, each way of (not) being root.
run_case "no sudo" none 1000 "rider" "cmake g++" run
expect_advice "su -c" run "cmake g++"
run_case "sudo, in its group, no terminal" refuses 1000 "rider sudo" "cmake g++" run
expect_advice "sudo sh -c" run "cmake g++"
run_case "sudo, not in its group" refuses 1000 "rider" "g++" run
expect_advice "su -c" run "g++"
# Only the group itself: one whose name merely contains it lets nobody in.
run_case "sudo, in a group named like it" refuses 1000 "rider nosudo sudoers" "g++" run
expect_advice "su -c" run "g++"

# Every list of every part the script runs, all in the one line: scripts/test builds and tests
# for Windows and the web too, scripts/windows --test tests under Wine.
everything=$(packages_of $all_lists)
run_case "scripts/test, nothing installed" none 1000 "rider" "$everything" test
expect_advice "su -c" test "$everything"
run_case "scripts/windows --test, nothing installed" none 1000 "rider" "$everything" windows --test
expect_advice "su -c" windows "$(packages_of build windows run test windows-test)"
run_case "scripts/run, nothing installed" none 1000 "rider" "$everything" run
expect_advice "su -c" run "$(packages_of build run)"
run_case "scripts/bench, nothing installed" none 1000 "rider" "$everything" bench
expect_advice "su -c" bench "$(packages_of build run test)"

# Installing: through sudo when it lets the user in, directly as root; then the build.
install="apt-get install -y -q --no-install-recommends cmake g++"
for how in sudo root; do
    if [ "$how" = sudo ]; then
        run_case "sudo lets in" lets 1000 "rider sudo" "cmake g++" run --version
        prefix="sudo "
    else
        run_case "as root" none 0 "root" "cmake g++" run --version
        prefix=""
    fi
    [ "$code" -eq 0 ] || failed "exit status $code"
    grep -qxF "${prefix}apt-get update -q" "$calls" || failed "no '${prefix}apt-get update -q'"
    grep -qxF "${prefix}env DEBIAN_FRONTEND=noninteractive $install" "$calls" ||
        grep -qxF "apt-get install -y -q --no-install-recommends cmake g++" "$calls" || failed "no '$install'"
    grep -qxF "the program ran: --version" "$scratch/out" || failed "the program did not run after the install"
done

# Nothing missing: not a word about packages, no apt at all.
run_case "nothing missing" none 1000 "rider" "" run
[ "$code" -eq 0 ] || failed "exit status $code"
! grep -q '^apt-get\|^sudo' "$calls" || failed "apt or sudo was called"
! grep -qi 'package' "$scratch/out" || failed "it spoke of packages"

# A failing apt-get update stops the script with what to check.
STUB_APT_UPDATE=100 run_case "apt-get update fails" none 0 "root" "g++" run
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -q "apt-get update failed" "$scratch/out" || failed "it does not say that apt-get update failed"
! grep -q "the program ran" "$scratch/out" || failed "it went on to run the program"

# A step that fails with no message of its own, inside a function, is named with its place.
sed -n '1,/^trap /p' "$root/scripts/run" >"$root/scripts/fails"
printf 'step() { false; }\nstep\necho "went on"\n' >>"$root/scripts/fails"
run_case "a failing step in a function" none 0 root "" fails
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -qE "^scripts/fails: stopped: 'false' failed \(line [0-9]+ of scripts/fails\)$" "$scratch/out" ||
    failed "no line saying which step failed and where"
! grep -q "went on" "$scratch/out" || failed "it went on after the failure"

# Under CI, where every list is installed, a skipped test means a package went missing: the
# run fails and names the test.
stub ctest 'echo "  1/2 Test  #7: e2e.wayland.sway ........***Skipped   0.01 sec"; echo "100% tests passed, 0 tests failed out of 2"'
name="a skip under CI=true"
code=0
env -i PATH="$stubs:$tools" HOME="$scratch" STUB_UID=0 STUB_MISSING="" CI=true \
    bash "$root/scripts/test" </dev/null >"$scratch/out" 2>&1 || code=$?
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -qF "tests skipped in the default build with CI=true: e2e.wayland.sway" "$scratch/out" ||
    failed "it does not name the skipped test"

# What a test leaves in its temporary folder fails the run and is named; the run's own folder
# goes, and the tests get a runtime folder when the session has none.
stub ctest 'mkdir "$TMPDIR/wine-left" && [ -d "$XDG_RUNTIME_DIR" ] && echo "100% tests passed, 0 tests failed out of 1"'
name="a test leaves a folder in TMPDIR"
mkdir "$scratch/tmp-run"
code=0
env -i PATH="$stubs:$tools" HOME="$scratch" STUB_UID=0 STUB_MISSING="" TMPDIR="$scratch/tmp-run" \
    bash "$root/scripts/test" </dev/null >"$scratch/out" 2>&1 || code=$?
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -qF "tests of the default build left these in the temporary folder: wine-left" "$scratch/out" ||
    failed "it does not name what was left"
[ -z "$(ls -A "$scratch/tmp-run")" ] || failed "the run's own folder is left: $(ls -A "$scratch/tmp-run")"

# A test that runs a program as another user reaches the temporary folder, as it does /tmp.
stub ctest '[ "$(stat -c %a "$TMPDIR")" = 1777 ] && [ "$(stat -c %a "${TMPDIR%/*}")" = 711 ] &&
    echo "100% tests passed, 0 tests failed out of 1"'
name="the temporary folder is open to the tests' other users"
env -i PATH="$stubs:$tools" HOME="$scratch" STUB_UID=0 STUB_MISSING="" TMPDIR="$scratch/tmp-run" \
    bash "$root/scripts/test" </dev/null >"$scratch/out" 2>&1 || true
# Past both test runs, it goes on to the fuzzer, which these stubs do not have.
! grep -qF "tests failed in the" "$scratch/out" || failed "the stand-in tests found their folder closed"
stub ctest 'echo "100% tests passed, 0 tests failed out of 1"'

# Arguments a script refuses before it installs or builds anything, each with what it wants.
# script | arguments | environment | what it must say
refusals=(
    "windows|--tests||unknown argument '--tests'; use no argument for the packages, or --test"
    "fuzz||TUNEWELL_FUZZ_SECONDS=1m|TUNEWELL_FUZZ_SECONDS must be a whole number of seconds, not '1m'"
    "screenshot|/tmp/x.png 150%||SCALE must be a number such as 1 or 1.5, not '150%'"
)
for entry in "${refusals[@]}"; do
    IFS='|' read -r script arguments environment said <<<"$entry"
    name="scripts/$script $arguments"
    : >"$calls"
    code=0
    # The arguments and environment split at spaces, on purpose.
    env -i PATH="$stubs:$tools" HOME="$scratch" STUB_UID=1000 STUB_MISSING="cmake" $environment \
        bash "$root/scripts/$script" $arguments </dev/null >"$scratch/out" 2>&1 || code=$?
    [ "$code" -eq 1 ] || failed "exit status $code, not 1"
    grep -qF "scripts/$script: $said" "$scratch/out" || failed "it does not say: $said"
    ! grep -qE '^(apt-get|cmake|dpkg-query)' "$calls" || failed "it went on before refusing"
done

# The fuzzer's scratch folder goes on any end, Ctrl-C included, and stays only with a finding.
# The stub fuzzer blocks until it is stopped, or leaves a crash input ("crash").
mkdir -p "$root/tests/fuzz/corpus" "$root/build/fuzz/tests/fuzz" "$scratch/tmp"
echo seed >"$root/tests/fuzz/corpus/seed"
: >"$root/tests/fuzz/jet_rules.dict"
stub clang++-14 ':'
cat >"$root/build/fuzz/tests/fuzz/jet_rules_fuzz" <<'EOF_FUZZ'
#!/bin/sh
for arg; do case "$arg" in -artifact_prefix=*) prefix=${arg#*=} ;; esac; done
if [ "$STUB_FUZZ" = crash ]; then echo input >"${prefix}crash-1"; exit 1; fi
# Its process group, which a Ctrl-C reaches (the fifth field of /proc/PID/stat).
cut -d' ' -f5 /proc/$$/stat >"$STUB_FUZZ.tmp" && mv "$STUB_FUZZ.tmp" "$STUB_FUZZ"
exec tail -f /dev/null
EOF_FUZZ
chmod +x "$root/build/fuzz/tests/fuzz/jet_rules_fuzz"
for tool in cp find date setsid tail cut mv; do ln -sf "$(command -v "$tool")" "$tools/$tool"; done
fuzz() {  # fuzz HOW: runs scripts/fuzz with the stub fuzzer, in a process group of its own
    env -i PATH="$stubs:$tools" HOME="$scratch" TMPDIR="$scratch/tmp" STUB_UID=0 STUB_FUZZ="$1" \
        setsid bash "$root/scripts/fuzz" </dev/null >"$scratch/out" 2>&1
}
name="Ctrl-C while fuzzing"
(fuzz "$scratch/fuzzing" || exit "$?") &
job=$!
started() { [ -e "$scratch/fuzzing" ]; }
if wait_until 30 started; then
    # What a terminal's Ctrl-C does: SIGINT to the whole foreground process group, the
    # script's own, never this test's.
    group=$(cat "$scratch/fuzzing")
    if [ "$group" != "$(cut -d' ' -f5 /proc/$$/stat)" ]; then kill -INT -- "-$group"; else kill "$job"; fi
else
    kill "$job"
fi
code=0
wait "$job" || code=$?
[ "$code" -ne 0 ] || failed "exit status 0 after Ctrl-C"
[ -z "$(ls -A "$scratch/tmp")" ] || failed "left behind: $(ls "$scratch/tmp")"
name="a finding"
code=0
fuzz crash || code=$?
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
kept=$(compgen -G "$scratch/tmp/tunewell-fuzz.*/crash-1" || true)
[ -n "$kept" ] || failed "the finding was not kept"
grep -qF "reproduce with: $root/build/fuzz/tests/fuzz/jet_rules_fuzz $kept" "$scratch/out" ||
    failed "it does not say how to reproduce the finding"

[ "$status" -eq 0 ] && echo "ok"
exit "$status"
