"""A damaged copy of the shipped installer, run over a working installation under Wine:
it is refused before anything of the installation is replaced."""
import mmap
import re
import shutil
import tempfile
import unittest
from pathlib import Path

from tests.harness.prefix import PAYLOAD, SETUP_EXE, PrefixTestCase

FOLDER = r"C:\Games\Gloamrift"
DAMAGED = r"^The installer is damaged \((%s)\)\. Download Gloamrift Setup again; the installed game was not changed\.$"


def payload_span():
    """(offset, length) of the game inside the installer's file."""
    with open(SETUP_EXE, "rb") as setup, open(PAYLOAD, "rb") as game:
        head = game.read(1 << 16)
        with mmap.mmap(setup.fileno(), 0, access=mmap.ACCESS_READ) as image:
            offset = image.find(head)
    assert offset >= 0, "the game is not inside the installer"
    return offset, PAYLOAD.stat().st_size


def flip_one_byte(path, offset, length):
    with open(path, "r+b") as f:
        f.seek(offset + length // 2)
        byte = f.read(1)[0]
        f.seek(-1, 1)
        f.write(bytes([byte ^ 0x01]))


def cut_short(path, offset, length):
    with open(path, "r+b") as f:
        f.truncate(offset + length // 2)


class DamagedInstallerTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = Path(tempfile.mkdtemp(prefix="gloamrift-damaged-"))
        cls.span = payload_span()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        super().tearDownClass()

    def test_damaged_copies_leave_the_installation_as_it_was(self):
        # (name, damage, the installer's message). A file cut short inside the game lacks the
        # sections after it, so the system's loader refuses it: none of the installer runs.
        cases = [
            ("one byte flipped in the game", flip_one_byte, DAMAGED % re.escape("the game inside it fails its checksum")),
            ("cut short inside the game", cut_short, None),
        ]
        self.assertEqual(self.prefix.setup("/S", "/D=" + FOLDER), 0)
        root = self.prefix.unix(FOLDER)
        record = self.prefix.reg_values()
        for name, damage, message in cases:
            with self.subTest(name):
                damaged = self.work / "Gloamrift-Setup.exe"
                shutil.copyfile(SETUP_EXE, damaged)
                damage(damaged, *self.span)
                self.prefix.clear_log()
                code = self.prefix.setup("/S", "/D=" + FOLDER, program=damaged)
                lines = self.prefix.log_lines()
                if message:
                    self.assertEqual(code, 2)
                    self.assertRegex(lines[-1], message)
                else:
                    self.assertNotEqual(code, 0)
                    self.assertEqual(lines, [])
                self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
                self.assertSameFile(root / "Uninstall Gloamrift.exe", SETUP_EXE)
                self.assertFalse((root / "Gloamrift.exe.new").exists())
                self.assertEqual(self.prefix.reg_values(), record)


if __name__ == "__main__":
    unittest.main()
