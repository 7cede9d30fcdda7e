"""Shared pieces of the tests that run the shipped installer under Wine.

Each test class gets a prefix of its own, cloned (tests/harness/wine.py) from the template that
GLOAMRIFT_WINE_TEMPLATE names, or else from one that this process makes for itself, so a class
starts from a fresh registry and user profile in well under a second.
"""
import atexit
import getpass
import json
import os
import subprocess
import tempfile
import time
import unittest
from pathlib import Path, PureWindowsPath

from tests.harness import wine

REPO = Path(__file__).resolve().parents[2]
OUT = Path(os.environ.get("GLOAMRIFT_OUT_DIR", REPO / "out"))
SETUP_EXE = OUT / "Gloamrift-Setup.exe"
PAYLOAD = OUT / "payload" / "Gloamrift.exe"
USER = getpass.getuser()

PROFILE = rf"C:\users\{USER}"
TEMP = rf"{PROFILE}\Temp"
LOCAL_APP_DATA = rf"{PROFILE}\AppData\Local"
DEFAULT_DIR = rf"{LOCAL_APP_DATA}\Programs\Gloamrift"
DATA_DIR = rf"{LOCAL_APP_DATA}\com.kestrune.gloamrift"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gloamrift"
# The product version that the build set, written beside the installer.
VERSION = json.loads((OUT / "versions.json").read_text())["product"]

_template = None


def _template_prefix():
    global _template
    if _template is None:
        _template = wine.shared_template() or _own_template()
    return _template


def _own_template():
    path = Path(tempfile.mkdtemp(prefix="gloamrift-wine-template-"))
    wine.prepare(path)
    atexit.register(wine.remove, path)
    return path


class ExitCode(int):
    """A non-zero exit code of the installer, with what was seen when it ended: what Wine
    printed, the setup log and the prefix's processes. It compares as the number, and a failed
    assertEqual of a PrefixTestCase shows the details in full. A code the installer never gives
    for its arguments (1 outside an uninstall, or a signal's) is named as such: Wine ends a
    program with 1 when the program's server is killed."""

    def __new__(cls, code, expected, output, log, processes):
        value = super().__new__(cls, code)
        value.details = (("" if expected else "not an exit code of the installer for these arguments; ")
                         + f"Wine printed {output!r}; the setup log: {log}; the prefix's processes: {processes}")
        return value


