"""What the engine's Wine tests add to the shared harness: the stand-in PowerShell's folders,
shortcut files read back through lnkinfo, and a profile whose desktop is its own."""
import json
import os
import unittest

from tests.wine.harness import OUT, PROFILE, PrefixTestCase

STANDIN_POWERSHELL = OUT / "tools" / "powershell" / "powershell.exe"
LNKINFO = OUT / "tools" / "lnkinfo.exe"

PROGRAMS = PROFILE + r"\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
DESKTOP = PROFILE + r"\Desktop"
START_LINK = PROGRAMS + r"\Gloamrift.lnk"
DESKTOP_LINK = DESKTOP + r"\Gloamrift.lnk"


class StandinTestCase(PrefixTestCase):
    """A prefix in which PowerShell is the test stand-in (tools/wine/prefix.sh gives every
    prefix a desktop of its own)."""

    @classmethod
    def setUpClass(cls):
        if not (STANDIN_POWERSHELL.exists() and LNKINFO.exists()):
            raise unittest.SkipTest("the PowerShell stand-in and lnkinfo are not built")
        super().setUpClass()

    def shortcut(self, windows_path):
        """The shortcut's properties as lnkinfo reads them through the shell."""
        result = self.prefix.run(LNKINFO, windows_path)
        self.assertEqual(result.returncode, 0, result.stderr.decode("utf-8", "replace"))
        return json.loads(result.stdout.decode("utf-8"))

    def remove_shortcuts(self):
        for link in (START_LINK, DESKTOP_LINK):
            self.prefix.unix(link).unlink(missing_ok=True)

    def shortcuts_present(self):
        return tuple(self.prefix.unix(link).exists() for link in (START_LINK, DESKTOP_LINK))


def hide_every_powershell(prefix):
    """Renames each powershell.exe of the prefix, so that none can be found."""
    for directory, _, files in os.walk(prefix.root / "drive_c"):
        for name in files:
            if name.lower() == "powershell.exe":
                os.rename(os.path.join(directory, name), os.path.join(directory, name + ".hidden"))
