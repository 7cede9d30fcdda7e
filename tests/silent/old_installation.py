"""An earlier installation for the update tests: a game and an uninstaller that differ from
what the built installer places, yet are whole programs. The game is the built one with the
last byte of its filler changed (after the image, where the loader never looks, so it still
starts); the uninstaller is the built installer with bytes appended, as signing appends them."""
import hashlib
import shutil
import tempfile
import unittest
from pathlib import Path

from tests.harness.prefix import PAYLOAD, SETUP_EXE, PrefixTestCase

GAME = "Gloamrift.exe"
UNINSTALLER = "Uninstall Gloamrift.exe"
STAGING = ("Gloamrift.exe.new", "Uninstall Gloamrift.exe.new")


def digest(path):
    with open(path, "rb") as f:
        return hashlib.file_digest(f, "sha256").hexdigest()


class OldInstallation:
    """The older files, made in a temporary folder of their own; close() removes them."""

    def __init__(self):
        self.work = Path(tempfile.mkdtemp(prefix="gloamrift-old-"))
        self.game = self.work / GAME
        shutil.copyfile(PAYLOAD, self.game)
        with open(self.game, "r+b") as f:
            f.seek(-1, 2)
            last = f.read(1)[0]
            f.seek(-1, 2)
            f.write(bytes([last ^ 0xFF]))
        self.uninstaller = self.work / UNINSTALLER
        shutil.copyfile(SETUP_EXE, self.uninstaller)
        with open(self.uninstaller, "ab") as f:
            f.write(b"\0" * 8 + b"an earlier build")
        # For each name, the digests of its old and its new file.
        self.versions = {
            GAME: {digest(self.game): "old", digest(PAYLOAD): "new"},
            UNINSTALLER: {digest(self.uninstaller): "old", digest(SETUP_EXE): "new"},
        }

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def place(self, root):
        """Puts the older files into the installation folder `root` (a host path), replacing what
        is there, and removes staging files."""
        for name, source in ((GAME, self.game), (UNINSTALLER, self.uninstaller)):
            (root / name).unlink(missing_ok=True)
            shutil.copyfile(source, root / name)
        for name in STAGING:
            (root / name).unlink(missing_ok=True)

    def version_of(self, root, name):
        """"old" or "new" when the file is whole and one of the two; otherwise what it is."""
        path = root / name
        if not path.exists():
            return "missing"
        return self.versions[name].get(digest(path), f"neither old nor new ({path.stat().st_size} bytes)")


class OldInstallationTestCase(PrefixTestCase):
    """A class of update tests: the built installer has installed into FOLDER once, and each
    test puts the older files back with place_old() before it updates. TOOL is the test
    program the class needs besides the installer."""

    FOLDER = None
    TOOL = None

    @classmethod
    def setUpClass(cls):
        if not cls.TOOL.exists():
            raise unittest.SkipTest(f"{cls.TOOL} is not built")
        super().setUpClass()
        cls.old = OldInstallation()
        assert cls.prefix.setup("/S", "/D=" + cls.FOLDER) == 0
        cls.root = cls.prefix.unix(cls.FOLDER)

    @classmethod
    def tearDownClass(cls):
        cls.old.close()
        super().tearDownClass()

    def place_old(self):
        self.old.place(self.root)
        self.prefix.clear_log()