class Prefix:
    """A Wine prefix of one test class, with helpers for paths, registry and log."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="gloamrift-wine-"))
        wine.clone(_template_prefix(), self.root)
        # These tests are about the silent roads and the hand-over; a run that reaches the
        # interactive road meets a web runtime that refuses to start and ends at once with
        # 101 (the interactive road has tests of its own in tests/window).
        self.env = dict(os.environ, WINEPREFIX=str(self.root), WINEDEBUG="-all",
                        GLOAMRIFT_WV2_STANDIN_FAIL="environment")
        wine.start(self.root)

    def close(self):
        wine.remove(self.root)

    # -- running programs -------------------------------------------------------------

    def run(self, program, *args, timeout=120, env=None, cwd=None):
        """Runs a Windows program and waits for it; returns the CompletedProcess. cwd is a
        Windows folder of the prefix, which Wine gives the program as its working folder."""
        return subprocess.run(["wine", str(program), *args], env=dict(self.env, **(env or {})),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                              cwd=self.unix(cwd) if cwd else None)

    def start(self, program, *args):
        """Starts a Windows program without waiting; returns the Popen."""
        return subprocess.Popen(["wine", str(program), *args], env=self.env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def setup(self, *args, program=SETUP_EXE, timeout=120, cwd=None, env=None):
        """Runs the installer (or a copy of it), in the Windows folder cwd if given, and returns
        its exit code. Its output streams go to a file, not a pipe: a game it starts, or the
        removal an uninstall leaves behind, inherits them and would keep a pipe open."""
        with tempfile.TemporaryFile() as output:
            code = subprocess.run(["wine", str(program), *args], env=dict(self.env, **(env or {})), stdout=output,
                                  stderr=output, timeout=timeout, cwd=self.unix(cwd) if cwd else None).returncode
            if code == 0:
                return code
            output.seek(0)
            expected = code > 0 and (code != 1 or "--uninstall" in args)
            return ExitCode(code, expected, output.read(), wine.log_lines(self.log_path, errors="replace"),
                            wine.processes(self.root))

    def cmd(self, command, timeout=120):
        """Runs one command line through the prefix's cmd.exe."""
        return self.run("cmd", "/c", command, timeout=timeout)

    def run_batch(self, *lines):
        """Runs the lines as a batch file through cmd.exe, which hands each command line to the
        program as it is written; returns the batch's exit code."""
        batch = self.unix(TEMP) / "run-test.cmd"
        batch.write_bytes(("\r\n".join(["@echo off", *lines, "exit /b %ERRORLEVEL%"]) + "\r\n").encode())
        return self.cmd(TEMP + r"\run-test.cmd").returncode

    def wait_for_programs(self, timeout=60):
        """Waits until every program of the prefix has ended, those that a program left running
        among them (the interpreter that deletes the uninstaller's file, the relocated copy)."""
        if not wait_until(lambda: not wine.programs(self.root), timeout=timeout):
            raise AssertionError(f"programs still running in the prefix: {wine.programs(self.root)}")

    # -- paths ------------------------------------------------------------------------

    def unix(self, windows_path):
        """The host path of a Windows path in this prefix (drive letters through dosdevices)."""
        path = PureWindowsPath(windows_path)
        drive = path.drive.lower()
        base = Path(os.path.realpath(self.root / "dosdevices" / drive))
        return base.joinpath(*path.parts[1:])

    # -- registry ---------------------------------------------------------------------

    def reg_values(self, key=UNINSTALL_KEY):
        """The values of a key as {name: (type, data)} in the order reg.exe lists them, or None."""
        return wine.reg_values(key, self.env)

    def reg_add(self, key, name, data, kind="REG_SZ"):
        # Wine's reg.exe has been seen to fail once, without a word, on a loaded machine: it is
        # asked again before the test gives up, and its exit code and output then say why.
        for _ in range(3):
            result = self.run("reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f")
            if result.returncode == 0:
                return
        raise AssertionError(f"reg add {key} /v {name} failed with exit code {result.returncode}: "
                             f"{result.stdout!r} {result.stderr!r}")

    def reg_delete_key(self, key=UNINSTALL_KEY):
        self.run("reg", "delete", key, "/f")

    # -- the setup log ----------------------------------------------------------------

    @property
    def log_path(self):
        return self.unix(TEMP) / "gloamrift-setup.log"

    def log_text(self):
        return wine.log_text(self.log_path)

    def log_lines(self):
        return wine.log_lines(self.log_path)

    def clear_log(self):
        self.log_path.unlink(missing_ok=True)


def wait_until(condition, timeout=15.0, interval=0.1):
    """Polls until condition() is true; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class PrefixTestCase(unittest.TestCase):
    """A test class with its own Wine prefix, in self.prefix (also cls.prefix)."""

    @classmethod
    def setUpClass(cls):
        if not SETUP_EXE.exists():
            raise unittest.SkipTest(f"{SETUP_EXE} is not built")
        cls.prefix = Prefix()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def assertEqual(self, first, second, msg=None):
        # unittest shortens a long repr in its message; the details go in whole as the message.
        if isinstance(first, ExitCode) and msg is None:
            msg = first.details
        super().assertEqual(first, second, msg)

    def assertSameFile(self, actual, expected):
        self.assertTrue(Path(actual).exists(), f"{actual} is missing")
        self.assertEqual(Path(actual).stat().st_size, Path(expected).stat().st_size, actual)
        with open(actual, "rb") as a, open(expected, "rb") as b:
            while True:
                x, y = a.read(1 << 20), b.read(1 << 20)
                self.assertTrue(x == y, f"{actual} differs from {expected}")
                if not x:
                    break
