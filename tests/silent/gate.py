"""gate.exe in PowerShell's place: the installer stops at its first PowerShell run (stopping the
game, after its folder and drive checks, before anything is written) until the test lets it
go, so that a test can change the machine at that moment."""
import shutil
import unittest

from tests.harness.prefix import OUT, TEMP, wait_until
from tests.silent.engine_prefix import POWERSHELL_HOME

GATE = OUT / "tools" / "gate.exe"
REACHED = TEMP + r"\gate-reached"
OPEN = TEMP + r"\gate-open"


class Gate:
    @staticmethod
    def require():
        """Skips the test class when gate.exe is not built; before its prefix is made."""
        if not GATE.exists():
            raise unittest.SkipTest(f"{GATE} is not built")

    def __init__(self, prefix):
        self.prefix = prefix
        # The prefix's files may be hard links into the template: the link is replaced, never written.
        powershell = prefix.unix(POWERSHELL_HOME)
        powershell.unlink()
        shutil.copyfile(GATE, powershell)
        prefix.env.update(GLOAMRIFT_GATE_REACHED=REACHED, GLOAMRIFT_GATE_OPEN=OPEN)

    def close(self):
        """Before the next run."""
        for marker in (REACHED, OPEN):
            self.prefix.unix(marker).unlink(missing_ok=True)

    def reached(self, process):
        """Waits until the installer `process` (a Popen) waits at the gate; False when it ended first."""
        return bool(wait_until(lambda: self.prefix.unix(REACHED).exists() or process.poll() is not None,
                               timeout=60)) and process.poll() is None

    def open(self):
        self.prefix.unix(OPEN).touch()
