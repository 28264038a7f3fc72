#!/usr/bin/env bash
# The exe's resources are rebuilt when what they are made of changes: the manifest's template,
# the icon and the version, each edited in turn in a small program built like tunewell.exe
# (resources/), and each edit seen in the rebuilt exe, read as Windows reads it.
#   resources.sh SOURCE_DIR TOOLCHAIN PYTHON
set -Eeuo pipefail
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
source_dir=$1 toolchain=$2 python=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/inputs"
cp "$source_dir/packaging/windows/tunewell.manifest.in" "$source_dir/assets/icon/tunewell.ico" "$scratch/inputs/"

build() {
    cmake -G Ninja -S "$source_dir/tests/windows/resources" -B "$scratch/build" --toolchain "$toolchain" \
        -DTUNEWELL_SOURCE_DIR="$source_dir" -DTUNEWELL_TEST_INPUTS="$scratch/inputs" "$@" >"$scratch/configure.log" 2>&1 ||
        { cat "$scratch/configure.log" >&2; fail "cannot configure the resource program"; }
    cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; fail "cannot build it"; }
}
# What Explorer and the loader read of the exe: its manifest, its icon's sizes, its version.
read_exe() {
    "$python" - "$scratch/build/tunewell.exe" <<'PY'
import sys
import pefile
image = pefile.PE(sys.argv[1])
for entry in image.DIRECTORY_ENTRY_RESOURCE.entries:
    if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]:
        data = entry.directory.entries[0].directory.entries[0].data.struct
        print("manifest:", "tunewell-test-marker" in image.get_data(data.OffsetToData, data.Size).decode())
    if entry.id == pefile.RESOURCE_TYPE["RT_ICON"]:
        print("icons:", len(entry.directory.entries))
strings = {k.decode(): v.decode() for info in image.FileInfo[0] if hasattr(info, "StringTable")
           for table in info.StringTable for k, v in table.entries.items()}
print("version:", strings["FileVersion"], hex(image.VS_FIXEDFILEINFO[0].FileVersionLS))
PY
}
expect() {
    local now
    now=$(read_exe)
    grep -qxF "$1" <<<"$now" || fail "after $2 the exe holds: $now"
    echo "ok: $2: $1"
}

build -DTUNEWELL_TEST_VERSION=2.04.0002
expect "manifest: False" "the first build"
expect "icons: $(icotool -l "$scratch/inputs/tunewell.ico" | wc -l)" "the first build"

sed -i 's|<description>|<!-- tunewell-test-marker --><description>|' "$scratch/inputs/tunewell.manifest.in"
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; fail "cannot rebuild"; }
expect "manifest: True" "an edit of the manifest"

icotool -x -o "$scratch/inputs" --width=16 --height=16 "$scratch/inputs/tunewell.ico"
icotool -c -o "$scratch/inputs/tunewell.ico" "$scratch/inputs"/tunewell_*16x16*.png
cmake --build "$scratch/build" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log" >&2; fail "cannot rebuild"; }
expect "icons: 1" "an icon with one image"

build -DTUNEWELL_TEST_VERSION=2.04.0009
expect "version: 2.04.0009 0x9" "a new version"
