"""Holds the licenses shipped beside tunewell.exe against what its link put into it: every
archive member and object the linker's map names must come from a part whose notice is in the
package's licenses folder, and each notice must speak of what it covers.

    notices.py LINK_MAP BUILD_DIR QT_PREFIX SHIPPED_DIR
"""

import os
import re
import sys
import unittest

MAP, BUILD, QT, SHIPPED = sys.argv[1:5]

# Where a part comes from, the notice shipped for it, and words that notice must hold.
PARTS = (
    ("Tunewell", os.path.realpath(BUILD), "LICENSE.txt", ["GNU GENERAL PUBLIC LICENSE"]),
    ("Qt", os.path.realpath(QT), "licenses/Qt/LGPL-3.0-only.txt", ["GNU LESSER GENERAL PUBLIC LICENSE"]),
    ("MinGW-w64", "/usr/x86_64-w64-mingw32/", "licenses/MinGW-w64.txt", ["winpthreads", "mingw-w64-crt"]),
    ("GCC's runtime", "/usr/lib/gcc/x86_64-w64-mingw32/", "licenses/GCC runtime.txt",
     ["GCC RUNTIME LIBRARY EXCEPTION"]),
)
# The libraries Qt bundles, which Qt's copyright list must name.
QT_BUNDLED = {"Harfbuzz": "harfbuzz", "Freetype": "freetype", "Libpng": "libpng", "ZLIB": "zlib", "Pcre2": "pcre2"}


def linked_files():
    """The files the link took something from: archives with a member included, and objects."""
    files = set()
    with open(MAP, encoding="utf-8", errors="replace") as link_map:
        for line in link_map:
            member = re.match(r"^(\S+\.a)\(", line)
            if member:
                files.add(member.group(1))
            loaded = re.match(r"^LOAD (\S+\.(?:o|obj|res))$", line.rstrip("\n"))
            if loaded:
                files.add(loaded.group(1))
    return {os.path.realpath(os.path.join(BUILD, name)) for name in files}


def part_of(path):
    for name, root, notice, _ in PARTS:
        if path.startswith(root.rstrip("/") + "/"):
            return name, notice
    return None, None


def read(notice):
    with open(os.path.join(SHIPPED, notice), encoding="utf-8", errors="replace") as text:
        return text.read()


class Notices(unittest.TestCase):
    def test_every_linked_part_has_its_notice_shipped(self):
        files = linked_files()
        self.assertGreater(len(files), 20, "the link map names hardly anything")
        unknown = sorted(path for path in files if part_of(path)[0] is None)
        self.assertEqual(unknown, [], "linked into tunewell.exe with no notice shipped for it")
        for name, _, notice, words in PARTS:
            with self.subTest(part=name):
                self.assertTrue(any(part_of(path)[0] == name for path in files), f"nothing of {name} is linked")
                text = read(notice)
                for word in words:
                    self.assertIn(word.lower(), text.lower(), f"{notice} does not speak of {word}")

    def test_qt_copyright_names_each_bundled_library_linked(self):
        bundled = {re.sub(r"^libQt6Bundled|\.a$", "", os.path.basename(path))
                   for path in linked_files() if "libQt6Bundled" in path}
        self.assertTrue(bundled, "no library bundled with Qt is linked")
        text = read("licenses/Qt/copyright.txt").lower()
        for library in sorted(bundled):
            with self.subTest(library=library):
                self.assertIn(library, QT_BUNDLED, f"Qt's bundled {library} is new here: name its notice")
                self.assertIn(QT_BUNDLED[library], text)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
