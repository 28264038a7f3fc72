#!/usr/bin/env bash
# scripts/windows on a copy of the project with stub commands in place of dpkg-query, apt-get,
# dpkg-source, cmake, ctest and MinGW's compiler: the Windows Qt's cache folder, which two
# runs at once share, and the steps around it that a healthy machine never fails.
#   windows_qt.sh SOURCE_DIR
set -Eeuo pipefail
trap 'echo "FAIL: windows_qt.sh line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
source_dir=$1
source "$source_dir/scripts/lib.sh"
source "$source_dir/tests/scripts/stubs.sh"
stubs_init "$source_dir" bash sh env dirname basename sed sort tr grep cat mkdir tee nproc rm head tail wc ls \
    mktemp cut sha256sum cp mv flock chmod
mkdir -p "$root/cmake" "$root/build/windows/package"
cp "$source_dir/cmake/mingw-w64-x86_64.cmake" "$root/cmake/"
: >"$root/build/windows/package/tunewell.zip"
: >"$root/build/windows/package/tunewell.exe"
cache=$scratch/.cache/tunewell/windows-qt

stub id 'echo 0'
stub dpkg-query 'case "$*" in *Version*) [ -z "$STUB_NO_VERSION" ] || exit 1; printf 6.4.2+dfsg-10 ;; *) printf installed ;; esac'
stub x86_64-w64-mingw32-g++-posix 'echo "x86_64-w64-mingw32-g++-posix (GCC) 12-posix"'
stub apt-get ':'
# Unpacks a source with what the script ships of it.
stub dpkg-source 'mkdir -p qtbase/LICENSES qtbase/debian
for name in LGPL-3.0-only GPL-2.0-only GPL-3.0-only Qt-GPL-exception-1.0; do : >qtbase/LICENSES/$name.txt; done
: >qtbase/debian/copyright'
# Configuring notes the install prefix in the build folder; the build notes which run made it
# and, given a gate (a FIFO), waits there until the test lets it go on.
stub cmake 'case "$1" in
-G) for arg; do case "$arg" in -B) next=build ;; -DCMAKE_INSTALL_PREFIX=*) prefix=${arg#*=} ;;
        *) [ "$next" != build ] || { dir=$arg; next=; } ;; esac; done
    mkdir -p "$dir" && echo "$prefix" >"$dir/prefix" ;;
--build) [ "$2" = --preset ] && exit 0
    echo "$STUB_RUN" >"$2/built-by"
    [ -z "$STUB_GATE" ] || read -r _ <"$STUB_GATE" ;;
--install) prefix=$(cat "$2/prefix") && mkdir -p "$prefix/lib/cmake/Qt6" && : >"$prefix/lib/cmake/Qt6/Qt6Config.cmake" ;;
esac'
stub ctest 'if [ -n "$STUB_SKIP" ]; then echo "  1/2 Test  #3: $STUB_SKIP ........***Skipped   0.01 sec"; fi
echo "100% tests passed, 0 tests failed out of 2"'

status=0
failed() {
    echo "FAIL: $name: $*" >&2
    for out in "$scratch"/out-*; do
        echo "--- what ${out##*/out-} printed:" >&2
        cat "$out" >&2
    done
    status=1
}
# windows RUN [VARIABLE=VALUE...] -- [ARGUMENT...]: runs scripts/windows as RUN, its output in
# $scratch/out-RUN.
windows() {
    local run=$1 variables=()
    shift
    while [ "$1" != -- ]; do variables+=("$1") && shift; done
    shift
    env -i PATH="$stubs:$tools" HOME="$scratch" STUB_RUN="$run" STUB_GATE= STUB_NO_VERSION= STUB_SKIP= \
        "${variables[@]}" bash "$root/scripts/windows" "$@" </dev/null >"$scratch/out-$run" 2>&1
}
qt_builds() { grep -c '^cmake --build .*/work-' "$calls" || true; }
prefixes() { compgen -G "$cache/qt-*" || true; }

