# What the scripts' tests share: a copy of the project's scripts in a scratch folder, run with
# only the real tools named and stub commands in front of them. Source it, then:
#   stubs_init SOURCE_DIR TOOL...  makes $scratch (removed on exit), $root (the copy of
#                                  scripts/), $tools (the real TOOLs), $stubs and $calls
#   stub NAME BODY                 a stub command: it notes "NAME ARGUMENTS" in $calls, then
#                                  runs BODY (sh), which reads what to answer from the case's
#                                  STUB_ variables
# A case runs a script as env -i PATH="$stubs:$tools" HOME="$scratch" ... bash "$root/scripts/NAME".

stubs_init() {
    local source_dir=$1 tool
    shift
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/tunewell-scripts.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    root=$scratch/root
    mkdir -p "$root"
    cp -r "$source_dir/scripts" "$root/"
    tools=$scratch/tools
    stubs=$scratch/stubs
    calls=$scratch/calls
    mkdir "$tools" "$stubs"
    for tool in "$@"; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
}

stub() {
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n%s\n' "$1" "$calls" "$2" >"$stubs/$1"
    chmod +x "$stubs/$1"
}
