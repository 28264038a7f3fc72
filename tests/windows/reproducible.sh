#!/usr/bin/env bash
# tunewell.exe linked again from the same objects is the same file, byte for byte, stamped with
# the release date rather than the time it was linked: two builds of one source make one exe.
#   reproducible.sh BUILD_DIR EXE RELEASE_EPOCH PYTHON
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/} line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
build=$1 exe=$2 epoch=$3 python=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
name=$(basename "$exe")
# Ninja's own link command, writing elsewhere.
command=$(ninja -C "$build" -t commands "$name" | tail -n 1)
[[ "$command" == *" -o $name "* ]] || fail "no link command for $name: $command"
command=${command//" -o $name "/" -o $scratch/$name "}
command=$(sed -E "s|-Wl,-Map=[^ ]+|-Wl,-Map=$scratch/map|; s|-Wl,--out-implib,[^ ]+|-Wl,--out-implib,$scratch/implib.a|" <<<"$command")
# A second later, so that a stamp of the time would differ.
wait_a_second() { [ "$(date +%s)" -gt "$1" ]; }
now=$(stat -c %Y "$exe")
wait_until 5 wait_a_second "$now" || fail "the clock did not pass $(date -u -d "@$now")"
(cd "$build" && eval "$command") || fail "linking again failed"
cmp "$exe" "$scratch/$name" || fail "$name linked again differs"
stamp=$("$python" -c 'import pefile, sys; print(pefile.PE(sys.argv[1], fast_load=True).FILE_HEADER.TimeDateStamp)' "$exe")
[ "$stamp" = "$epoch" ] || fail "$name is stamped $(date -u -d "@$stamp"), not with the release date $(date -u -d "@$epoch")"
echo "ok: the same $name again, stamped $(date -u -d "@$stamp" +%F)"
