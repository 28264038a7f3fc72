#!/usr/bin/env bash
# Every shell script of scripts/ and tests/ (named *.sh, or a file of scripts/, or any file
# there that starts with a shell's #! line) stops at its first unchecked failure, also inside
# functions and pipes (set -Eeuo pipefail), says which step failed (an ERR trap of its own or
# of the library it sources), and waits for conditions rather than for fixed times.
#   shell_rules.sh SOURCE_DIR
set -Eeuo pipefail
trap 'echo "FAIL: shell_rules.sh line $LINENO: '"'"'$BASH_COMMAND'"'"' failed" >&2' ERR
root=$1
cd "$root"

starts_as_shell() { head -n 1 "$1" | grep -qE '^#!.*(/|env )(ba)?sh( |$)'; }
mapfile -t files < <(find scripts tests -type f -print | grep -v '^scripts/packages/' | sort |
    while IFS= read -r file; do
        case "$file" in *.sh | scripts/*) echo "$file" ;; *) if starts_as_shell "$file"; then echo "$file"; fi ;; esac
    done)
[ "${#files[@]}" -gt 10 ] || { echo "FAIL: found only ${#files[@]} shell files under $root" >&2; exit 1; }

has_err_trap() { grep -qE "^[[:space:]]*trap .*[[:space:]]ERR$" "$1"; }
# The libraries a file sources, by their path from the tree's root.
sourced() {
    sed -nE 's|^[[:space:]]*source "\$\(dirname "\$(\{BASH_SOURCE\[0\]\}\|0)"\)/([^"]+)"|\2|p' "$1" |
        while read -r relative; do realpath -m --relative-to=. "$(dirname "$1")/$relative"; done
    sed -nE 's|^[[:space:]]*source "\$project_root/([^"]+)"|\1|p' "$1"
}

status=0
problem() {
    echo "FAIL: $1: $2" >&2
    status=1
}
for file in "${files[@]}"; do
    # A fixed sleep only as the polling step of wait_until, in scripts/lib.sh.
    if [ "$file" != scripts/lib.sh ] && grep -qE '(^|[;&|({[:space:]])sleep [0-9]' "$file"; then
        problem "$file" "sleeps for a fixed time: $(grep -nE '(^|[;&|({[:space:]])sleep [0-9]' "$file" | head -n 1)"
    fi
    [ "$(head -n 1 "$file")" = "#!/usr/bin/env bash" ] || continue  # a library, sourced
    grep -qx 'set -Eeuo pipefail' "$file" || problem "$file" "has no line 'set -Eeuo pipefail'"
    trapped=false
    has_err_trap "$file" && trapped=true
    # A library's own libraries count too (the Wine tests' library sources the e2e one).
    for library in $(sourced "$file"); do
        [ -f "$library" ] || { problem "$file" "sources $library, which is not there"; continue; }
        has_err_trap "$library" && trapped=true
        for inner in $(sourced "$library"); do
            [ -f "$inner" ] && has_err_trap "$inner" && trapped=true
        done
    done
    "$trapped" || problem "$file" "has no ERR trap, nor does a library it sources"
done
[ "$status" -eq 0 ] && echo "ok: ${#files[@]} files"
exit "$status"
