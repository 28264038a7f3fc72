#!/usr/bin/env bash
# The check CPack runs on each package it made: a package whose Depends lacks a Qt library
# (as CPack writes it when dpkg-shlibdeps is missing) fails the packaging and is deleted, with
# an earlier package of its name in the output folder, which would pass for the new one.
#   package_guard.sh CHECK_SCRIPT
source "$(dirname "$0")/lib.sh"
check="$1"
needed="libqt6core6;libqt6gui6;libqt6widgets6;qt6-qpa-plugins"

# case ; Depends of the package ; what the check must do
cases=(
    "made by CPack;qt6-qpa-plugins, libc6 (>= 2.34), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.1.2), libqt6widgets6 (>= 6.1.2);keep"
    "alternatives;qt6-qpa-plugins, libqt6core6 | libqt6core6t64, libqt6gui6, libqt6widgets6;keep"
    "no dpkg-shlibdeps;qt6-qpa-plugins;delete"
    "one library missing;qt6-qpa-plugins, libqt6core6, libqt6gui6;delete"
    "a longer name only;qt6-qpa-plugins, libqt6core6, libqt6gui6, libqt6widgets6-dbg;delete"
    "no Depends;;delete"
)
status=0 n=0
for entry in "${cases[@]}"; do
    IFS=';' read -r name depends want <<<"$entry"
    root="$scratch/case$((++n))"
    mkdir -p "$root/DEBIAN"
    {
        echo "Package: guard-test"
        echo "Version: 1"
        echo "Architecture: all"
        echo "Maintainer: The Tunewell project"
        [ -z "$depends" ] || echo "Depends: $depends"
        echo "Description: a package for the check"
    } >"$root/DEBIAN/control"
    deb="$root.deb" earlier="$scratch/out/case$n.deb"
    dpkg-deb --build "$root" "$deb" >/dev/null || fail "dpkg-deb cannot build the '$name' package"
    mkdir -p "$scratch/out"
    cp "$deb" "$earlier"

    got=keep
    "${CMAKE_COMMAND:-cmake}" "-DCPACK_PACKAGE_FILES=$deb" "-DCPACK_PACKAGE_DIRECTORY=$scratch/out" \
        "-DCPACK_TUNEWELL_NEEDED_DEPENDS=$needed" -P "$check" >"$scratch/check.log" 2>&1 || got=delete
    if [ "$got" = delete ] && { [ -e "$deb" ] || [ -e "$earlier" ]; }; then
        echo "FAIL: $name: the check failed but left a package" >&2
        status=1
    elif [ "$got" = keep ] && ! [ -e "$deb" ]; then
        echo "FAIL: $name: the check passed but deleted the package" >&2
        status=1
    elif [ "$got" != "$want" ]; then
        echo "FAIL: $name: Depends '$depends': wanted $want, got $got" >&2
        cat "$scratch/check.log" >&2
        status=1
    fi
    if [ "$got" = delete ] && ! grep -q "dpkg-dev" "$scratch/check.log"; then
        echo "FAIL: $name: the failure does not say what to install" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "ok: ${#cases[@]} cases"
exit "$status"
