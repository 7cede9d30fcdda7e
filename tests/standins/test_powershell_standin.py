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
import time
import unittest
from pathlib import Path

from tests.harness import wine as wine_prefixes

REPO = Path(__file__).resolve().parents[2]
OUT = Path(os.environ.get("GLOAMRIFT_OUT_DIR", REPO / "out"))
STANDIN = OUT / "tools" / "powershell" / "powershell.exe"
LNKINFO = OUT / "tools" / "lnkinfo.exe"
FIXED_ARGUMENTS = ["-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"]
UTF8_OUTPUT = "[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);"
POWERSHELL_HOME = r"C:\windows\system32\WindowsPowerShell\v1.0\powershell.exe"
SHELL_FOLDERS_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
SINGLE_QUOTES = "'\u2018\u2019\u201a\u201b"

SLEEPER_SOURCE = r"""
#include <windows.h>
#include <stdio.h>
int wmain(void) {
    printf("ready\n");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
"""

# Prints the full image path of every process the Wine server lists, one per line, in UTF-8.
LISTER_SOURCE = r"""
#include <windows.h>
#include <tlhelp32.h>
#include <stdio.h>
int wmain(void) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32W entry = {sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        static wchar_t path[32768];
        static char text[4 * 32768];
        DWORD size = 32768;
        if (process && QueryFullProcessImageNameW(process, 0, path, &size) &&
            WideCharToMultiByte(CP_UTF8, 0, path, -1, text, sizeof text, NULL, NULL))
            printf("%s\n", text);
        if (process) CloseHandle(process);
    }
    CloseHandle(snapshot);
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
    # winemenubuilder off: it would mirror the shortcuts made here into the host's home.
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    unittest.addModuleCleanup(remove_prefix)
    # A server that stays up saves a restart per run. The prefix's own background programs,
    # started by wineboot, live as long as it and must not hold on to our output pipes.
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=60, **quiet)
    subprocess.run(["wineboot", "-i"], env=env, check=True, timeout=300, **quiet)
    profile = wine("cmd", "/c", "echo %USERPROFILE%").stdout.decode().strip()


def remove_prefix():
    wine_prefixes.remove(prefix)


def wine(*arguments, timeout=120, extra_env=None, cwd=None):
    return subprocess.run(["wine", *map(str, arguments)], env=dict(env, **(extra_env or {})), capture_output=True,
                          timeout=timeout, cwd=cwd)


def wait_until(condition, timeout=30.0):
    """Polls until condition() is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while not (value := condition()) and time.monotonic() < deadline:
        time.sleep(0.1)
    return value


