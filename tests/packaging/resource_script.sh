#!/usr/bin/env bash
# The generated Windows resource script compiles, and the compiled resources carry the
# version as Windows reads it (four numbers without the text's leading zeros, and the text) and
# the release's copyright.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
rc="$1/packaging/tunewell.rc"
version="$2"
windres=x86_64-w64-mingw32-windres

"$windres" --preprocessor=cpp -i "$rc" -O res -o "$scratch/tunewell.res" || fail "$windres cannot compile $rc"
"$windres" -i "$scratch/tunewell.res" -O rc -o "$scratch/decompiled.rc" || fail "cannot read back the .res"
out="$scratch/decompiled.rc"

# The copyright is of the release's year, the year of the changelog's latest entry.
stamp=$(zcat "$1/packaging/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Timestamp) ||
    fail "cannot read the date of the build's changelog"
year=$(date -u -d "@$stamp" +%Y)

IFS=. read -r major minor build <<<"$version"
numbers="$((10#$major)), $((10#$minor)), 0, $((10#$build))"

# what the decompiled script must hold, one fixed line each
expected=(
    "FILEVERSION $numbers"
    "PRODUCTVERSION $numbers"
    'BLOCK "040904B0"'
    'VALUE "Translation", 0x409, 1200'
    'VALUE "ProductName", "Tunewell"'
    "VALUE \"FileVersion\", \"$version\""
    "VALUE \"ProductVersion\", \"$version\""
    'VALUE "OriginalFilename", "tunewell.exe"'
    'VALUE "CompanyName", "The Tunewell project"'
    "VALUE \"LegalCopyright\", \"Copyright (C) $year The Tunewell project\""
    'LANGUAGE 9, 1'
    '/* RT_GROUP_ICON */'
    '/* RT_MANIFEST */'
)
status=0
for line in "${expected[@]}"; do
    grep -qF -- "$line" "$out" || { echo "FAIL: compiled resources lack: $line" >&2; status=1; }
done
[ "$status" -eq 0 ] || { grep -v '^ *0x\|^ *"' "$out" >&2; exit 1; }
echo "ok"
