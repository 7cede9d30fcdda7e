"""The PowerShell stand-in (out/tools/powershell/powershell.exe) under Wine, in a fresh prefix.

It must carry out the installer's three scripts for real (known folder, shortcut, stop the
game) and refuse, doing nothing, every other script, so that the installer's own tests can
rely on it to show that a quote in a folder name never becomes script.
"""

import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
OUT = Path(os.environ.get("GLOAMRIFT_OUT_DIR", REPO / "out"))
STANDIN = OUT / "tools" / "powershell" / "powershell.exe"
LNKINFO = OUT / "tools" / "lnkinfo.exe"
FIXED_ARGUMENTS = ["-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"]
SINGLE_QUOTES = "'\u2018\u2019\u201a\u201b"

SLEEPER_SOURCE = r"""
#include <windows.h>
#include <stdio.h>
int main(void) {
    printf("ready\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
"""

prefix = None
env = None
profile = None


def setUpModule():
    global prefix, env, profile
    for tool in (STANDIN, LNKINFO):
        if not tool.is_file():
            raise unittest.SkipTest(f"{tool} is missing: build first (make build)")
    prefix = Path(tempfile.mkdtemp(prefix="pwsh-test-", dir="/tmp"))
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    unittest.addModuleCleanup(remove_prefix)
    # A server that stays up saves a restart per run. The prefix's own background programs,
    # started by wineboot, live as long as it and must not hold on to our output pipes.
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60, **quiet)
    subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=300, **quiet)
    profile = wine("cmd", "/c", "echo %USERPROFILE%").stdout.decode().strip()


def remove_prefix():
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=60)
    shutil.rmtree(prefix, ignore_errors=True)


def wine(*arguments, timeout=120):
    return subprocess.run(["wine", *map(str, arguments)], env=env, capture_output=True, timeout=timeout)


def powershell(script):
    return wine(STANDIN, *FIXED_ARGUMENTS, script)


def unix_path(windows_path):
    drive, _, rest = windows_path.partition(":\\")
    assert drive.upper() == "C", windows_path
    return prefix / "drive_c" / rest.replace("\\", "/")


def quote(text):
    """PowerShell's rule for a single-quoted string: double every one of the five quotes."""
    return "".join(c * 2 if c in SINGLE_QUOTES else c for c in text)


def shortcut_script(lnk, target, folder, icon, description="Gloamrift"):
    return (f"$s=(New-Object -ComObject WScript.Shell).CreateShortcut('{lnk}');$s.TargetPath='{target}';"
            f"$s.WorkingDirectory='{folder}';$s.IconLocation='{icon}';$s.Description='{description}';$s.Save()")


def stop_script(exe_path, name="Gloamrift"):
    return (f"Get-Process -Name {name} -EA SilentlyContinue | Where-Object {{ $_.Path -eq '{exe_path}' }} | "
            "Stop-Process -Force")


def read_shortcut(windows_path):
    result = wine(LNKINFO, windows_path)
    if result.returncode != 0:
        raise AssertionError(result.stderr.decode("utf-8", "replace"))
    return json.loads(result.stdout.decode("utf-8"))


class KnownFolderQuery(unittest.TestCase):
    def test_prints_the_folder_and_crlf(self):
        cases = [
            ("Programs", r"\AppData\Roaming\Microsoft\Windows\Start Menu\Programs"),
            ("Desktop", r"\Desktop"),
            ("startmenu", r"\AppData\Roaming\Microsoft\Windows\Start Menu"),
            ("LocalApplicationData", r"\AppData\Local"),
            ("Personal", r"\Documents"),
        ]
        for name, below_profile in cases:
            with self.subTest(name=name):
                result = powershell(f"[Environment]::GetFolderPath('{name}')")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode("utf-8"), profile + below_profile + "\r\n")
                self.assertTrue(unix_path(profile + below_profile).is_dir())

    def test_unknown_name_is_an_error(self):
        result = powershell("[Environment]::GetFolderPath('Nowhere')")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn(b"Nowhere", result.stderr)


class ShortcutScript(unittest.TestCase):
    def test_writes_the_shortcut_that_the_script_describes(self):
        cases = [
            # (game folder, description, icon index)
            (r"C:\Games\Gloamrift", "Gloamrift", 0),
            (r"C:\Games\Bob's Gloam" "\u2019rift", "Gloamrift", 0),
            ("C:\\Games\\\u2018All\u2019 \u201afive\u201b 'quotes'", "Gloamrift", 0),
            # Double quotes and a final backslash survive the Windows command line.
            (r"C:\Games\Plain", 'It\'s "Gloamrift" \\', 3),
        ]
        for folder, description, icon_index in cases:
            with self.subTest(folder=folder):
                unix_path(folder).mkdir(parents=True, exist_ok=True)
                lnk, exe = folder + r"\Gloamrift.lnk", folder + r"\Gloamrift.exe"
                result = powershell(shortcut_script(quote(lnk), quote(exe), quote(folder),
                                                    quote(f"{exe},{icon_index}"), quote(description)))
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
                self.assertEqual(read_shortcut(lnk), {
                    "target": exe, "working_dir": folder, "icon_location": exe, "icon_index": icon_index,
                    "description": description, "arguments": "",
                })

    def test_saving_again_rewrites_the_shortcut(self):
        folder = r"C:\Games\Again"
        unix_path(folder).mkdir(parents=True, exist_ok=True)
        lnk = folder + r"\Gloamrift.lnk"
        for target in (r"C:\Old\Gloamrift.exe", r"C:\New\Gloamrift.exe"):
            result = powershell(shortcut_script(lnk, target, folder, target + ",0"))
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_shortcut(lnk)["target"], r"C:\New\Gloamrift.exe")