# Two runs at once: the second waits for the first's Qt, and neither removes the other's build.
name="two runs at once"
: >"$calls"
mkfifo "$scratch/gate-first" "$scratch/gate-second"
# Held open both ways, so that a stub's read waits for a line and a line waits for its read.
exec {gate_first}<>"$scratch/gate-first" {gate_second}<>"$scratch/gate-second"
(windows first STUB_GATE="$scratch/gate-first" -- || exit "$?") &
first=$!
building() { [ "$(qt_builds)" -ge "$1" ]; }
wait_until --while "$first" 30 building 1 || failed "the first run did not start building its Qt"
(windows second STUB_GATE="$scratch/gate-second" -- || exit "$?") &
second=$!
# The second run either waits for the lock or (unlocked) starts a build of its own.
second_waits_or_builds() { grep -q "waiting for another run" "$scratch/out-second" || building 2; }
wait_until --while "$second" 30 second_waits_or_builds || failed "the second run neither waited nor built"
[ "$(cat "$cache"/work-*/build/built-by 2>/dev/null)" = first ] ||
    failed "the second run removed the first one's Qt build folder"
echo go >&"$gate_first"
echo go >&"$gate_second"
first_status=0 second_status=0
wait "$first" || first_status=$?
wait "$second" || second_status=$?
[ "$first_status" -eq 0 ] || failed "the first run ended with status $first_status"
[ "$second_status" -eq 0 ] || failed "the second run ended with status $second_status"
[ "$(qt_builds)" -eq 1 ] || failed "the Qt was built $(qt_builds) times, not once"
grep -qF "waiting for another run, which is building a Windows Qt in $cache" "$scratch/out-second" ||
    failed "the second run does not say what it waits for"
prefix=$(prefixes)
[ "$(wc -w <<<"$prefix")" -eq 1 ] && [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] ||
    failed "the cache holds no one whole Qt: $(ls "$cache")"
[ -z "$(compgen -G "$cache/work-*")" ] || failed "a work folder is left: $(ls "$cache")"
rm -f "$scratch"/out-*

# A folder of the install's name without Qt in it: the new install takes its place, not a
# place inside it.
name="a leftover folder of the install's name"
: >"$calls"
rm "$prefix/lib/cmake/Qt6/Qt6Config.cmake"
code=0
windows leftover -- || code=$?
[ "$code" -eq 0 ] || failed "exit status $code"
[ "$(qt_builds)" -eq 1 ] || failed "the Qt was not built again"
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || failed "no Qt6Config.cmake in $prefix"
[ -z "$(compgen -G "$prefix/*.partial")" ] || failed "the install went inside the old folder: $(ls "$prefix")"
rm -f "$scratch"/out-*

# The Qt version cannot be read: the friendly line, not the ERR trap's.
name="qt6-base-dev-tools has no version"
code=0
windows no-version STUB_NO_VERSION=1 -- || code=$?
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -qF "scripts/windows: cannot tell the version of qt6-base-dev-tools" "$scratch/out-no-version" ||
    failed "it does not say which version it cannot tell"
! grep -q "stopped:" "$scratch/out-no-version" || failed "it stopped at the failing command instead"
rm -f "$scratch"/out-*

# The tests run as scripts/test runs its own: logged, and a skip fails under CI.
name="--test, a skip under CI=true"
code=0
windows skip CI=true STUB_SKIP=windows.program -- --test || code=$?
[ "$code" -eq 1 ] || failed "exit status $code, not 1"
grep -qF "tests skipped in the windows build with CI=true: windows.program" "$scratch/out-skip" ||
    failed "it does not name the skipped test"
grep -qF "windows.program" "$root/build/ctest-windows.log" 2>/dev/null || failed "no build/ctest-windows.log"

[ "$status" -eq 0 ] && echo "ok"
exit "$status"
