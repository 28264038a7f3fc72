#!/usr/bin/env bash
# CPack builds the Debian package under its conventional name, and its control data asks for
# the run-time libraries and plug-ins the program needs, never a development package.
source "$(dirname "$0")/lib.sh"
build="$1"
version="$2"

"${CPACK_COMMAND:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
    || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$scratch/out/tunewell_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tunewell ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"

depends="$(field Depends)"
echo "Depends: $depends"
mapfile -t packages < <(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation qt6-qpa-plugins; do
    printf '%s\n' "${packages[@]}" | grep -qx "$wanted" || fail "Depends lacks $wanted"
done
if printf '%s\n' "${packages[@]}" | grep -E -- '-dev$'; then
    fail "Depends names a development package"
fi

# Read whole first: grep -q stops early, and pipefail would take dpkg-deb's broken pipe for a failure.
contents="$(dpkg-deb -c "$deb")"
grep -qE ' \./usr/bin/tunewell$' <<<"$contents" || fail "the package lacks /usr/bin/tunewell"
echo "ok"