class RefusedScript(unittest.TestCase):
    """Whatever is not exactly one of the three scripts: exit code 1, a message, nothing done."""

    def test_refuses_and_does_nothing(self):
        trap = r"C:\trap"
        unix_path(trap).mkdir(parents=True, exist_ok=True)
        lnk, exe = trap + r"\Gloamrift.lnk", trap + r"\Gloamrift.exe"
        pwned = trap + r"\pwned.txt"
        arguments_cases = [
            ["-Command", shortcut_script(lnk, exe, trap, exe + ",0")],
            [*FIXED_ARGUMENTS, shortcut_script(lnk, exe, trap, exe + ",0"), "extra"],
            [*FIXED_ARGUMENTS[:-1], "-File", "x.ps1"],
            [],
        ]
        script_cases = [
            "Write-Output hi",
            f"New-Item -ItemType File -Path '{pwned}'",
            f"[Environment]::GetFolderPath('Desktop');New-Item -ItemType File -Path '{pwned}'",
            # A folder name that closes the quote and adds a statement, not quoted at all...
            shortcut_script(trap + r"\x');New-Item -ItemType File -Path ('" + pwned, exe, trap, exe + ",0"),
            # ... or with only the apostrophe doubled, so that U+2019 still ends the string.
            shortcut_script(trap + "\\a\u2019);New-Item -ItemType File -Path \u2019" + pwned + "\u2019;(\u2019.lnk",
                            exe, trap, exe + ",0"),
            shortcut_script(lnk, exe, trap, exe + ",0") + f";New-Item -ItemType File -Path '{pwned}'",
            shortcut_script(lnk, exe, trap + "';$s.Arguments='--evil", exe + ",0"),
            shortcut_script(trap + r"\Gloamrift.url", exe, trap, exe + ",0"),
            stop_script(exe) + f";New-Item -ItemType File -Path '{pwned}'",
        ]
        invocations = arguments_cases + [[*FIXED_ARGUMENTS, script] for script in script_cases]
        for arguments in invocations:
            with self.subTest(arguments=arguments):
                result = wine(STANDIN, *arguments)
                self.assertEqual((result.returncode, result.stdout), (1, b""))
                self.assertNotEqual(result.stderr, b"")
                self.assertEqual(list(unix_path(trap).iterdir()), [])


class StopScript(unittest.TestCase):
    """Two copies of a sleeping Gloamrift.exe from two folders; the script names one of them."""

    @classmethod
    def setUpClass(cls):
        cls.sleeper = prefix / "sleeper.exe"
        source = prefix / "sleeper.c"
        source.write_text(SLEEPER_SOURCE)
        subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-O2", "-static", "-o", cls.sleeper, source],
                       check=True, capture_output=True, timeout=120)
        cls.target = "C:\\Games\\Kit's Gloam\u2019rift\\Gloamrift.exe"
        cls.other = r"C:\Games\Other\Gloamrift.exe"
        for exe in (cls.target, cls.other):
            unix_path(exe).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(cls.sleeper, unix_path(exe))

    def start(self, exe):
        game = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(self.end, game)
        self.assertEqual(game.stdout.readline(), b"ready\r\n")
        return game

    @staticmethod
    def end(game):
        if game.poll() is None:
            game.kill()
        game.wait(timeout=60)
        game.stdout.close()

    def test_stops_only_the_copy_started_from_the_given_path(self):
        cases = [
            # (script, exit code, whether the target copy is stopped)
            (stop_script(quote(self.target)), 0, True),
            (stop_script(quote(self.target.upper()), name="gloamrift"), 0, True),
            (stop_script(r"C:\Games\Nobody\Gloamrift.exe"), 0, False),
            (stop_script(quote(self.target), name="Sleeper"), 0, False),
            # An injected condition that would match every copy is refused.
            (stop_script(quote(self.target) + "' -or $true -or $_.Path -eq '"), 1, False),
        ]
        for script, exit_code, stops_target in cases:
            with self.subTest(script=script):
                target, other = self.start(self.target), self.start(self.other)
                result = powershell(script)
                self.assertEqual(result.returncode, exit_code, result.stderr)
                if stops_target:
                    target.wait(timeout=60)
                else:
                    self.assertIsNone(target.poll())
                self.assertIsNone(other.poll())
                self.end(target)
                self.end(other)


class PrefixInstall(unittest.TestCase):
    """tools/wine/powershell-standin.sh puts the stand-in first in the installer's program search."""

    def test_installer_search_finds_the_standin(self):
        for _ in range(2):
            subprocess.run(["bash", "-c", '. tools/wine/powershell-standin.sh && install_powershell_standin "$0" "$1"',
                            prefix, OUT], cwd=REPO, check=True, capture_output=True, timeout=120)

        path = wine("cmd", "/c", "echo %PATH%").stdout.decode().strip().split(";")
        self.assertEqual(path.count(r"C:\gloamrift-test\bin"), 1, path)
        windows = [p for p in (prefix / "drive_c" / "windows").rglob("*") if p.name.lower() == "powershell.exe"]
        self.assertEqual(windows, [])

        # The installer's order: its own folder (not used here), system folder, Windows folder, PATH.
        search = [r"C:\windows\system32", r"C:\windows"] + [p for p in path if p]
        found = next(folder for folder in search if unix_path(folder + r"\powershell.exe").is_file())
        self.assertEqual(found, r"C:\gloamrift-test\bin")
        self.assertEqual(unix_path(found + r"\powershell.exe").read_bytes(), STANDIN.read_bytes())

        result = wine("cmd", "/c", "powershell.exe", *FIXED_ARGUMENTS, "[Environment]::GetFolderPath('Desktop')")
        self.assertEqual(result.stdout.decode("utf-8"), profile + "\\Desktop\r\n")


if __name__ == "__main__":
    unittest.main()
