"""Reads tunewell.exe from outside, as Explorer and the loader do: a GUI program that imports
only DLLs Windows itself has, with its version record, manifest and program icon.

    exe_record.py TUNEWELL_EXE VERSION WINE_DLLS

WINE_DLLS is the folder of Wine's own 64-bit DLLs, which stand in for those Windows ships.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import pefile

# Set from the command line when run as a script.
EXE = VERSION = WINE_DLLS = IMAGE = None


def pe():
    return IMAGE


def version_record(image):
    """The fixed part of a file's version record, its one string table's language and its
    strings, as Explorer's Details tab reads them."""
    tables = [table for info in image.FileInfo[0] if hasattr(info, "StringTable") for table in info.StringTable]
    if len(tables) != 1:
        raise AssertionError(f"{len(tables)} string tables in the version record, not 1")
    strings = {k.decode(): v.decode() for k, v in tables[0].entries.items()}
    return image.VS_FIXEDFILEINFO[0], tables[0].LangID.decode().upper(), strings


def numbers(fixed):
    """The file and product versions of the fixed part, four numbers each."""
    return [(ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
            for ms, ls in ((fixed.FileVersionMS, fixed.FileVersionLS), (fixed.ProductVersionMS, fixed.ProductVersionLS))]


def windows_numbers(version):
    """2.04.0002 as Windows writes it: 2.4.0.2, the build number last."""
    major, minor, build = (int(part) for part in version.split("."))
    return (major, minor, 0, build)


class Executable(unittest.TestCase):
    def test_gui_program(self):
        self.assertEqual(pe().OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    def test_imports_only_windows_dlls(self):
        names = [entry.dll.decode().lower() for entry in pe().DIRECTORY_ENTRY_IMPORT]
        self.assertIn("kernel32.dll", names)
        system = {name.lower() for name in os.listdir(WINE_DLLS)}
        # API sets are names Windows resolves to its own DLLs through its schema.
        foreign = [name for name in names
                   if (name not in system and not re.match(r"(api|ext)-ms-win-", name)) or re.match(r"(lib|qt6)", name)]
        self.assertEqual(foreign, [], "imports that Windows does not ship")


class VersionRecord(unittest.TestCase):
    def setUp(self):
        self.fixed, self.language, self.strings = version_record(pe())

    def test_numbers_without_the_texts_leading_zeros(self):
        self.assertEqual(numbers(self.fixed), [windows_numbers(VERSION)] * 2)

    def test_us_english_unicode_strings(self):
        self.assertEqual(self.language, "040904B0")

    def test_a_program_for_windows_nt(self):
        # Explorer and installers read the file type: a library's (VFT_DLL, 2) is not a program.
        self.assertEqual(self.fixed.FileType, 1, "the file type is not VFT_APP")
        self.assertEqual(self.fixed.FileOS, 0x40004, "the file's system is not VOS_NT_WINDOWS32")
        self.assertEqual(self.fixed.FileFlags & self.fixed.FileFlagsMask, 0, "flagged as a debug, patched or pre-release build")

    def test_strings_explorer_shows(self):
        for name, value in (("ProductName", "Tunewell"), ("FileVersion", VERSION), ("ProductVersion", VERSION),
                            ("OriginalFilename", "tunewell.exe")):
            self.assertEqual(self.strings.get(name), value, name)
        for name in ("CompanyName", "FileDescription", "LegalCopyright"):
            self.assertTrue(self.strings.get(name, "").strip(), f"{name} is empty")
        self.assertIn("Tunewell", self.strings["LegalCopyright"])


def manifest(image):
    """The process manifest's text (resource 1 of type RT_MANIFEST)."""
    manifests = [entry for entry in image.DIRECTORY_ENTRY_RESOURCE.entries
                 if entry.id == pefile.RESOURCE_TYPE["RT_MANIFEST"]]
    if len(manifests) != 1:
        raise AssertionError(f"{len(manifests)} manifest resources, not 1")
    leaf = manifests[0].directory.entries[0]
    if leaf.id != 1:
        raise AssertionError(f"the manifest has id {leaf.id}, not the process manifest's 1")
    data = leaf.directory.entries[0].data.struct
    return image.get_data(data.OffsetToData, data.Size).decode("utf-8")


class Manifest(unittest.TestCase):
    def test_runs_with_the_users_rights(self):
        # Anything but asInvoker makes Windows ask for administrator rights at every start (or
        # start it with them, from an elevated installer). Wine runs everything as an
        # administrator and asks nothing, so only the text shows it.
        levels = re.findall(r'<requestedExecutionLevel\s+level="([^"]*)"', manifest(pe()))
        self.assertEqual(levels, ["asInvoker"])
        self.assertRegex(manifest(pe()), r'uiAccess="false"')

    def test_dpi_common_controls_and_windows_10(self):
        text = manifest(pe())
        self.assertIn("<dpiAwareness", text)
        self.assertIn("PerMonitorV2", text)
        self.assertRegex(text, r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"')
        self.assertIn("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", text)  # Windows 10 and 11


class Icon(unittest.TestCase):
    def test_program_icon_sizes(self):
        with tempfile.TemporaryDirectory() as scratch:
            ico = os.path.join(scratch, "icon.ico")
            # The first group icon is the one Explorer shows for the program.
            subprocess.run(["wrestool", "-x", "--type=group_icon", "--name=1", "-o", ico, EXE], check=True)
            listing = subprocess.run(["icotool", "-l", ico], check=True, capture_output=True, text=True).stdout
        entries = [dict(re.findall(r"--([a-z-]+)=(\d+)", line)) for line in listing.splitlines()]
        sizes = sorted(int(entry["width"]) for entry in entries)
        # Every size Explorer, the taskbar and the Start menu show at 100 to 250 %.
        self.assertEqual(sizes, [16, 20, 24, 32, 40, 48, 64, 256])
        for entry in entries:
            self.assertEqual(entry["width"], entry["height"])
            # 16 and 32 are pixel art drawn in the 16 VGA colours, crisp at every depth; the
            # sizes between are drawn from the drawing, in true colour with alpha.
            if entry["width"] in ("16", "32"):
                self.assertEqual((entry["bit-depth"], entry.get("palette-size")), ("4", "16"),
                                 f"the {entry['width']} px image is not the pixel art")
            else:
                self.assertIn(entry["bit-depth"], ("8", "32"), f"the {entry['width']} px image is not true colour")


if __name__ == "__main__":
    EXE, VERSION, WINE_DLLS = sys.argv[1:4]
    IMAGE = pefile.PE(EXE)
    unittest.main(argv=sys.argv[:1], verbosity=2)
