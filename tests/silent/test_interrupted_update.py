"""An update ended by a kill at a spread of moments across its whole run, as a closed window,
a crash or a power cut ends it: SIGKILL of the installer's Wine process, which Wine's server
handles as TerminateProcess (the process's handles closed, nothing of it run further). After
each kill the game and the uninstaller are each the whole old file or the whole new one, and
the game starts; the next install removes the staging files that a killed run left."""
import os
import signal
import subprocess
import time
import unittest

from tests.harness.prefix import OUT, PAYLOAD, SETUP_EXE, VERSION, wait_until
from tests.harness.setup_log import line_start
from tests.silent.old_installation import GAME, STAGING, UNINSTALLER, OldInstallationTestCase
from tests.silent.test_silent_install import game_processes

WINDOWINFO = OUT / "tools" / "windowinfo.exe"
FOLDER = r"C:\Games\Interrupted"
GAME_SIZE = PAYLOAD.stat().st_size
UNINSTALLER_SIZE = SETUP_EXE.stat().st_size
POLL = 0.002  # the moments below are watched this often


class Run:
    """One update of the old installation, started at once, watched through the files, the
    log and the processes of its prefix."""

    def __init__(self, test):
        self.prefix, self.root = test.prefix, test.root
        # Replaced files get new inodes: the staging file exists before the old file goes.
        self.inodes = {name: (self.root / name).stat().st_ino for name in (GAME, UNINSTALLER)}
        self.started = time.monotonic()
        self.process = subprocess.Popen(["wine", str(SETUP_EXE), "/S", "/D=" + FOLDER], env=self.prefix.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def size(self, name):
        try:
            return (self.root / name).stat().st_size
        except FileNotFoundError:
            return -1

    def replaced(self, name):
        try:
            return (self.root / name).stat().st_ino != self.inodes[name]
        except FileNotFoundError:
            return False

    def powershell_runs(self):
        return bool(game_processes(self.prefix, r"\powershell.exe"))

    def logged(self, prefix):
        return any(line.startswith(prefix) for line in self.prefix.log_lines())

    def kill_when(self, reached):
        """Waits until reached(self) is true, then kills the installer. Returns False when it
        ended on its own first."""
        while not reached(self):
            if self.process.poll() is not None:
                return False
            time.sleep(POLL)
        return self.kill()

    def kill_after(self, seconds):
        time.sleep(max(0.0, self.started + seconds - time.monotonic()))
        return self.kill()

    def kill(self):
        """Kills the installer. Returns False when it ended on its own first: a run that has
        just logged its end may be gone before the signal."""
        # `wine` becomes the Windows process itself; the signal ends it without warning. Popen
        # sends nothing to a process that has already ended.
        self.process.kill()
        self.process.wait(timeout=30)
        # A PowerShell it started runs on; wait for it, since it may stop the game.
        wait_until(lambda: not self.powershell_runs(), timeout=60, interval=0.05)
        return self.process.returncode == -signal.SIGKILL


# Moments keyed on what the run has done, in the order of its steps. Each is reached when
# that step has begun or the run is already past it, so a step quicker than the watch still
# gets a kill close after it.
MOMENTS = (
    ("its first log line is written", lambda r: r.logged(line_start("start", version=VERSION))),
    ("it stops the game through PowerShell", lambda r: r.powershell_runs() or r.size(STAGING[0]) >= 0),
    ("a quarter of the game is written", lambda r: r.size(STAGING[0]) >= GAME_SIZE // 4 or r.replaced(GAME)),
    ("three quarters of the game are written", lambda r: r.size(STAGING[0]) >= GAME_SIZE * 3 // 4 or r.replaced(GAME)),
    ("the whole game is written", lambda r: r.size(STAGING[0]) == GAME_SIZE or r.replaced(GAME)),
    ("the game is moved in", lambda r: r.replaced(GAME)),
    ("the uninstaller copy has begun", lambda r: r.size(STAGING[1]) >= 0 or r.replaced(UNINSTALLER)),
    ("half the uninstaller is written",
     lambda r: r.size(STAGING[1]) >= UNINSTALLER_SIZE // 2 or r.replaced(UNINSTALLER)),
    ("the whole uninstaller is written", lambda r: r.size(STAGING[1]) == UNINSTALLER_SIZE or r.replaced(UNINSTALLER)),
    ("the uninstaller is moved in", lambda r: r.replaced(UNINSTALLER)),
    ("it makes the shortcuts through PowerShell", lambda r: r.replaced(UNINSTALLER) and r.powershell_runs()),
    ("it logs its end", lambda r: r.logged(line_start("installed", version=VERSION))),
)
# Moments spread evenly over an uninterrupted update's length, between the keyed ones.
FRACTIONS = (0.2, 0.4, 0.6, 0.8)


@unittest.skipUnless(os.environ.get("DISPLAY"), "the stand-in game needs a display (run under xvfb-run)")
class InterruptedUpdateTest(OldInstallationTestCase):
    FOLDER = FOLDER
    TOOL = WINDOWINFO

    def update(self):
        self.place_old()
        return Run(self)

    def assertWholeAndStarts(self, moment):
        versions = {name: self.old.version_of(self.root, name) for name in (GAME, UNINSTALLER)}
        for name, version in versions.items():
            self.assertIn(version, ("old", "new"), f"{name} after a kill when {moment}")
        self.assertGameStarts()
        return versions

    def assertGameStarts(self):
        game = self.prefix.start(FOLDER + "\\" + GAME)
        try:
            shown = wait_until(lambda: self.windowinfo() == 0, timeout=30)
            self.assertTrue(shown, "the game shows no window")
            self.windowinfo("--close")
            game.wait(timeout=30)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()

    def windowinfo(self, *options):
        return subprocess.run(["wine", str(WINDOWINFO), "Gloamrift", *options], env=self.prefix.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60).returncode

    def test_a_kill_at_any_moment_leaves_each_file_whole(self):
        started = time.monotonic()
        # An uninterrupted update first, for its length and as the check of the check.
        run = self.update()
        self.assertEqual(run.process.wait(timeout=120), 0)
        length = time.monotonic() - run.started
        self.assertEqual(self.assertWholeAndStarts("never"), {GAME: "new", UNINSTALLER: "new"})

        seen = {}
        for name, reached in MOMENTS:
            with self.subTest(name):
                killed = self.update().kill_when(reached)
                seen[name] = (killed, self.assertWholeAndStarts(name))
        for fraction in FRACTIONS:
            name = f"{fraction:.0%} of an update's length has passed"
            with self.subTest(name):
                killed = self.update().kill_after(length * fraction)
                seen[name] = (killed, self.assertWholeAndStarts(name))
        # The kills met the run in both halves of its work: before the new game and after it.
        outcomes = {tuple(versions.values()) for killed, versions in seen.values() if killed}
        self.assertTrue({("old", "old"), ("new", "old")} <= outcomes, seen)
        print(f"\n  update {length:.2f} s; {len(seen)} kills in {time.monotonic() - started:.1f} s:",
              *(f"    {name}: {'killed' if killed else 'ended first'}, game {v[GAME]}, uninstaller {v[UNINSTALLER]}"
                for name, (killed, v) in seen.items()), sep="\n")

    def test_the_next_install_removes_the_staging_files_a_killed_run_left(self):
        self.assertTrue(self.update().kill_when(lambda r: r.size(STAGING[1]) >= UNINSTALLER_SIZE // 2))
        self.assertTrue((self.root / STAGING[1]).exists())

        # The next run, over what the killed one left, removes it before it writes the game.
        run = Run(self)
        self.assertTrue(run.kill_when(lambda r: r.size(STAGING[0]) >= 0), "the run ended before writing the game")
        self.assertFalse((self.root / STAGING[1]).exists(), "the uninstaller's staging file is still there")
        self.assertTrue((self.root / STAGING[0]).exists())

        self.prefix.clear_log()
        self.assertEqual(self.prefix.setup("/S", "/D=" + FOLDER), 0)
        self.assertEqual([n for n in STAGING if (self.root / n).exists()], [])
        self.assertEqual({n: self.old.version_of(self.root, n) for n in (GAME, UNINSTALLER)},
                         {GAME: "new", UNINSTALLER: "new"})


if __name__ == "__main__":
    unittest.main()