def powershell(script, extra_env=None, cwd=None):
    return wine(STANDIN, *FIXED_ARGUMENTS, script, extra_env=extra_env, cwd=cwd)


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

    def test_writes_in_the_console_code_page_unless_the_script_set_utf8(self):
        cases = [
            # (desktop folder name, code page, UTF-8 set, Python's name of the encoding written)
            ("\u00c1rea de Trabalho J\u00fcrgen", "850", False, "cp850"),
            ("\u0420\u0430\u0431\u043e\u0447\u0438\u0439 \u0441\u0442\u043e\u043b", "866", False, "cp866"),
            ("\u0420\u0430\u0431\u043e\u0447\u0438\u0439 \u0441\u0442\u043e\u043b", "850", True, "utf-8"),
            ("\u30c7\u30b9\u30af\u30c8\u30c3\u30d7 \u00c1rea", "866", True, "utf-8"),
        ]
        self.addCleanup(wine, "reg", "delete", SHELL_FOLDERS_KEY, "/v", "Desktop", "/f")
        for name, code_page, utf8, encoding in cases:
            with self.subTest(name=name, code_page=code_page, utf8=utf8):
                desktop = profile + "\\" + name
                unix_path(desktop).mkdir(parents=True, exist_ok=True)
                self.assertEqual(wine("reg", "add", SHELL_FOLDERS_KEY, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d",
                                      desktop, "/f").returncode, 0)
                script = (UTF8_OUTPUT if utf8 else "") + "[Environment]::GetFolderPath('Desktop')"
                result = powershell(script, extra_env={"GLOAMRIFT_PS_STANDIN_CODEPAGE": code_page})
                self.assertEqual((result.returncode, result.stdout), (0, (desktop + "\r\n").encode(encoding)),
                                 result.stderr)

    def test_characters_outside_the_code_page_are_lost(self):
        desktop = profile + "\\\u30c7\u30b9\u30af\u30c8\u30c3\u30d7"
        unix_path(desktop).mkdir(parents=True, exist_ok=True)
        self.addCleanup(wine, "reg", "delete", SHELL_FOLDERS_KEY, "/v", "Desktop", "/f")
        wine("reg", "add", SHELL_FOLDERS_KEY, "/v", "Desktop", "/t", "REG_EXPAND_SZ", "/d", desktop, "/f")
        result = powershell("[Environment]::GetFolderPath('Desktop')",
                            extra_env={"GLOAMRIFT_PS_STANDIN_CODEPAGE": "850"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, (profile + "\\??????\r\n").encode("cp850"))

    def test_unknown_name_is_an_error(self):
        result = powershell("[Environment]::GetFolderPath('Nowhere')")
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn(b"Nowhere", result.stderr)


class CallRecord(unittest.TestCase):
    def test_records_program_folder_and_arguments_of_every_call(self):
        record = prefix / "drive_c" / "calls.jsonl"
        folder = prefix / "drive_c" / "Work Folder"
        folder.mkdir(exist_ok=True)
        calls = [[*FIXED_ARGUMENTS, UTF8_OUTPUT + "[Environment]::GetFolderPath('Programs')"],
                 ["-Command", "Write-Output \u00e9"]]
        for arguments in calls:
            wine(STANDIN, *arguments, extra_env={"GLOAMRIFT_PS_STANDIN_CALLS": r"C:\calls.jsonl"}, cwd=folder)
        recorded = [json.loads(line) for line in record.read_text(encoding="utf-8").splitlines()]
        program = "Z:" + str(STANDIN).replace("/", "\\")
        self.assertEqual([(call["program"].lower(), call["folder"].rstrip("\\"), call["arguments"]) for call in recorded],
                         [(program.lower(), r"C:\Work Folder", arguments) for arguments in calls])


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
    """Two copies of a sleeping Gloamrift.exe from two folders; the script names one of them.

    Every case starts both copies afresh, and ends them before the next case starts: its own
    end, and Wine's. A copy that has exited for Linux may still be listed by the Wine server
    for a moment, and starting the same image again then is not what the case is about; so
    each case waits until Wine lists neither copy any more."""

    @classmethod
    def setUpClass(cls):
        cls.sleeper, cls.lister = prefix / "sleeper.exe", prefix / "lister.exe"
        for program, text in ((cls.sleeper, SLEEPER_SOURCE), (cls.lister, LISTER_SOURCE)):
            source = program.with_suffix(".c")
            source.write_text(text)
            subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-O2", "-static", "-municode", "-o", program, source],
                           check=True, capture_output=True, timeout=120)
        cls.target = "C:\\Games\\Kit's Gloam\u2019rift\\Gloamrift.exe"
        cls.other = r"C:\Games\Other\Gloamrift.exe"
        for exe in (cls.target, cls.other):
            unix_path(exe).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(cls.sleeper, unix_path(exe))

    def start(self, exe, started):
        """Starts a copy, adds it to `started` and returns once it runs."""
        errors = tempfile.TemporaryFile()
        game = subprocess.Popen(["wine", exe], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=errors)
        game.errors = errors
        started.append(game)
        line = game.stdout.readline()
        if line != b"ready\r\n":
            game.wait(timeout=60)
            errors.seek(0)
            self.fail(f"{exe} did not start: {line!r}, exit code {game.returncode}, {errors.read()!r}")
        return game

    @staticmethod
    def end(game):
        if game.poll() is None:
            game.kill()
        game.wait(timeout=60)
        game.stdout.close()
        game.errors.close()

    def listed_by_wine(self):
        """The image paths of the processes that the Wine server lists, in lower case."""
        result = wine(self.lister)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.decode("utf-8").lower().splitlines()

    def end_case(self, started):
        for game in started:
            self.end(game)
        ours = {self.target.lower(), self.other.lower()}
        self.assertTrue(wait_until(lambda: not ours.intersection(self.listed_by_wine())),
                        "Wine still lists a copy of the game")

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
                started = []
                try:
                    target, other = self.start(self.target, started), self.start(self.other, started)
                    result = powershell(script)
                    self.assertEqual(result.returncode, exit_code, result.stderr)
                    if stops_target:
                        target.wait(timeout=60)
                    else:
                        self.assertIsNone(target.poll())
                    self.assertIsNone(other.poll())
                finally:
                    self.end_case(started)


class PrefixInstall(unittest.TestCase):
    """tools/standins/wine/powershell-standin.sh puts the stand-in where the installer looks first:
    PowerShell's fixed home below the system folder, in place of Wine's stub."""

    def test_the_standin_takes_powershells_fixed_home(self):
        for _ in range(2):
            subprocess.run(["bash", "-c", '. tools/standins/wine/powershell-standin.sh && install_powershell_standin "$0" "$1"',
                            prefix, OUT], cwd=REPO, check=True, capture_output=True, timeout=120)

        home = unix_path(POWERSHELL_HOME)
        windows = [p for p in (prefix / "drive_c" / "windows").rglob("*") if p.name.lower() == "powershell.exe"]
        self.assertEqual(windows, [home])
        self.assertEqual(home.read_bytes(), STANDIN.read_bytes())
        stub = home.with_name("powershell.exe.wine-stub")
        self.assertTrue(stub.is_file())
        self.assertNotEqual(stub.read_bytes(), STANDIN.read_bytes())

        result = wine(POWERSHELL_HOME, *FIXED_ARGUMENTS, "[Environment]::GetFolderPath('Desktop')")
        self.assertEqual(result.stdout.decode("utf-8"), profile + "\\Desktop\r\n")


if __name__ == "__main__":
    unittest.main()
