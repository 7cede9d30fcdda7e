"""A DLL planted beside the installer (in Downloads), beside the placed uninstaller, or in the
temporary folder where the uninstaller's copy runs, is never loaded.

Wine takes its own copy of a system DLL whatever lies beside a program; set native-first
(WINEDLLOVERRIDES name=n,b) it searches as Windows does. The names planted are measured: every
DLL that the installer's processes load (WINEDEBUG=+loaddll) during a silent install, an
interactive start with the stand-in runtime and an uninstall from the temporary folder, and every
name in its import table, less the KnownDLLs (Windows never searches for those) and less what
Wine's own copies of the installer's KnownDLLs load for themselves (measured the same way on
known_dlls_probe.exe, a program that imports those KnownDLLs and does nothing). Each name then
gets tools/probes/dll_marker's DLL, which writes "<its path>.loaded" when it is loaded, in each of the
three folders; the same runs follow, and no marker may appear.

The DLLs that Wine's own system DLLs import are a second case: Wine's user32.dll imports
version.dll and its shlwapi.dll imports shcore.dll (on Windows shcore is a KnownDLL and user32
does not import version). What keeps such imports in System32 on Windows is the image's load
configuration (DependentLoadFlags, tests/build/test_hardening.py). Whether Wine honours it is
measured on known_dlls_probe.exe, which carries the installer's load configuration: where Wine
takes the planted copies for the probe too, it cannot show the installer's setting, and the test
says so instead of passing.
"""
import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path, PureWindowsPath

from tests.build.pe_image import KNOWN_DLLS, LOAD_LIBRARY_SEARCH_SYSTEM32, PeImage
from tests.harness.prefix import DEFAULT_DIR, OUT, PROFILE, SETUP_EXE, TEMP, PrefixTestCase

MARKER_DLL = OUT / "tools" / "dll_marker.dll"
PROBE = OUT / "tools" / "known_dlls_probe.exe"
DOWNLOADS = rf"{PROFILE}\Downloads"
DOWNLOADED_SETUP = rf"{DOWNLOADS}\Gloamrift-Setup.exe"
UNINSTALLER = rf"{DEFAULT_DIR}\Uninstall Gloamrift.exe"
RELOCATED = "gloamrift-uninstall.exe"
OUR_PROGRAMS = {"gloamrift-setup.exe", "uninstall gloamrift.exe", RELOCATED}
PLANTED_FOLDERS = (DOWNLOADS, DEFAULT_DIR, TEMP)
# Imported by Wine's user32.dll and shlwapi.dll, not by the installer itself.
SYSTEM_DLL_IMPORTS = ("version.dll", "shcore.dll")
IMPORTS_FOLDER = rf"{DOWNLOADS}\system-dll-imports"

# "0020:0024:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\dwmapi.dll" at ...: builtin"
LOADED = re.compile(r'^([0-9a-f]+):[0-9a-f]+:trace:loaddll:\w+ Loaded L"(.*?)" at ', re.MULTILINE)


def loads_by_process(trace):
    """{process id: [file names of the modules it loaded, main module first]}."""
    loads = {}
    for process, path in LOADED.findall(trace):
        loads.setdefault(process, []).append(PureWindowsPath(path.replace("\\\\", "\\")).name.lower())
    return loads


class PlantedDllTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for tool in (MARKER_DLL, PROBE):
            if not tool.exists():
                raise AssertionError(f"{tool} is not built")
        shutil.copyfile(SETUP_EXE, cls.prefix.unix(DOWNLOADED_SETUP))
        cls.scratch = Path(tempfile.mkdtemp(prefix="gloamrift-planting-"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)
        super().tearDownClass()

    def traced_run(self, program, *args, overrides=()):
        """Runs a program with +loaddll, waits until every program of the prefix has ended (the
        uninstaller's relocated copy outlives its starter), and returns the trace."""
        trace = self.scratch / "trace.txt"
        env = dict(self.prefix.env, WINEDEBUG="+pid,+loaddll",
                   WINEDLLOVERRIDES=";".join(["mscoree,mshtml=", *([",".join(overrides) + "=n,b"] if overrides else [])]))
        with open(trace, "wb") as stderr:
            subprocess.run(["wine", str(program), *args], env=env, stdout=subprocess.DEVNULL, stderr=stderr,
                           timeout=180)
            self.prefix.wait_for_programs(timeout=180)
        return trace.read_text("utf-8", "replace")

    def installer_runs(self, overrides=()):
        """The three roads, from the folders a player starts them in; returns what the installer's
        processes loaded, by program."""
        traces = [
            self.traced_run(self.prefix.unix(DOWNLOADED_SETUP), "/S", overrides=overrides),
            # The stand-in runtime is loaded, and refuses the environment: the window was made.
            self.traced_run(self.prefix.unix(DOWNLOADED_SETUP), overrides=overrides),
            self.traced_run(self.prefix.unix(UNINSTALLER), "--uninstall", overrides=overrides),
        ]
        loaded = {}
        for trace in traces:
            for modules in loads_by_process(trace).values():
                if modules[0] in OUR_PROGRAMS:
                    loaded.setdefault(modules[0], set()).update(modules[1:])
        self.assertEqual(set(loaded), OUR_PROGRAMS,
                         "a road did not run; the programs of each run: " +
                         "; ".join(", ".join(modules[0] for modules in loads_by_process(trace).values()) for trace in traces) +
                         f"; the log says {self.prefix.log_lines()}")
        return loaded

    def planted_names(self):
        loaded = self.installer_runs()
        probe_imports = {name.lower() for name in PeImage(PROBE.read_bytes()).imports()}
        installer_imports = {name.lower() for name in PeImage(SETUP_EXE.read_bytes()).imports()}
        # Else the probe no longer shows all that the installer's imports load for themselves.
        self.assertLessEqual(installer_imports & KNOWN_DLLS, probe_imports, "known_dlls_probe.exe is stale")
        probe_loads = set().union(*(modules[1:] for modules in loads_by_process(self.traced_run(PROBE)).values()
                                    if modules[0] == PROBE.name))
        self.assertIn("kernel32.dll", probe_loads)
        measured = set().union(*loaded.values()) | installer_imports
        return sorted(name for name in measured - KNOWN_DLLS - probe_loads if name.endswith(".dll"))

    def test_no_planted_dll_is_loaded(self):
        names = self.planted_names()
        # dwmapi.dll is one whatever the build: the window's shadow needs it.
        self.assertIn("dwmapi.dll", names)
        for folder in PLANTED_FOLDERS:
            for name in names:
                shutil.copyfile(MARKER_DLL, self.prefix.unix(folder) / name)
        self.installer_runs(overrides=[name[:-len(".dll")] for name in names])
        markers = sorted(f"{marker.name} (loaded by {marker.read_bytes().decode('utf-16-le', 'replace')})"
                         for folder in PLANTED_FOLDERS for marker in self.prefix.unix(folder).glob("*.loaded"))
        self.assertEqual(markers, [], f"planted DLLs were loaded; planted: {', '.join(names)}")

    def markers_beside(self, program, *args):
        """Runs `program`, lying in IMPORTS_FOLDER beside the planted SYSTEM_DLL_IMPORTS, with those
        names native-first; returns the names whose DllMain ran."""
        folder = self.prefix.unix(IMPORTS_FOLDER)
        for marker in folder.glob("*.loaded"):
            marker.unlink()
        overrides = ",".join(name[:-len(".dll")] for name in SYSTEM_DLL_IMPORTS)
        env = dict(self.prefix.env, WINEDLLOVERRIDES=f"mscoree,mshtml=;{overrides}=n,b")
        # The planted copies export nothing, so the program may fail once they are loaded.
        subprocess.run(["wine", str(folder / program.name), *args], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=180)
        self.prefix.wait_for_programs(timeout=180)
        return sorted(marker.name[:-len(".loaded")] for marker in folder.glob("*.loaded"))

    def test_dlls_that_system_dlls_import_are_not_taken_from_beside_the_installer(self):
        self.assertEqual(PeImage(PROBE.read_bytes()).dependent_load_flags(), LOAD_LIBRARY_SEARCH_SYSTEM32,
                         "known_dlls_probe.exe no longer has the installer's load configuration")
        folder = self.prefix.unix(IMPORTS_FOLDER)
        folder.mkdir(parents=True)
        self.addCleanup(shutil.rmtree, folder, True)
        for program in (SETUP_EXE, PROBE):
            shutil.copyfile(program, folder / program.name)
        for name in SYSTEM_DLL_IMPORTS:
            shutil.copyfile(MARKER_DLL, folder / name)
        loaded = self.markers_beside(SETUP_EXE, "/S", rf"/D={IMPORTS_FOLDER}\Game")
        loaded_for_probe = self.markers_beside(PROBE)
        if loaded_for_probe:
            self.skipTest(f"Wine loads {', '.join(loaded_for_probe)} from beside a program whose load configuration "
                          f"says System32 only (the installer: {', '.join(loaded) or 'none'}); the image's "
                          "setting is checked in tests/build/test_hardening.py alone")
        self.assertEqual(loaded, [], "DLLs planted beside the installer were loaded for the system DLLs it imports")


if __name__ == "__main__":
    import unittest

    unittest.main()
