#!/usr/bin/env bash
# The portable zip holds one folder with just the Windows files: the exe, the licenses with
# where Qt's source comes from, and a read-me, every text in Windows' line ends; the source
# archive the read-me names lies beside it.
#   zip.sh ZIP FOLDER
set -Eeuo pipefail
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
zip=$1 folder=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
[ "$(ls "$scratch")" = "$folder" ] || fail "the zip does not hold the one folder $folder: $(ls "$scratch")"
expected="LICENSE.txt
README.txt
licenses/GCC runtime.txt
licenses/Liberation Sans.txt
licenses/MinGW-w64.txt
licenses/Qt/GPL-2.0-only.txt
licenses/Qt/GPL-3.0-only.txt
licenses/Qt/LGPL-3.0-only.txt
licenses/Qt/Qt-GPL-exception-1.0.txt
licenses/Qt/SOURCE.txt
licenses/Qt/copyright.txt
tunewell.exe"
actual=$(cd "$scratch/$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the zip's files differ:
$(diff <(echo "$expected") <(echo "$actual"))"
grep -q "apt-get source qt6-base=" "$scratch/$folder/licenses/Qt/SOURCE.txt" || fail "SOURCE.txt does not say where Qt's source comes from"
while IFS= read -r text; do
    [ "$(grep -c $'\r$' "$scratch/$folder/$text")" -eq "$(wc -l <"$scratch/$folder/$text")" ] ||
        fail "$text has lines without CR LF"
done < <(grep '\.txt$' <<<"$expected")
# Lines that Notepad shows whole in a window of half a screen.
long=$(tr -d '\r' <"$scratch/$folder/README.txt" | awk 'length > 92 { print NR ": " length " characters" }')
[ -z "$long" ] || fail "README.txt has long lines: $long"
# US English, like the program.
! grep -n -i -E 'carburett|licence|colour' "$scratch/$folder/README.txt" || fail "README.txt is not in US English"
source_zip=$(grep -o 'tunewell-[0-9.]*-source\.zip' "$scratch/$folder/README.txt") || fail "README.txt names no source archive"
[ -f "$(dirname "$zip")/$source_zip" ] || fail "README.txt names $source_zip, which is not beside $zip"
(cd "$scratch" && cmake -E tar xf "$(dirname "$zip")/$source_zip") || fail "cannot unpack $source_zip"
[ -f "$scratch/${source_zip%.zip}/CMakeLists.txt" ] && [ -f "$scratch/${source_zip%.zip}/rules/CMakeLists.txt" ] ||
    fail "$source_zip does not hold the source"
[ ! -e "$scratch/${source_zip%.zip}/build" ] && [ ! -e "$scratch/${source_zip%.zip}/.git" ] ||
    fail "$source_zip holds a build or the repository"
# Shipped stripped: no debug sections.
! x86_64-w64-mingw32-objdump -h "$scratch/$folder/tunewell.exe" | grep -q '\.debug_' || fail "tunewell.exe is not stripped"
echo "ok: $(stat -c %s "$scratch/$folder/tunewell.exe") bytes"
