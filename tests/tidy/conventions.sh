#!/usr/bin/env bash
# The rules of CONTRIBUTING's Conventions that a tool can check, over the whole tree: each
# breach is named with its file and line, and any fails the test.
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
script_name=tests/tidy/conventions.sh
trap 'report_unexpected_failure $LINENO' ERR
cd "$project_root"
export LC_ALL=C.UTF-8  # columns are characters, not bytes

breaches=0
# breach RULE [GREP OUTPUT]: reports each line of the grep output (FILE:LINE:TEXT) under RULE.
breach() {
    local rule=$1 found=${2:-}
    [ -n "$found" ] || return 0
    while IFS= read -r line; do
        echo "$line" >&2
        breaches=$((breaches + 1))
    done <<<"$found"
    echo "  ^ $rule" >&2
}

mapfile -t cpp < <(tree_files '*.cpp' '*.h')
mapfile -t plain < <(tree_files 'rules/*' 'tests/rules/*' 'form/*' 'tests/form/*')
mapfile -t layers < <(tree_files 'rules/*.cpp' 'rules/*.h' 'form/*.cpp' 'form/*.h' 'window/*.cpp' 'window/*.h' \
    'web/*.cpp' 'app/*.cpp' 'app/*.h')
mapfile -t everything < <(tree_files)

# The rules and the form are plain C++, the web view builds them without Qt: no Qt header,
# type or macro, and no Qt target in their CMake files.
breach "rules/, form/ and their tests use no Qt" \
    "$(grep -nE '^\s*#\s*include\s*<[Qq]|\bQ[A-Z][a-z]\w*|\bQ_[A-Z]+\b|\bQt[0-9]*::' "${plain[@]}" || true)"

# Each platform is a file of its own in app/, chosen by CMake.
breach "no platform #if in rules/, form/, window/ or web/" \
    "$(grep -nE '^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(_WIN32|_WIN64|WIN32|__MINGW(32|64)__|_MSC_VER|__linux__|__unix__|__APPLE__|__EMSCRIPTEN__|__ANDROID__|Q_OS_[A-Z0-9_]+)\b' \
        $(tree_files 'rules/*' 'form/*' 'window/*' 'web/*') || true)"

# A source's own header is its first include: for a platform's variant (platform_linux.cpp,
# exit_deadline_none.cpp) the header it implements, the name before its last "_".
for source in "${layers[@]}"; do
    [[ $source == *.cpp ]] || continue
    folder=${source%/*} stem=${source##*/} stem=${stem%.cpp} own=""
    while :; do
        if [ -f "$folder/$stem.h" ]; then own="$folder/$stem.h"; break; fi
        [[ $stem == *_* ]] || break
        stem=${stem%_*}
    done
    [ -n "$own" ] || continue
    first=$(grep -nE -m1 '^\s*#\s*include\b' "$source" || true)
    [[ $first == *"#include \"$own\""* ]] || breach "a source includes its own header \"$own\" first" "$source:$first"
done

# Includes of the layers name their folder; only generated files (ui_*.h, *.moc) go bare.
breach "includes name their folder (\"rules/jet_rules.h\")" \
    "$(grep -nE '^\s*#\s*include\s*"[^/"]*"' "${layers[@]}" | grep -vE '"(ui_[a-z_]+\.h|[a-z_]+\.moc)"' || true)"

for header in "${cpp[@]}"; do
    [[ $header == *.h ]] || continue
    first=$(grep -nE -m1 '^\s*#' "$header" || true)
    [[ $first == *"#pragma once"* ]] || breach "a header starts with #pragma once" "$header:${first:-1:(none)}"
done

breach "lines up to 120 columns" "$(grep -nE '^.{121,}' "${cpp[@]}" || true)"

breach "signals connect pointer-to-member, never by string or by the on_OBJECT_SIGNAL name" \
    "$(grep -nE '\b(SIGNAL|SLOT)\s*\(|\bconnectSlotsByName\b|\bvoid\s+on_[A-Za-z0-9]+_[A-Za-z0-9]+\s*\(' "${cpp[@]}" || true)"

# The tree stands on its own: code, tests and guides point to no design document beside them.
# (The pattern's brackets keep it from matching this file.)
breach "no reference to a design document outside the tree" \
    "$(grep -nIiE '\bs[p]ec(s|ification)?\b|\bpar[t] [0-9]+\.[0-9]' \
        $(printf '%s\n' "${everything[@]}" | grep -vxE 'LICENSE') || true)"
breach "no file named after a design document" \
    "$(printf '%s\n' "${everything[@]}" | grep -iE '(^|/)[^/]*s[p]ec(s|ification)?([._-][^/]*)?$' || true)"

if [ "$breaches" -gt 0 ]; then
    echo "FAIL: $breaches breach(es) of the conventions in CONTRIBUTING.md (above)" >&2
    exit 1
fi
echo "conventions: ${#everything[@]} files, ${#cpp[@]} of them C++: no breach"
