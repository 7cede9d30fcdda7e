"""The layers link only downward (core <- engine <- shell <- app): each layer's compile line
reaches its own folder and those below it, so an include that climbs does not compile."""
import json
import shlex
import subprocess
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
LAYERS = ["core", "engine", "shell", "app"]
# One header of each layer that compiles natively.
HEADERS = {"core": "core/arguments/args.h", "engine": "engine/record_text.h", "shell": "shell/page_origin.h", "app": "app/road.h"}


class LayerIncludeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="gloamrift-layers-")
        build = Path(cls.scratch.name) / "build"
        subprocess.run(["cmake", "-S", str(REPO), "-B", str(build), "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
                       check=True, stdout=subprocess.DEVNULL)
        commands = json.loads((build / "compile_commands.json").read_text())
        cls.lines = {}
        for layer in LAYERS:
            entry = next(c for c in commands if f"/setup/src/{layer}/" in c["file"])
            cls.lines[layer] = (shlex.split(entry["command"]), entry["file"], entry["directory"])

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def compiles(self, layer, header):
        """Whether a source of `layer` that includes `header` compiles with that layer's line."""
        arguments, source, directory = self.lines[layer]
        probe = Path(self.scratch.name) / layer / "probe.cpp"
        probe.parent.mkdir(exist_ok=True)
        probe.write_text(f'#include "{header}"\n')
        line = [probe.as_posix() if a == source else a for a in arguments]
        if "-o" in line:
            del line[line.index("-o"):line.index("-o") + 2]
        result = subprocess.run(line + ["-fsyntax-only"], cwd=directory, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        return result.returncode == 0

    def test_each_layer_sees_itself_and_the_layers_below(self):
        for i, layer in enumerate(LAYERS):
            for below in LAYERS[:i + 1]:
                with self.subTest(layer=layer, includes=below):
                    self.assertTrue(self.compiles(layer, HEADERS[below]))

    def test_an_include_that_climbs_does_not_compile(self):
        for i, layer in enumerate(LAYERS):
            for above in LAYERS[i + 1:]:
                with self.subTest(layer=layer, includes=above):
                    self.assertFalse(self.compiles(layer, HEADERS[above]))


if __name__ == "__main__":
    unittest.main()
