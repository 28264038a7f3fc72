#!/usr/bin/env bash
# What the zip and the installer carry, read from outside: the one tunewell.exe in both, and
# nothing of the machine that built them (its home, caches, source and build folders), in the
# programs or anywhere else in the packages. 7z unpacks the installer as Windows would install it.
#   packages.sh ZIP INSTALLER FOLDER PATH...   PATH: what no package may name
set -Eeuo pipefail
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
zip=$1 installer=$2 folder=$3
shift 3
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/pkg/zip" "$scratch/pkg/installer"
(cd "$scratch/pkg/zip" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
7z x -y -o"$scratch/pkg/installer" "$installer" >"$scratch/7z.log" || fail "7z cannot unpack $installer: $(cat "$scratch/7z.log")"
# The installer's files lie where it writes them first, or straight in the folder.
installed=$(dirname "$(cd "$scratch/pkg/installer" && find "$PWD" -name tunewell.exe | head -n 1)")
[ -f "$installed/tunewell.exe" ] || fail "the installer holds no tunewell.exe: $(cd "$scratch/pkg/installer" && find .)"
cmp "$scratch/pkg/zip/$folder/tunewell.exe" "$installed/tunewell.exe" ||
    fail "the zip's tunewell.exe and the installer's differ"
for file in Uninstall.exe Uninstall.dat; do
    [ -f "$installed/$file" ] || fail "the installer holds no $file"
done

# Each path as written on Linux, and as a Windows program or Qt would write it.
for path in "$@" "$HOME"; do
    [ -n "$path" ] && [ "$path" != / ] || continue
    printf '%s\n%s\n' "$path" "${path//\//\\}"
done >"$scratch/paths"
named=$( (cd "$scratch/pkg" && grep -r -a -o -F -f "$scratch/paths" .; grep -a -o -F -f "$scratch/paths" "$zip" "$installer") | sort | uniq -c || true)
[ -z "$named" ] || fail "these name the build machine (count, file and path):
$(head -n 20 <<<"$named")"
# Qt's install prefix, which a Qt that is not relocatable reads at run time: not even a path.
prefix=$(cd "$scratch/pkg" && grep -r -a -o -E 'qt_prfxpath=[^[:cntrl:]]+' . | sort -u || true)
[ -z "$prefix" ] || fail "Qt's install prefix is compiled in: $prefix"
echo "ok: one tunewell.exe in both packages, nothing of the build machine in them"
