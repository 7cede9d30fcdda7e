"""The silent install road of the shipped installer, run for real under Wine."""
import math
import os
import re
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

from tests.harness import wine
from tests.harness.prefix import (DEFAULT_DIR, LOCAL_APP_DATA, PAYLOAD, SETUP_EXE, TEMP, UNINSTALL_KEY, VERSION,
                                PrefixTestCase, wait_until)
from tests.harness.setup_log import arguments, first_line, line, line_pattern, line_start, road
from tests.silent.engine_prefix import hide_every_powershell
from tests.silent.gate import Gate

SETUP_WINDOWS_PATH = "Z:" + str(SETUP_EXE).replace("/", "\\")


def installed_line(folder):
    return line("installed", version=VERSION, folder=folder)


def silent_install_log(folder, *args):
    """What a silent install into folder, started with these arguments, logs."""
    return road("silent install", version=VERSION, args=arguments(*args), folder=folder)


def game_processes(prefix, image=r"\Gloamrift.exe"):
    """(pid, command) of the prefix's Wine processes whose image path ends with `image`."""
    return wine.processes(prefix.root, image)


def end_processes(processes):
    for pid, _ in processes:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class SilentInstallTest(PrefixTestCase):
    def setUp(self):
        self.prefix.clear_log()
        self.prefix.reg_delete_key()  # no recorded installation to fall back to

    def assertInstalled(self, folder):
        root = self.prefix.unix(folder)
        # What the run said and left, for a failure seen only on a busy machine.
        self.assertTrue((root / "Gloamrift.exe").exists(),
                        f"{folder}\\Gloamrift.exe is missing; the folder holds "
                        f"{sorted(p.name for p in root.iterdir()) if root.is_dir() else 'nothing'}; "
                        f"the log says {self.prefix.log_lines()}")
        self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
        self.assertSameFile(root / "Uninstall Gloamrift.exe", SETUP_EXE)
        self.assertFalse((root / "Gloamrift.exe.new").exists())

    def test_default_folder_comes_from_local_app_data(self):
        self.assertEqual(self.prefix.setup("/S"), 0)
        self.assertInstalled(DEFAULT_DIR)
        self.assertEqual(self.prefix.log_lines(), silent_install_log(DEFAULT_DIR, "/S"))

    def test_local_app_data_is_taken_as_it_is_and_temp_stands_in_without_it(self):
        self.assertEqual(self.prefix.run_batch(r"set LOCALAPPDATA=C:\Elsewhere", f'"{SETUP_WINDOWS_PATH}" /S'), 0)
        self.assertInstalled(r"C:\Elsewhere\Programs\Gloamrift")
        self.prefix.reg_delete_key()
        self.assertEqual(self.prefix.run_batch("set LOCALAPPDATA=", f'"{SETUP_WINDOWS_PATH}" /S'), 0)
        self.assertInstalled(TEMP + r"\Programs\Gloamrift")
        self.assertEqual(self.prefix.log_lines()[-1], installed_line(TEMP + r"\Programs\Gloamrift"))

    def test_folder_that_cannot_be_created(self):
        cases = [
            (["/D=Q:\\nowhere\\Gloamrift", "/R"], r"Q:\nowhere\Gloamrift"),  # no drive Q: (Wine says 2, Windows 3)
            (["/D="], ""),  # present but empty: not replaced by another folder
        ]
        for args, folder in cases:
            with self.subTest(args=args):
                self.prefix.clear_log()
                self.assertEqual(self.prefix.setup("/S", *args), 2)
                lines = self.prefix.log_lines()
                self.assertEqual(len(lines), 2, lines)
                self.assertRegex(lines[1], r"^Couldn't create %s: [^\r\n]+ \(os error [23]\)$" % re.escape(folder))
        self.assertEqual(game_processes(self.prefix), [])

    def test_a_folder_past_the_windows_path_limit_is_refused_before_anything_is_made(self):
        # The longest name placed in the folder is "Uninstall Gloamrift.exe.new" (27 characters):
        # with its separator and the NUL, a folder of 231 characters fills MAX_PATH (260).
        work = r"C:\Long"
        def folder_of(length, base=work):
            parts, left = [], length - len(base)
            while left > 0:  # components short enough for the host's file system
                part = min(left - 1, 100)
                parts.append("d" * part)
                left -= part + 1
            return base + "".join("\\" + p for p in parts)
        over, at = folder_of(232), folder_of(231)
        self.assertEqual((len(over), len(at)), (232, 231))
        relative_over = over[len(work) + 1:]  # the same folder, given from the working folder
        for args, cwd, folder in ((["/D=" + over], None, over), (["/D=" + relative_over], work, over)):
            with self.subTest(args=args, cwd=cwd):
                self.prefix.clear_log()
                self.prefix.unix(work).mkdir(exist_ok=True)
                self.assertEqual(self.prefix.setup("/S", *args, cwd=cwd), 2)
                self.assertEqual(self.prefix.log_lines()[1:], [
                    f"Couldn't install to {folder}: the path is too long for Windows. {folder}\\Uninstall Gloamrift.exe.new "
                    "would have 260 characters, and Windows allows 259. Choose a shorter folder."])
                self.assertEqual(list(self.prefix.unix(work).iterdir()), [], "nothing is made")
                self.assertIsNone(self.prefix.reg_values())
        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("/S", "/D=" + at[len(work) + 1:], cwd=work), 0)
        self.assertInstalled(at)
        self.assertEqual(self.prefix.log_lines()[-1], installed_line(at))

    def test_switches_are_matched_exactly(self):
        self.assertEqual(self.prefix.setup("/s", "/r", "/update", "/d=C:\\Ignored"), 0)
        self.assertInstalled(DEFAULT_DIR)
        self.assertFalse(self.prefix.unix(r"C:\Ignored").exists())
        self.assertEqual(game_processes(self.prefix), [])

        self.prefix.clear_log()
        result = self.prefix.run(SETUP_EXE, "--SILENT")  # not a silent switch: the interactive road
        self.assertEqual(result.returncode, 101)
        self.assertTrue(result.stderr.decode().startswith("Gloamrift Setup failed to start: "), result.stderr)
        self.assertEqual(self.prefix.log_lines()[:3],
                         [first_line("--SILENT"), line("opening UI"), line("building window")])
        self.assertTrue(self.prefix.log_lines()[3].startswith(line_start("window failed")))

    def test_reinstall_replaces_the_game_and_leaves_other_files(self):
        folder = r"C:\Games\Reinstall"
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        root = self.prefix.unix(folder)
        (root / "Gloamrift.exe").write_bytes(b"MZ an older game")
        (root / "notes.txt").write_text("mine")
        (root / "saves").mkdir()
        (root / "saves" / "deck.json").write_text("{}")
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.assertInstalled(folder)
        self.assertEqual((root / "notes.txt").read_text(), "mine")
        self.assertEqual((root / "saves" / "deck.json").read_text(), "{}")

    def test_two_runs_append_to_the_log(self):
        self.prefix.log_path.write_bytes(b"an earlier line\n")
        self.assertEqual(self.prefix.setup("/S"), 0)
        self.assertEqual(self.prefix.setup("/S", "/D=C:\\Second Run"), 0)
        self.assertEqual(self.prefix.log_lines(), [
            "an earlier line",
            *silent_install_log(DEFAULT_DIR, "/S"),
            *silent_install_log(r"C:\Second Run", "/S", "/D=C:\\Second Run"),
        ])
        self.assertNotIn(b"\r", self.prefix.log_path.read_bytes())

    def test_a_log_that_cannot_be_written_changes_nothing(self):
        log = self.prefix.log_path
        log.write_bytes(b"kept\n")
        # Root writes through permission bits; an immutable file is refused even to root.
        if subprocess.run(["chattr", "+i", str(log)], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("chattr +i is not available here")
        try:
            self.assertEqual(self.prefix.setup("/S", "/D=C:\\Unlogged"), 0)
            self.assertInstalled(r"C:\Unlogged")
            self.assertEqual(log.read_bytes(), b"kept\n")
        finally:
            subprocess.run(["chattr", "-i", str(log)])

    @unittest.skipUnless(os.environ.get("DISPLAY"), "the stand-in game needs a display (run under xvfb-run)")
    def test_R_starts_the_game_after_a_successful_install(self):
        folder = r"C:\Games\Launched"
        self.assertEqual(self.prefix.setup("/S", "/R", "/D=" + folder), 0)
        self.addCleanup(lambda: end_processes(game_processes(self.prefix)))
        self.assertTrue(wait_until(lambda: game_processes(self.prefix, folder + r"\Gloamrift.exe")), "the game was not started")


class RelocationTest(PrefixTestCase):
    """An interactive uninstall hands over to a copy of itself in the temporary folder."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        assert cls.prefix.setup("/S") == 0
        cls.uninstaller = DEFAULT_DIR + r"\Uninstall Gloamrift.exe"
        cls.copy = cls.prefix.unix(TEMP) / "Gloamrift-Uninstall.exe"

    def setUp(self):
        self.prefix.clear_log()
        self.copy.unlink(missing_ok=True)

    def test_hand_over_to_the_temporary_copy(self):
        self.assertEqual(self.prefix.setup("--uninstall", program=self.uninstaller), 0)
        expected = [first_line("--uninstall"), first_line("--uninstall", "--from-temp"), line("opening UI")]
        # The copy ends where the web runtime refuses to start; wait for its last line.
        failed = line_start("window failed")
        lines = wait_until(lambda: [logged for logged in self.prefix.log_lines() if logged.startswith(failed)] and
                           self.prefix.log_lines())
        self.assertEqual(lines[:3], expected)
        self.assertSameFile(self.copy, SETUP_EXE)

    def test_from_temp_and_silent_runs_never_hand_over(self):
        result = self.prefix.run(self.uninstaller, "--uninstall", "--from-temp")
        self.assertEqual(result.returncode, 101)
        self.assertEqual(self.prefix.log_lines()[:2], [first_line("--uninstall", "--from-temp"), line("opening UI")])
        self.assertFalse(self.copy.exists())

    @unittest.skipUnless(os.environ.get("DISPLAY"), "the stand-in game needs a display (run under xvfb-run)")
    def test_locked_copy_makes_the_uninstall_stay_in_place(self):
        self.copy.write_bytes(PAYLOAD.read_bytes())
        holder = self.prefix.start(TEMP + r"\Gloamrift-Uninstall.exe")  # a running image cannot be overwritten
        try:
            # A first program of a busy prefix may take Wine well over the usual 15 s to start.
            started = wait_until(lambda: game_processes(self.prefix, r"\Gloamrift-Uninstall.exe"), timeout=90)
            self.assertTrue(started, f"the holding program did not start (its exit code: {holder.poll()})")
            result = self.prefix.run(self.uninstaller, "--uninstall")
            self.assertEqual(result.returncode, 101)  # went on in place, to the interactive road
            self.assertEqual(self.prefix.log_lines()[:2], [first_line("--uninstall"), line("opening UI")])
        finally:
            end_processes(game_processes(self.prefix, r"\Gloamrift-Uninstall.exe"))
            holder.wait()


def megabytes(size, rounding):
    """A size as the installer words it: megabytes with at most one decimal, rounded up or down."""
    tenths = rounding(size * 10 / (1 << 20))
    return str(tenths // 10) if tenths % 10 == 0 else f"{tenths // 10}.{tenths % 10}"


def no_room_message(folder, drive, needed, free):
    return (f"Couldn't install to {folder}: there isn't enough space on {drive}. Gloamrift needs "
            f"{megabytes(needed, math.ceil)} MB there and {megabytes(free, math.floor)} MB is free. "
            "Free some space or choose another folder.")


class DiskFullTest(PrefixTestCase):
    """A drive without room for the install: it says so before it stops or writes anything. A
    drive that another program fills while the install writes (filled here while the installer
    waits at its first PowerShell run, past its checks) leaves no partial file behind."""

    FOLDER = r"T:\Game"

    @classmethod
    def setUpClass(cls):
        Gate.require()
        super().setUpClass()
        cls.gate = Gate(cls.prefix)

    def drive(self, size):
        """Mounts a tmpfs of `size` bytes as drive T: for this test; returns its host path."""
        mount = Path(tempfile.mkdtemp(prefix="gloamrift-full-"))
        if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(mount)],
                          stderr=subprocess.DEVNULL).returncode != 0:
            mount.rmdir()
            self.skipTest("mounting a small tmpfs needs root")
        self.addCleanup(lambda: (subprocess.run(["umount", str(mount)]), mount.rmdir()))
        letter = self.prefix.root / "dosdevices" / "t:"
        letter.unlink(missing_ok=True)
        letter.symlink_to(mount)
        self.addCleanup(letter.unlink, missing_ok=True)
        return mount

    @staticmethod
    def free(mount):
        status = os.statvfs(mount)
        return status.f_bavail * status.f_frsize

    def install(self, mount, fill_to=None):
        """Runs a silent install into FOLDER and returns its exit code; with fill_to, another
        file takes the drive's room down to fill_to bytes once the installer is past its checks."""
        self.gate.close()
        self.prefix.clear_log()
        setup = subprocess.Popen(["wine", str(SETUP_EXE), "/S", "/D=" + self.FOLDER], env=self.prefix.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: setup.poll() is None and setup.kill())
        if self.gate.reached(setup):
            if fill_to is not None:
                with open(mount / "another program's file", "wb") as f:
                    os.posix_fallocate(f.fileno(), 0, self.free(mount) - fill_to)
            self.gate.open()
        return setup.wait(timeout=120)

    def files(self, mount):
        """name -> (inode, size) of the files in the installation folder."""
        return {p.name: (p.stat().st_ino, p.stat().st_size) for p in (mount / "Game").iterdir()}

    def test_a_drive_without_room_is_named_before_anything_is_written(self):
        game, setup = PAYLOAD.stat().st_size, SETUP_EXE.stat().st_size
        # (case, drive size, installed first, bytes the install needs)
        rows = (
            ("a fresh install on a 60 MB drive", 60 << 20, False, game + setup),
            # An update needs room for the new uninstaller once the old game has gone.
            ("an update without room for the uninstaller", game + 2 * setup - (512 << 10), True, setup),
        )
        for name, size, update, needed in rows:
            with self.subTest(name):
                mount = self.drive(size)
                if update:
                    self.assertEqual(self.install(mount), 0, self.prefix.log_lines())
                    record = self.prefix.reg_values()
                before = self.files(mount) if update else {}
                self.assertEqual(self.install(mount), 2)
                self.assertEqual(self.prefix.log_lines()[-1],
                                 no_room_message(self.FOLDER, "T:", needed, self.free(mount)))
                self.assertEqual(self.files(mount), before)
                if update:
                    self.assertEqual(self.prefix.reg_values(), record)
                self.doCleanups()

    def test_a_drive_filled_while_the_install_writes_keeps_no_partial_file(self):
        game = PAYLOAD.stat().st_size
        room = 400 << 20
        # (case, installed first, bytes left free once past the checks, exit code, log line, files changed)
        rows = (
            ("the game's write fails", False, 60 << 20, 2, r"Write failed: .+ \(os error 112\)", set()),
            ("the uninstaller's write fails", True, game + (512 << 10), 0,
             line_pattern("uninstaller copy failed", message=r".+ \(os error 112\)"), {"Gloamrift.exe"}),
        )
        for name, update, fill_to, code, pattern, changed in rows:
            with self.subTest(name):
                mount = self.drive(room)
                if update:
                    self.assertEqual(self.install(mount), 0, self.prefix.log_lines())
                before = self.files(mount) if update else {}
                self.assertEqual(self.install(mount, fill_to=fill_to), code)
                self.assertRegex(self.prefix.log_lines()[1], "^" + pattern + "$")
                after = self.files(mount)
                self.assertEqual(set(after), set(before), "a staging file was left")
                self.assertEqual({n for n in after if after[n] != before[n]}, changed)
                if changed:
                    self.assertSameFile(mount / "Game" / "Gloamrift.exe", PAYLOAD)
                self.doCleanups()


class HalfWayFailureTest(PrefixTestCase):
    """An install that fails part-way over an earlier installation leaves that installation
    as it was: the same game and uninstaller files, runnable, and the same record. PowerShell
    is hidden in this prefix, so a game that runs is one that could not be stopped."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        hide_every_powershell(cls.prefix)

    def setUp(self):
        self.prefix.reg_delete_key()
        self.prefix.clear_log()

    def test_the_previous_installation_stays_as_it_was(self):
        rows = (
            ("disk full", self.small_drive, lambda folder: None,
             r"Couldn't install to T:\\Game: there isn't enough space on T:\. .+ Free some space or choose another folder\."),
            ("a folder in the way of the new game", lambda: r"C:\Half Way\Blocked", self.folder_in_the_way,
             r"Couldn't write to C:\\Half Way\\Blocked: .+ \(os error \d+\)"),
            ("the game runs and cannot be replaced", lambda: r"C:\Half Way\Running", self.running_game,
             r"Couldn't place Gloamrift\.exe: .+ \(os error \d+\)"),
        )
        for name, make_folder, provoke, failure in rows:
            with self.subTest(name):
                folder = make_folder()
                before = self.previous_installation(folder)
                installer = provoke(folder) or SETUP_EXE  # a row may bring an installer of its own
                self.assertEqual(self.prefix.setup("/S", "/D=" + folder, program=installer), 2)
                self.assertRegex(self.prefix.log_lines()[-1], "^" + failure + "$")
                self.assertEqual(self.installation(folder), before)
                self.assertSameFile(self.prefix.unix(folder) / "Gloamrift.exe", PAYLOAD)

    def previous_installation(self, folder):
        """Installs into folder and marks the record as an earlier version's."""
        self.assertEqual(self.prefix.setup("/S", "/D=" + folder), 0)
        self.prefix.reg_add(UNINSTALL_KEY, "DisplayVersion", "0.1.4.0")
        return self.installation(folder)

    def installation(self, folder):
        """The files of an installation, as the file system knows them, and its record."""
        root = self.prefix.unix(folder)
        files = {}
        for name in ("Gloamrift.exe", "Uninstall Gloamrift.exe"):
            status = (root / name).stat()
            files[name] = (status.st_ino, status.st_size, status.st_mtime_ns)
        return files, self.prefix.reg_values()

    def small_drive(self):
        """Drive T: with room for one installation and part of a second game."""
        mount = Path(tempfile.mkdtemp(prefix="gloamrift-half-"))
        room = PAYLOAD.stat().st_size + SETUP_EXE.stat().st_size + (40 << 20)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={room}", "tmpfs", str(mount)],
                          stderr=subprocess.DEVNULL).returncode != 0:
            mount.rmdir()
            self.skipTest("mounting a small tmpfs needs root")
        self.addCleanup(lambda: (subprocess.run(["umount", str(mount)]), mount.rmdir()))
        drive = self.prefix.root / "dosdevices" / "t:"
        drive.unlink(missing_ok=True)
        drive.symlink_to(mount)
        self.addCleanup(drive.unlink)
        return r"T:\Game"

    def folder_in_the_way(self, folder):
        staging = self.prefix.unix(folder) / "Gloamrift.exe.new"
        staging.mkdir()
        (staging / "kept.txt").write_text("mine")

    def running_game(self, folder):
        if not os.environ.get("DISPLAY"):
            self.skipTest("the stand-in game needs a display (run under xvfb-run)")
        game = self.prefix.start(folder + r"\Gloamrift.exe")
        self.addCleanup(lambda: (end_processes(game_processes(self.prefix)), game.wait(timeout=30)))
        self.assertTrue(wait_until(lambda: game_processes(self.prefix, folder + r"\Gloamrift.exe")),
                        "the game did not start")


if __name__ == "__main__":
    unittest.main()
