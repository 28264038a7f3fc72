#!/usr/bin/env bash
# The staged install holds the program, its desktop entry, metadata, every icon size, its
# Debian changelog, manual page and lintian overrides, each of the kind and size its place
# promises.
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
stage_install "$1"

# path under /usr | what `file` must say about it (an extended regex)
expected=(
    "bin/tunewell|^ELF .*executable"
    "share/applications/$app_id.desktop|text"
    "share/metainfo/$app_id.metainfo.xml|XML"
    "share/icons/hicolor/16x16/apps/$app_id.png|PNG image data, 16 x 16"
    "share/icons/hicolor/32x32/apps/$app_id.png|PNG image data, 32 x 32"
    "share/icons/hicolor/48x48/apps/$app_id.png|PNG image data, 48 x 48"
    "share/icons/hicolor/64x64/apps/$app_id.png|PNG image data, 64 x 64"
    "share/icons/hicolor/128x128/apps/$app_id.png|PNG image data, 128 x 128"
    "share/icons/hicolor/256x256/apps/$app_id.png|PNG image data, 256 x 256"
    "share/icons/hicolor/scalable/apps/$app_id.svg|SVG"
    "share/doc/tunewell/copyright|text"
    "share/doc/tunewell/changelog.Debian.gz|gzip compressed data"
    "share/man/man1/tunewell.1.gz|gzip compressed data"
    "share/lintian/overrides/tunewell|text"
)
for entry in "${expected[@]}"; do
    path="${entry%%|*}" kind="${entry#*|}"
    [ -f "$stage/$path" ] || fail "not installed: /usr/$path"
    file -b "$stage/$path" | grep -qE "$kind" || fail "/usr/$path is not '$kind': $(file -b "$stage/$path")"
done
[ -x "$stage/bin/tunewell" ] || fail "/usr/bin/tunewell is not executable"

# Nothing else: a stray file (a test binary, a static library) would end up in the package.
unexpected="$(cd "$stage" && find . -type f | sed 's|^\./||' | sort |
    grep -vxF -f <(printf '%s\n' "${expected[@]%%|*}") || true)"
[ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"
echo "ok: ${#expected[@]} files"
