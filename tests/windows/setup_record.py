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

from exe_record import manifest, numbers, version_record, windows_numbers

INSTALLER, UNINSTALLER, VERSION, ICO = sys.argv[1:5]


def icon_sizes(path):
    """The widths and colour depths of an icon file's images."""
    listing = subprocess.run(["icotool", "-l", path], check=True, capture_output=True, text=True).stdout
    return sorted((int(entry["width"]), int(entry["bit-depth"]))
                  for entry in (dict(re.findall(r"--([a-z-]+)=(\d+)", line)) for line in listing.splitlines()))


class Records(unittest.TestCase):
    def test_each_file_names_the_product_version_and_maker(self):
        for path, what in ((INSTALLER, "Setup"), (UNINSTALLER, "Uninstall")):
            with self.subTest(file=os.path.basename(path)):
                fixed, language, strings = version_record(pefile.PE(path))
                self.assertEqual(language, "040904B0")
                self.assertEqual(numbers(fixed), [windows_numbers(VERSION)] * 2)
                self.assertEqual(fixed.FileType, 1, "the file type is not VFT_APP")
                for name, value in (("ProductName", "Tunewell"), ("ProductVersion", VERSION),
                                    ("FileVersion", VERSION), ("CompanyName", "The Tunewell project")):
                    self.assertEqual(strings.get(name), value, name)
                self.assertIn(f"Tunewell {VERSION} {what}", strings.get("FileDescription", ""))
                self.assertRegex(strings.get("LegalCopyright", ""), r"^Copyright \(C\) \d{4} The Tunewell project$")
        # The installer is renamed by whoever downloads it: its record names no file.
        self.assertNotIn("OriginalFilename", version_record(pefile.PE(INSTALLER))[2])
        self.assertEqual(version_record(pefile.PE(UNINSTALLER))[2].get("OriginalFilename"), "Uninstall.exe")

    def test_neither_asks_for_administrator_rights(self):
        # Each asks Windows for them itself, for an install for all users alone; a manifest
        # asking for them would prompt for a per-user install too. Wine never prompts, so only
        # the manifests show it.
        for path in (INSTALLER, UNINSTALLER):
            with self.subTest(file=os.path.basename(path)):
                text = manifest(pefile.PE(path))
                self.assertEqual(re.findall(r'<requestedExecutionLevel\s+level="([^"]*)"', text), ["asInvoker"])

    def test_each_file_shows_the_programs_icon(self):
        for path in (INSTALLER, UNINSTALLER):
            with self.subTest(file=os.path.basename(path)), tempfile.TemporaryDirectory() as scratch:
                ico = os.path.join(scratch, "icon.ico")
                subprocess.run(["wrestool", "-x", "--type=group_icon", "-o", ico, path], check=True)
                self.assertEqual(icon_sizes(ico), icon_sizes(ICO))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
