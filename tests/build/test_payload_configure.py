"""Configuring the build with a game of one's own (GLOAMRIFT_GAME_EXE)."""
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def configure(game):
    """Configures a scratch build; returns (exit code, output with its line wrapping undone)."""
    with tempfile.TemporaryDirectory(prefix="gloamrift-configure-") as build:
        result = subprocess.run(["cmake", "-S", str(REPO), "-B", build, "--toolchain", str(REPO / "cmake/mingw-w64.cmake"),
                                 f"-DGLOAMRIFT_GAME_EXE={game}", f"-DGLOAMRIFT_OUT_DIR={build}/out"],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.returncode, " ".join(result.stdout.split())


class PayloadConfigureTest(unittest.TestCase):
    def test_a_file_that_is_not_an_executable_is_refused(self):
        with tempfile.NamedTemporaryFile(suffix=".exe") as game:
            game.write(b"PK\x03\x04 not a program")
            game.flush()
            code, output = configure(game.name)
        self.assertNotEqual(code, 0)
        self.assertIn('is not a Windows executable (it does not begin with "MZ")', output)

    def test_size_figures_follow_the_game(self):
        with tempfile.NamedTemporaryFile(suffix=".exe") as game:
            game.write(b"MZ" + bytes(3 * 1048576 + 52429 - 2))  # 3.05 MiB: shown as 3.1 (rounded half up)
            game.flush()
            code, output = configure(game.name)
        self.assertEqual(code, 0, output)
        self.assertIn("Payload: 3198157 bytes, shown as 3.1 MB, estimated 23123 KiB", output)

    def test_a_missing_file_is_refused(self):
        code, output = configure("/nonexistent/Gloamrift.exe")
        self.assertNotEqual(code, 0)
        self.assertIn("no such file", output)


if __name__ == "__main__":
    unittest.main()
