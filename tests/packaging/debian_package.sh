#!/usr/bin/env bash
# Makes the Debian package the way the README does (the package workflow, here in a copy of
# the source tree so that the user's build/package stays untouched) and reads it as apt and a
# user would: its control data, its copyright file and the program's package note.
#   debian_package.sh SOURCE_DIR VERSION
source "$(dirname "$0")/lib.sh"
source_dir="$1"
version="$2"

mkdir "$scratch/src"
tar -C "$source_dir" --exclude=./build --exclude=./.git --exclude=./.cache -cf - . | tar -C "$scratch/src" -xf - ||
    fail "cannot copy the source tree to $scratch/src"
(cd "$scratch/src" && "${CMAKE_COMMAND:-cmake}" --workflow --preset package) >"$scratch/workflow.log" 2>&1 ||
    { cat "$scratch/workflow.log" >&2; fail "cmake --workflow --preset package failed"; }
deb="$scratch/src/build/package/tunewell_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); made: $(ls "$scratch/src/build/package")"

field() { dpkg-deb -f "$deb" "$1"; }
# The package names in a relation field, without versions or alternatives' bars.
names() { field "$1" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/^ +//; s/ +$//; /^$/d'; }
[ "$(field Package)" = tunewell ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
control="$(dpkg-deb -f "$deb")"
echo "$control"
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
for path in /usr/bin/tunewell /usr/share/doc/tunewell/copyright; do
    grep -qE " \.${path}\$" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb -x "$deb" "$scratch/root"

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
        problems.append(f"{name} has no licence text")
if "SIL OPEN FONT LICENSE Version 1.1" not in texts.get("OFL-1.1", ""):
    problems.append("the OFL-1.1 text is not the licence")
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
echo "ok: $(basename "$deb")"
