"""What the engine's Wine tests add to the shared harness: the stand-in PowerShell's folders,
shortcut files read back through lnkinfo, a profile whose desktop is its own, the calls the
stand-in records, and registry texts read exactly."""
import json
import os
import re
import unittest

from tests.harness import wine
from tests.harness.prefix import OUT, PROFILE, TEMP, UNINSTALL_KEY, PrefixTestCase

STANDIN_POWERSHELL = OUT / "tools" / "powershell" / "powershell.exe"
LNKINFO = OUT / "tools" / "lnkinfo.exe"

PROGRAMS = PROFILE + r"\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"
DESKTOP = PROFILE + r"\Desktop"
START_LINK = PROGRAMS + r"\Gloamrift.lnk"
DESKTOP_LINK = DESKTOP + r"\Gloamrift.lnk"
# Where Windows keeps PowerShell, and where tools/standins/wine/powershell-standin.sh puts the stand-in.
SYSTEM_FOLDER = r"C:\windows\system32"
POWERSHELL_HOME = SYSTEM_FOLDER + r"\WindowsPowerShell\v1.0\powershell.exe"
SHELL_FOLDERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"


class StandinTestCase(PrefixTestCase):
    """A prefix in which PowerShell is the test stand-in (tools/standins/wine/prefix.sh gives every
    prefix a desktop of its own)."""

    @classmethod
    def setUpClass(cls):
        if not (STANDIN_POWERSHELL.exists() and LNKINFO.exists()):
            raise unittest.SkipTest("the PowerShell stand-in and lnkinfo are not built")
        super().setUpClass()

    def shortcut(self, windows_path):
        """The shortcut's properties as lnkinfo reads them through the shell."""
        result = self.prefix.run(LNKINFO, windows_path)
        self.assertEqual(result.returncode, 0, f"{result.stderr.decode('utf-8', 'replace')}; the setup log: "
                                               f"{wine.log_lines(self.prefix.log_path, errors='replace')}")
        return json.loads(result.stdout.decode("utf-8"))

    def remove_shortcuts(self):
        for link in (START_LINK, DESKTOP_LINK):
            self.prefix.unix(link).unlink(missing_ok=True)

    def shortcuts_present(self):
        return tuple(self.prefix.unix(link).exists() for link in (START_LINK, DESKTOP_LINK))

    def record_powershell_calls(self):
        """Makes the stand-in record each call from now until the test ends; returns a function
        that gives the calls so far, each {"program", "folder", "arguments"}."""
        calls = TEMP + r"\powershell-calls.jsonl"
        self.prefix.unix(calls).unlink(missing_ok=True)
        self.prefix.env["GLOAMRIFT_PS_STANDIN_CALLS"] = calls
        self.addCleanup(self.prefix.env.pop, "GLOAMRIFT_PS_STANDIN_CALLS")

        def recorded():
            try:
                lines = self.prefix.unix(calls).read_text(encoding="utf-8").splitlines()
            except FileNotFoundError:
                return []
            return [json.loads(line) for line in lines]
        return recorded

    def exported_texts(self, key=UNINSTALL_KEY):
        """The key's text values exactly, from `reg export` (UTF-16), which keeps every
        character that `reg query` shows as "?"; None without the key."""
        exported = TEMP + r"\exported.reg"
        if self.prefix.run("reg", "export", key, exported, "/y").returncode != 0:
            return None
        text = self.prefix.unix(exported).read_bytes().decode("utf-16")
        self.prefix.unix(exported).unlink()
        texts = {}
        for name, value in re.findall(r'^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"\r?$', text, re.MULTILINE):
            unescape = lambda s: re.sub(r"\\(.)", r"\1", s)
            texts[unescape(name)] = unescape(value)
        return texts


def hide_every_powershell(prefix):
    """Renames each powershell.exe of the prefix, so that none can be found."""
    for directory, _, files in os.walk(prefix.root / "drive_c"):
        for name in files:
            if name.lower() == "powershell.exe":
                os.rename(os.path.join(directory, name), os.path.join(directory, name + ".hidden"))
