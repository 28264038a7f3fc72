#!/usr/bin/env bash
# The check CPack runs on each package it made: a package whose Depends lacks a Qt library
# (as CPack writes it when dpkg-shlibdeps is missing), or that dpkg-deb cannot read, fails the
# packaging and is deleted, with an earlier package of its name in the output folder, which
# would pass for the new one; another generator's package is left alone.
#   package_guard.sh CHECK_SCRIPT
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
check="$1"
needed="libqt6core6;libqt6gui6;libqt6widgets6;qt6-qpa-plugins"

# case ; what the package is ; what the check must do ; what its message must say (a regex).
# "control:DEPENDS" is a package of that Depends; the others are broken or of another kind.
cases=(
    "made by CPack;control:qt6-qpa-plugins, libc6 (>= 2.34), libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.1.2), libqt6widgets6 (>= 6.1.2);keep;Depends: qt6-qpa-plugins, libc6"
    "alternatives;control:qt6-qpa-plugins, libqt6core6 | libqt6core6t64, libqt6gui6, libqt6widgets6;keep;Depends:"
    "no dpkg-shlibdeps;control:qt6-qpa-plugins;delete;lacks libqt6core6, libqt6gui6, libqt6widgets6, so.*dpkg-dev"
    "one library missing;control:qt6-qpa-plugins, libqt6core6, libqt6gui6;delete;lacks libqt6widgets6, so.*dpkg-dev"
    "a longer name only;control:qt6-qpa-plugins, libqt6core6, libqt6gui6, libqt6widgets6-dbg;delete;lacks libqt6widgets6, so"
    "no Depends;control:;delete;lacks libqt6core6, libqt6gui6, libqt6widgets6, qt6-qpa-plugins, so"
    "cut short;truncated;delete;is no Debian package dpkg-deb can read, so it was deleted"
    "a zip named .deb;zip;delete;is no Debian package dpkg-deb can read, so it was deleted"
    "empty;empty;delete;is no Debian package dpkg-deb can read"
    "another generator's package;tgz;keep;Not a Debian package, left as it is"
)
# Each case twice: run alone, and as CPack runs it for the Debian generator, which names itself.
runs=("alone|" "by CPack's DEB generator|-DCPACK_GENERATOR=DEB")
status=0 n=0
for entry in "${cases[@]}"; do
    for run in "${runs[@]}"; do
        IFS=';' read -r name kind want said <<<"$entry"
        IFS='|' read -r how generator <<<"$run"
        name="$name, $how"
        root="$scratch/case$((++n))" depends=""
        [[ "$kind" != control:* ]] || depends=${kind#control:}
        mkdir -p "$root/DEBIAN" "$scratch/out"
        # A sound package first, which the broken kinds are then made from.
        {
            echo "Package: guard-test"
            echo "Version: 1"
            echo "Architecture: all"
            echo "Maintainer: The Tunewell project"
            [ -z "$depends" ] || echo "Depends: $depends"
            echo "Description: a package for the check"
        } >"$root/DEBIAN/control"
        deb="$root.deb"
        dpkg-deb --build "$root" "$deb" >/dev/null || fail "dpkg-deb cannot build the '$name' package"
        case "$kind" in
        truncated) truncate -s 300 "$deb" ;;
        zip) printf 'PK\003\004 not a Debian package' >"$deb" ;;
        empty) : >"$deb" ;;
        tgz)
            mv "$deb" "$scratch/x"
            deb="$root.tar.gz"
            tar -C "$root" -czf "$deb" .
            ;;
        esac
        earlier="$scratch/out/$(basename "$deb")"
        cp "$deb" "$earlier"

        got=keep before=$status
        "${CMAKE_COMMAND:-cmake}" ${generator:+"$generator"} "-DCPACK_PACKAGE_FILES=$deb" \
            "-DCPACK_PACKAGE_DIRECTORY=$scratch/out" "-DCPACK_TUNEWELL_NEEDED_DEPENDS=$needed" -P "$check" \
            >"$scratch/check.log" 2>&1 || got=delete
        if [ "$got" = delete ] && { [ -e "$deb" ] || [ -e "$earlier" ]; }; then
            echo "FAIL: $name: the check failed but left a package" >&2
            status=1
        elif [ "$got" = keep ] && ! { [ -e "$deb" ] && [ -e "$earlier" ]; }; then
            echo "FAIL: $name: the check passed but deleted a package" >&2
            status=1
        elif [ "$got" != "$want" ]; then
            echo "FAIL: $name: wanted $want, got $got" >&2
            status=1
        fi
        # CMake wraps its messages: the words are matched across lines, spaces folded.
        if ! tr -s ' \n' '  ' <"$scratch/check.log" | grep -qE -- "$said"; then
            echo "FAIL: $name: the check does not say '$said'" >&2
            status=1
        fi
        [ "$status" -eq "$before" ] || cat "$scratch/check.log" >&2
    done
done

# Run by CPack for another generator, it checks nothing, whatever the files are.
printf 'not a package' >"$scratch/other.zip"
"${CMAKE_COMMAND:-cmake}" -DCPACK_GENERATOR=ZIP "-DCPACK_PACKAGE_FILES=$scratch/other.zip" \
    "-DCPACK_TUNEWELL_NEEDED_DEPENDS=$needed" -P "$check" >"$scratch/check.log" 2>&1 ||
    { cat "$scratch/check.log" >&2; echo "FAIL: the check fails a ZIP generator's package" >&2; status=1; }
[ -e "$scratch/other.zip" ] || { echo "FAIL: the check deleted a ZIP generator's package" >&2; status=1; }

[ "$status" -eq 0 ] && echo "ok: ${#cases[@]} cases, each alone and as the DEB generator runs it, and another generator's run"
exit "$status"
