"""An antivirus scanner or the search indexer holding a file that an update replaces, played
by fileholder.exe, which opens the file for reading and shares read access only: a hold of a
moment is waited for, and a hold past the installer's patience leaves the old file whole."""
import re
import subprocess
import unittest

from tests.harness.prefix import OUT, PAYLOAD, SETUP_EXE, VERSION
from tests.harness.setup_log import line, line_pattern, road
from tests.silent.old_installation import GAME, STAGING, UNINSTALLER, OldInstallationTestCase

FILEHOLDER = OUT / "tools" / "fileholder.exe"
FOLDER = r"C:\Games\Held"


class ScannerHoldTest(OldInstallationTestCase):
    FOLDER = FOLDER
    TOOL = FILEHOLDER

    def setUp(self):
        self.place_old()

    def hold(self, name, *options):
        """Starts fileholder on the installed file `name` and returns it once it holds the file."""
        holder = subprocess.Popen(["wine", str(FILEHOLDER), f"{FOLDER}\\{name}", *options], env=self.prefix.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(lambda: (holder.poll() is None and holder.kill(), holder.stdout.close(), holder.stderr.close()))
        if holder.stdout.readline() != b"holding\r\n":
            self.fail(holder.stderr.read().decode(errors="replace"))
        return holder

    def assertReleased(self, holder):
        holder.stdin.close()
        # A holder still waiting for a staging file that never came fails the test here.
        self.assertEqual(holder.wait(timeout=60), 0)
        # A line, not the end of the stream: a Wine server that the holder started keeps it open.
        self.assertEqual(holder.stdout.readline(), b"released\r\n")

    def test_a_hold_of_a_moment_is_waited_for(self):
        # The holder lets go a second after the installer has written and closed the new file,
        # while the installer is trying to move it in.
        for name, staging, size in ((GAME, STAGING[0], PAYLOAD.stat().st_size),
                                    (UNINSTALLER, STAGING[1], SETUP_EXE.stat().st_size)):
            with self.subTest(name):
                self.setUp()
                holder = self.hold(name, "--after", f"{FOLDER}\\{staging}", str(size), "--for", "1000")
                self.assertEqual(self.prefix.setup("/S", "/D=" + FOLDER), 0)
                self.assertReleased(holder)
                self.assertEqual(self.prefix.log_lines()[1:], road("install", version=VERSION, folder=FOLDER))
                self.assertEqual([self.old.version_of(self.root, n) for n in (GAME, UNINSTALLER)], ["new", "new"])
                self.assertEqual([n for n in STAGING if (self.root / n).exists()], [])

    def test_a_hold_past_the_patience_leaves_the_old_file_whole(self):
        # (held file, exit code, log lines after the first, versions of game and uninstaller)
        rows = (
            (GAME, 2, [r"Couldn't place Gloamrift\.exe: .+ \(os error 5\)"], ["old", "old"]),
            (UNINSTALLER, 0, [line_pattern("uninstaller copy failed", message=r".+ \(os error 5\)"),
                              re.escape(line("installed", version=VERSION, folder=FOLDER))], ["new", "old"]),
        )
        for name, code, lines, versions in rows:
            with self.subTest(name):
                self.setUp()
                record = self.prefix.reg_values()
                holder = self.hold(name)
                self.assertEqual(self.prefix.setup("/S", "/D=" + FOLDER), code)
                self.assertReleased(holder)
                logged = self.prefix.log_lines()[1:]
                self.assertEqual(len(logged), len(lines), logged)
                for written, pattern in zip(logged, lines):
                    self.assertRegex(written, "^" + pattern + "$")
                self.assertEqual([self.old.version_of(self.root, n) for n in (GAME, UNINSTALLER)], versions)
                if code:
                    self.assertEqual(self.prefix.reg_values(), record)


if __name__ == "__main__":
    unittest.main()
