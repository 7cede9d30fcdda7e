"""Another file put at the installer's path while it runs (a shared download folder, a
removable drive): the game installed and the uninstaller registered are still those of the
file that was started. The installer is held at its first PowerShell run (gate.py) while the
test swaps the file through Wine, as another program would."""
import shutil
import subprocess
import unittest

from tests.harness.prefix import PAYLOAD, SETUP_EXE, PrefixTestCase
from tests.silent.gate import Gate
from tests.silent.test_damaged_installer import flip_one_byte, payload_span

DOWNLOADS = r"C:\Downloads"
STARTED = DOWNLOADS + r"\Gloamrift-Setup.exe"


def signed_differently(path, offset, length):
    """The same game inside another program: bytes appended, as a signature appends them."""
    with open(path, "ab") as f:
        f.write(b"\0" * 8 + b"not the installer that was started")


class InstallerSwapTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        Gate.require()
        super().setUpClass()
        cls.gate = Gate(cls.prefix)
        cls.prefix.unix(DOWNLOADS).mkdir(parents=True)

    def run_swapped(self, folder, impostor):
        """Starts the installer from the download folder, puts `impostor` (a Windows path) at its
        path while it is held at the gate, lets it go and returns its exit code."""
        self.gate.close()
        shutil.copyfile(SETUP_EXE, self.prefix.unix(STARTED))
        setup = subprocess.Popen(["wine", STARTED, "/S", "/D=" + folder], env=self.prefix.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: setup.poll() is None and setup.kill())
        self.assertTrue(self.gate.reached(setup), "the installer never reached PowerShell")
        # The running file is renamed away and another takes its name, as another user or
        # program with write access to the folder could do.
        # (Wine's move sets no dependable exit code: what it did is checked instead.)
        self.prefix.run_batch(f'move /y "{STARTED}" "{DOWNLOADS}\\started.exe"', f'copy /y "{impostor}" "{STARTED}"')
        self.assertSameFile(self.prefix.unix(DOWNLOADS) / "started.exe", SETUP_EXE)
        self.assertSameFile(self.prefix.unix(STARTED), self.prefix.unix(impostor))
        self.gate.open()
        return setup.wait(timeout=120)

    def test_a_file_put_at_the_installers_path_is_not_what_gets_installed(self):
        span = payload_span()
        for number, (name, change) in enumerate((("another program around the same game", signed_differently),
                                                  ("another game", flip_one_byte)), 1):
            with self.subTest(name):
                impostor = DOWNLOADS + rf"\impostor-{number}.exe"
                shutil.copyfile(SETUP_EXE, self.prefix.unix(impostor))
                change(self.prefix.unix(impostor), *span)
                folder = rf"C:\Games\Swapped{number}"
                self.prefix.clear_log()
                self.assertEqual(self.run_swapped(folder, impostor), 0, self.prefix.log_lines())
                root = self.prefix.unix(folder)
                self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
                self.assertSameFile(root / "Uninstall Gloamrift.exe", SETUP_EXE)


if __name__ == "__main__":
    unittest.main()
