"""Two builds of the same sources, in two folders of different names and one after the other,
give the same installer byte for byte. Only the installer target is built, around a small
stand-in game, to keep the check cheap."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools/release"))
import pe_compare  # noqa: E402


def source_files():
    """The files of the working tree that git knows or would add (build output left out)."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], cwd=REPO,
                            check=True, stdout=subprocess.PIPE).stdout.decode()
    return [name for name in listed.split("\0") if name and (REPO / name).exists()]


def build_installer(root, game):
    """Copies the sources to root/src, builds the installer in root/build; returns its path."""
    source, build = root / "src", root / "build"
    for name in source_files():
        (source / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(REPO / name, source / name, follow_symlinks=False)
    for command in (["cmake", "-S", str(source), "-B", str(build), "--toolchain", str(source / "cmake/mingw-w64.cmake"),
                     "-DCMAKE_BUILD_TYPE=Release", f"-DGLOAMRIFT_GAME_EXE={game}", f"-DGLOAMRIFT_OUT_DIR={build}/out"],
                    ["cmake", "--build", str(build), "--target", "gloamrift_setup", "-j2"]):
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            raise AssertionError(f"{' '.join(command)} failed:\n{result.stdout[-4000:]}")
    return build / "out/Gloamrift-Setup.exe"


class ReproducibleBuildTest(unittest.TestCase):
    def test_two_builds_in_two_folders_give_the_same_installer(self):
        with tempfile.TemporaryDirectory(prefix="gloamrift-reproducible-") as scratch:
            game = Path(scratch) / "game.exe"
            game.write_bytes(b"MZ" + bytes(range(256)) * 256)  # embedded as it is, never run
            first = build_installer(Path(scratch) / "a", game).read_bytes()
            second = build_installer(Path(scratch) / "second-build", game).read_bytes()
        differences = pe_compare.differing_parts(first, second)
        self.assertEqual(differences, [], "the two installers differ in: " + "; ".join(differences))


if __name__ == "__main__":
    unittest.main()
