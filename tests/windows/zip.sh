#!/usr/bin/env bash
# The portable zip holds one folder with just the Windows files: the exe, the licences with
# where Qt's source comes from, and a read-me, in Windows' line ends.
#   zip.sh ZIP FOLDER
set -euo pipefail
zip=$1 folder=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
[ "$(ls "$scratch")" = "$folder" ] || fail "the zip does not hold the one folder $folder: $(ls "$scratch")"
expected="LICENSE.txt
README.txt
licenses/Liberation Sans.txt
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
for text in README.txt LICENSE.txt; do
    [ "$(grep -c $'\r$' "$scratch/$folder/$text")" -eq "$(wc -l <"$scratch/$folder/$text")" ] ||
        fail "$text has lines without CR LF"
done
# Shipped stripped: no debug sections.
! x86_64-w64-mingw32-objdump -h "$scratch/$folder/tunewell.exe" | grep -q '\.debug_' || fail "tunewell.exe is not stripped"
echo "ok: $(stat -c %s "$scratch/$folder/tunewell.exe") bytes"
