#!/usr/bin/env python3
"""Install speed and memory, side by side with two references, in one run.

Times, over several interleaved rounds in one fresh Wine prefix:
  ours   - the unpaced silent install of the shipped installer (wine Gloamrift-Setup.exe /S /D=...)
  nsis   - a peer installer built with NSIS carrying the same game uncompressed (per user, silent)
  dd     - dd bs=1M conv=fsync of the same bytes on the host, the raw write
and, from the pipeline's own progress reports (bench/install_phases.exe), the phases of our
install: the fixed costs (the 0.4 s pause of stopping the game and the PowerShell runs of
the shortcuts) apart from the install's own work.

Targets: our install without its fixed costs at most half the NSIS time; the payload
write (staging file written, checked and flushed, moved into place) within 1.3 x the dd
time; the peak resident memory of our silent install within 1.5 x the NSIS peer's.
Usage: bench/install.py [ROUNDS]
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
OUT = REPO / "out"
SETUP = OUT / "Gloamrift-Setup.exe"
PAYLOAD = OUT / "payload" / "Gloamrift.exe"
PHASES = OUT / "bench" / "install_phases.exe"
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 7


def timed(command, env=None):
    """Runs a command; returns (wall seconds, its standard output)."""
    start = time.monotonic()
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    if result.returncode != 0:
        sys.exit(f"{command[:2]} failed with {result.returncode}")
    return seconds, result.stdout


def peak_rss_mib(command, env):
    """Peak resident memory of a command, from GNU time (the largest process of its tree)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    work = Path(tempfile.mkdtemp(prefix="gloamrift-bench-"))
    prefix = work / "prefix"
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all")
    try:
        peer = work / "peer-setup.exe"
        subprocess.run(["makensis", "-V1", f"-DPAYLOAD={PAYLOAD}", f"-DOUTFILE={peer}",
                        str(REPO / "bench/peer/peer-installer.nsi")], check=True)
        subprocess.run([str(REPO / "tools/standins/wine/prefix.sh"), str(prefix)], check=True)
        drive = prefix / "drive_c"
        (drive / "bench").mkdir()
        subprocess.run(["wineserver", "-p"], env=env)  # keep the server up between runs

        def clean():
            for entry in (drive / "bench").iterdir():
                shutil.rmtree(entry) if entry.is_dir() else entry.unlink()
            subprocess.run(["sync"])

        runs = {"ours": [], "nsis": [], "dd": [], "phases": []}
        for round_ in range(ROUNDS + 1):  # the first round warms the caches and is dropped
            clean()
            seconds, _ = timed(["wine", str(SETUP), "/S", rf"/D=C:\bench\ours"], env)
            ours = seconds
            clean()
            seconds, _ = timed(["wine", str(peer), "/S", rf"/D=C:\bench\nsis"], env)
            nsis = seconds
            clean()
            seconds, _ = timed(["dd", f"if={PAYLOAD}", f"of={drive / 'bench' / 'dd.bin'}", "bs=1M", "conv=fsync",
                                "status=none"])
            dd = seconds
            clean()
            _, output = timed(["wine", str(PHASES), r"C:\bench\phases"], env)
            if round_:
                runs["ours"].append(ours)
                runs["nsis"].append(nsis)
                runs["dd"].append(dd)
                runs["phases"].append(json.loads(output))
        clean()
        memory = {
            "ours": peak_rss_mib(["wine", str(SETUP), "/S", r"/D=C:\bench\ours"], env),
            "nsis": peak_rss_mib(["wine", str(peer), "/S", r"/D=C:\bench\nsis"], env),
        }
    finally:
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(work, ignore_errors=True)

    median = statistics.median
    phase = {name: median(p[name] for p in runs["phases"]) for name in runs["phases"][0]}
    fixed = phase["stop_game"] + phase["shortcuts"]
    ours_own = median(runs["ours"]) - fixed
    print(f"rounds: {ROUNDS} (medians, seconds)")
    print(f"  dd bs=1M conv=fsync           {median(runs['dd']):.3f}")
    print(f"  NSIS peer installer           {median(runs['nsis']):.3f}")
    print(f"  ours, whole silent install    {median(runs['ours']):.3f}")
    print(f"    fixed: stopping the game    {phase['stop_game']:.3f}   (0.4 s pause + PowerShell)")
    print(f"    fixed: shortcuts            {phase['shortcuts']:.3f}   (PowerShell runs)")
    print(f"    payload written + flushed   {phase['payload']:.3f}")
    print(f"    uninstaller copy            {phase['uninstaller']:.3f}")
    print(f"    record                      {phase['record']:.3f}")
    print(f"  ours without the fixed costs  {ours_own:.3f}")
    print(f"peak memory (MiB): ours {memory['ours']:.0f}, NSIS {memory['nsis']:.0f}")
    print(f"ratio ours (own work) / NSIS:   {ours_own / median(runs['nsis']):.2f}   (target <= 0.50)")
    print(f"ratio payload write / dd:       {phase['payload'] / median(runs['dd']):.2f}   (target <= 1.30)")
    print(f"ratio peak memory ours / NSIS:  {memory['ours'] / memory['nsis']:.2f}   (target <= 1.50)")


if __name__ == "__main__":
    main()
