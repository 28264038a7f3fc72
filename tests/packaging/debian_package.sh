#!/usr/bin/env bash
# Makes the Debian package the way the README does (the package workflow, here in a copy of
# the source tree so that the user's build/package stays untouched) and reads it as apt, a
# user and Debian's checker would: its control data, copyright file, changelog, manual page,
# the program's package note and hardening, and lintian. Then makes it again as a builder who
# hands it out, named by DEBFULLNAME and DEBEMAIL, and checks that they are its maintainer.
#   debian_package.sh SOURCE_DIR PACKAGE_VERSION
set -Eeuo pipefail
source "$(dirname "$0")/lib.sh"
source_dir="$1"
version="$2"

mkdir "$scratch/src"
tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude=./.cache -cf - . | tar -C "$scratch/src" -xf - ||
    fail "cannot copy the source tree to $scratch/src"
# Each step's time goes to the log, so that a slow run shows where the time went.
timed() {
    local what=$1 start=${EPOCHREALTIME//[!0-9]/}
    shift
    "$@"
    echo "debian_package: $what took $(((${EPOCHREALTIME//[!0-9]/} - start) / 1000)) ms" >&2
}
# make_package [VAR=VALUE...]: the workflow with no packager named, or the one given.
make_package() {
    (cd "$scratch/src" && env -u DEBFULLNAME -u DEBEMAIL "$@" "${CMAKE_COMMAND:-cmake}" --workflow --preset package) \
        >"$scratch/workflow.log" 2>&1 || { cat "$scratch/workflow.log" >&2; fail "cmake --workflow --preset package failed"; }
    [ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$scratch/src/build/package")"
}
# Lintian as Debian's archive runs it, plus the pedantic and experimental tags. It shows the
# overrides it applies with the reason written above each, and would then count them in its
# exit status; so the status here reports lintian's own failures, and its E: and W: lines the
# package's.
run_lintian() {
    local out
    # Its ELF cache (mldbm-elf-*) would stay in the temporary folder: it goes with the scratch.
    out="$(TMPDIR="$scratch" lintian --pedantic --display-experimental --show-overrides --fail-on none "$deb" 2>&1)" ||
        { echo "$out" >&2; fail "lintian failed"; }
    echo "$out"
    if grep -E '^[EW]: ' <<<"$out"; then
        fail "lintian reports the errors or warnings above"
    fi
}
deb="$scratch/src/build/package/tunewell_${version}_$(dpkg --print-architecture).deb"

# Without help2man the package would lack its manual page: configuring it stops and says so.
# help2man is hidden in a private mount namespace, since CMake also looks outside PATH. Where
# the kernel refuses one (inside a chroot, say), that one check cannot be made and says so.
no_help2man_check() {
    if ! unshare --map-root-user --mount true 2>/dev/null; then
        echo "debian_package: no private mount namespace here, so the missing-help2man check is left out" >&2
    elif (cd "$scratch/src" && unshare --map-root-user --mount sh -c \
        'mount --bind /dev/null "$(command -v help2man)" && exec "$0" --preset package -B "$1"' \
        "${CMAKE_COMMAND:-cmake}" "$scratch/no-help2man") >"$scratch/no-help2man.log" 2>&1; then
        fail "the package configured without help2man"
    elif ! grep -q "help2man is missing" "$scratch/no-help2man.log"; then
        cat "$scratch/no-help2man.log" >&2
        fail "configuring without help2man does not say that help2man is missing"
    fi
}
timed "configuring without help2man" no_help2man_check
timed "the package build" make_package

field() { dpkg-deb -f "$deb" "$1"; }
# The package names in a relation field, without versions or alternatives' bars.
names() { field "$1" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//; /^$/d'; }
[ "$(field Package)" = tunewell ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
control="$(dpkg-deb -f "$deb")"
echo "$control"
# Nobody named as packager: the control data holds no address at all, least of all a made-up one.
if grep -E '@|\.invalid|example\.' <<<"$control"; then
    fail "the control data holds a placeholder address"
fi

depends="$(names Depends)"
for wanted in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    grep -qx "$wanted" <<<"$depends" || fail "Depends lacks $wanted"
done
grep -qx qt6-wayland <<<"$depends
$(names Recommends)" || fail "neither Depends nor Recommends names qt6-wayland"
if grep -E -- '-dev$' <<<"$depends"; then
    fail "Depends names a development package"
fi

contents="$(dpkg-deb -c "$deb")"
for path in /usr/bin/tunewell /usr/share/doc/tunewell/copyright /usr/share/doc/tunewell/changelog.Debian.gz \
    /usr/share/man/man1/tunewell.1.gz /usr/share/lintian/overrides/tunewell; do
    grep -qE " \.${path}\$" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb -x "$deb" "$scratch/root"
doc="$scratch/root/usr/share/doc/tunewell"
page="$scratch/root/usr/share/man/man1/tunewell.1.gz"

# Compressed as Debian wants: the most, and without the file's name and time, which would make
# each build's package differ.
for gz in "$doc/changelog.Debian.gz" "$page"; do
    kind="$(file -b "$gz")"
    grep -q 'max compression' <<<"$kind" && ! grep -qE 'was "|last modified' <<<"$kind" ||
        fail "${gz#"$scratch/root"} is not gzip -9n: $kind"
done
changelog_version="$(zcat "$doc/changelog.Debian.gz" | dpkg-parsechangelog -l - -S Version)"
[ "$changelog_version" = "$version" ] || fail "the changelog's latest entry is $changelog_version, the package $version"

# The manual page as man shows it: named for the command, with the program's version and
# every option its --help lists.
manual="$(MANWIDTH=200 man -l "$page" 2>"$scratch/man.err")" || { cat "$scratch/man.err" >&2; fail "man cannot show tunewell(1)"; }
[ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "man warns about tunewell(1)"; }
grep -qE '^ +tunewell - [a-z]' <<<"$manual" || fail "tunewell(1) has no NAME line 'tunewell - ...': $manual"
grep -qF "Tunewell ${version%-*}" <<<"$manual" || fail "tunewell(1) does not show the version ${version%-*}"
help="$("$scratch/root/usr/bin/tunewell" --help)"
options="$({ grep -oE '^ +(-[a-zA-Z]|--?[a-z][a-z-]*)' <<<"$help" || true; } | tr -d ' ')"
[ -n "$options" ] || fail "no options found in --help: $help"
for option in $options; do
    grep -qE -- "(^| )$option\b" <<<"$manual" || fail "tunewell(1) lacks the option $option of --help"
done

# Debian's hardening, as its own checker sees it. Control-flow protection is left out of the
# check: dpkg-buildflags of Debian 12 does not ask for it.
hardening-check --nocfprotection "$scratch/root/usr/bin/tunewell" || fail "/usr/bin/tunewell lacks Debian's hardening"
if readelf -S -W "$scratch/root/usr/bin/tunewell" | grep -E ' \.comment '; then
    fail "/usr/bin/tunewell keeps the compiler's .comment section"
fi

# Every override the package carries says why, in the comment lines above it.
awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { next } { if (!reason) { print; bad = 1 } reason = 0 }
     END { exit bad }' "$scratch/root/usr/share/lintian/overrides/tunewell" ||
    fail "a lintian override above has no reason written above it"
timed lintian run_lintian

# Machine-readable: python3-debian's parser, strict, and the stanzas the package needs.
/usr/bin/python3 - "$scratch/root/usr/share/doc/tunewell/copyright" <<'PY' || fail "the copyright file is not the DEP-5 file it should be"
import sys
from debian import copyright
with open(sys.argv[1], encoding="utf-8") as f:
    c = copyright.Copyright(f, strict=True)
problems = []
if c.header.format != "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/":
    problems.append(f"Format: {c.header.format!r}")
program = c.find_files_paragraph("tunewell.cpp")
if program is None or program.license.synopsis != "GPL-3.0-or-later":
    problems.append("no Files: * stanza under GPL-3.0-or-later")
fonts = [p for p in c.all_files_paragraphs() if p.license.synopsis == "OFL-1.1"]
if not fonts or not any("Red Hat" in (p.copyright or "") for p in fonts):
    problems.append("no stanza for the Liberation fonts under OFL-1.1 with their copyright")
texts = {p.license.synopsis: p.license.text for p in c.all_license_paragraphs()}
for p in c.all_files_paragraphs():
    name = p.license.synopsis
    if not (p.license.text or texts.get(name)):
        problems.append(f"{name} has no license text")
if "SIL OPEN FONT LICENSE Version 1.1" not in texts.get("OFL-1.1", ""):
    problems.append("the OFL-1.1 text is not the license")
for p in problems:
    print("copyright:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY

notes="$(readelf --notes "$scratch/root/usr/bin/tunewell")"
note="$(sed -n 's/^ *Packaging Metadata: //p' <<<"$notes")"
[ -n "$note" ] || { echo "$notes" >&2; fail "/usr/bin/tunewell carries no .note.package"; }
/usr/bin/python3 - "$note" "$version" <<'PY' || fail "the package note is not tunewell $version: $note"
import json, sys
note = json.loads(sys.argv[1])
sys.exit(0 if (note.get("name"), note.get("version")) == ("tunewell", sys.argv[2]) else 1)
PY

# A builder who hands the package out names themselves; the override for the missing address
# then goes, and lintian still passes.
packager="Pat Builder <pat@tunewell-test.invalid>"
timed "the package build with a packager" make_package DEBFULLNAME="Pat Builder" DEBEMAIL=pat@tunewell-test.invalid
[ "$(field Maintainer)" = "$packager" ] || fail "with DEBFULLNAME and DEBEMAIL, Maintainer: $(field Maintainer), not $packager"
overrides="$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/lintian/overrides/tunewell)"
if grep -n malformed-contact <<<"$overrides"; then
    fail "the package with a maintainer's address still overrides the missing one"
fi
timed lintian run_lintian
echo "ok: $(basename "$deb")"
