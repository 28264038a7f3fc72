"""Reads the installer and the uninstaller it wrote from outside, as Explorer does: the
version record of each, and Tunewell's icon on both.

    setup_record.py INSTALLER UNINSTALLER VERSION ICO
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import pefile

from exe_record import numbers, version_record, windows_numbers

INSTALLER, UNINSTALLER, VERSION, ICO = sys.argv[1:5]


def icon_sizes(path):
    """The widths and colour depths of an icon file's images."""
    listing = subprocess.run(["icotool", "-l", path], check=True, capture_output=True, text=True).stdout
    return sorted((int(entry["width"]), int(entry["bit-depth"]))
                  for entry in (dict(re.findall(r"--([a-z-]+)=(\d+)", line)) for line in listing.splitlines()))


class Records(unittest.TestCase):
    def test_each_file_names_the_product_version_and_maker(self):
        for path in (INSTALLER, UNINSTALLER):
            with self.subTest(file=os.path.basename(path)):
                fixed, language, strings = version_record(pefile.PE(path))
                self.assertEqual(language, "040904B0")
                self.assertEqual(numbers(fixed), [windows_numbers(VERSION)] * 2)
                for name, value in (("ProductName", "Tunewell"), ("ProductVersion", VERSION),
                                    ("FileVersion", VERSION), ("CompanyName", "The Tunewell project")):
                    self.assertEqual(strings.get(name), value, name)
                self.assertIn(f"Tunewell {VERSION} Setup", strings.get("FileDescription", ""))
                self.assertRegex(strings.get("LegalCopyright", ""), r"^Copyright \(C\) \d{4} The Tunewell project$")
                # One record for both files: no file name of one of them.
                self.assertNotIn("OriginalFilename", strings)

    def test_each_file_shows_the_programs_icon(self):
        for path in (INSTALLER, UNINSTALLER):
            with self.subTest(file=os.path.basename(path)), tempfile.TemporaryDirectory() as scratch:
                ico = os.path.join(scratch, "icon.ico")
                subprocess.run(["wrestool", "-x", "--type=group_icon", "-o", ico, path], check=True)
                self.assertEqual(icon_sizes(ico), icon_sizes(ICO))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
