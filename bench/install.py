#!/usr/bin/env python3
"""Install speed and memory, side by side with two references, in one run.

Times, over several interleaved rounds in one fresh Wine prefix:
  ours   - the unpaced silent install of the shipped installer (wine Gloamrift-Setup.exe /S /D=...),
           with Wine's process trace on, which times its PowerShell runs within the same run
  nsis   - a peer installer built with NSIS carrying the same game uncompressed (per user, silent)
  dd     - dd bs=1M conv=fsync of the same bytes on the host, the raw write
and the rest of ours, each part from runs of its own, which the report adds up to the whole:
  bare     - a program that does nothing (bench/bare_start.exe): Wine's start and exit of a process
  refused  - the shipped installer refusing at its first step (/S /D=, exit 2): its start beyond a
             bare program (the 130 MB image mapped, its DLLs attached, the first log line), one
             more log line and its exit, with no work between
  phases   - the pipeline's own progress reports (bench/install_phases.exe): the payload, the
             uninstaller, the record, and the 0.4 s pause after stopping the game
Each timed run starts with the prefix at rest: no desktop or menu builder left from the run before.
What the parts leave of the whole is shown as unexplained. The fixed costs are the PowerShell
runs (the stand-in's, under Wine) and the pause; the rest is the install's own work.

Targets: our install without its fixed costs at most half the NSIS time; the payload
write (staging file written, checked and flushed, moved into place) within 1.3 x the dd
time; the peak resident memory of our silent install within 1.5 x the NSIS peer's.
Usage: bench/install.py [ROUNDS]
"""
import json
import os
import re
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
BARE = OUT / "bench" / "bare_start.exe"
ROUNDS = int(sys.argv[1]) if len(sys.argv) > 1 else 7
# Stopping the game, then the Start-menu and desktop folders asked for and a shortcut made in each.
POWERSHELL_RUNS = 5


def timed(command, env=None, expected_code=0):
    """Runs a command; returns (wall seconds, its standard output)."""
    start = time.monotonic()
    result = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    if result.returncode != expected_code:
        sys.exit(f"{command[:2]} ended with {result.returncode}, not {expected_code}")
    return seconds, result.stdout


def powershell_runs(trace):
    """The PowerShell runs of an install, in order, from Wine's +timestamp,+process trace: each from
    the line of the thread that starts powershell.exe (CreateProcessInternalW) to that thread's next
    ProcessBasicInformation query (GetExitCodeProcess, once PowerShell has ended). Seconds."""
    installer, runs = None, []
    for line in trace.splitlines():
        match = re.match(r"(\d+\.\d+):([0-9a-f]+):trace:process:(.*)", line)
        if not match:
            continue
        seconds, thread, text = float(match[1]), match[2], match[3]
        starts_powershell = text.startswith("CreateProcessInternalW app") and "powershell.exe" in text
        if installer is None and starts_powershell:
            installer = thread  # the installer's: PowerShell starts only conhost.exe and winemenubuilder.exe
        if thread != installer:
            continue
        if starts_powershell:
            runs.append([seconds, None])
        elif runs and runs[-1][1] is None and re.match(r"NtQueryInformationProcess \(0x[0-9a-f]+,0x00000000,", text):
            runs[-1][1] = seconds
    if len(runs) != POWERSHELL_RUNS or any(end is None for _, end in runs):
        sys.exit(f"Wine's trace of the install shows {len(runs)} PowerShell runs, not {POWERSHELL_RUNS} that ended")
    return [end - start for start, end in runs]


def traced_install(env, trace_file):
    """Times the silent install of the shipped installer with Wine's process trace on (a few hundred
    lines); returns (wall seconds, the seconds of its PowerShell runs)."""
    start = time.monotonic()
    with open(trace_file, "w") as trace:
        result = subprocess.run(["wine", str(SETUP), "/S", r"/D=C:\bench\ours"], stdout=subprocess.DEVNULL,
                                stderr=trace, env=dict(env, WINEDEBUG="+timestamp,+process"))
    seconds = time.monotonic() - start
    if result.returncode != 0:
        sys.exit(f"the install ended with {result.returncode}")
    return seconds, powershell_runs(Path(trace_file).read_text(errors="replace"))


def desktop_running(prefix):
    """Whether the prefix's desktop (explorer.exe) or menu builder (winemenubuilder.exe) runs."""
    programs = (b"\\explorer.exe", b"\\winemenubuilder.exe")
    marker = f"WINEPREFIX={prefix}".encode()
    for entry in Path("/proc").iterdir():
        try:
            program = (entry / "cmdline").read_bytes().split(b"\0")[0]
            if program.endswith(programs) and marker in (entry / "environ").read_bytes().split(b"\0"):
                return True
        except (OSError, ValueError):
            continue  # ended meanwhile, or not a process
    return False


def wait_for_desktop_to_close(prefix):
    """Making a shortcut starts Wine's desktop and menu builder; the desktop stays about a second
    after the last program has left, and while it runs, starting and exiting, a program started in
    the prefix starts several hundredths of a second slower. So every timed run starts with the
    prefix at rest, as a single install does."""
    while desktop_running(prefix):
        time.sleep(0.05)


def peak_rss_mib(command, env):
    """Peak resident memory of a command, from GNU time (the largest process of its tree)."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *command], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def row(indent, label, seconds, note=""):
    """Prints one line of the report's table, its figure in a column of its own."""
    print(f"{' ' * indent}{label:<{44 - indent}}{seconds:6.3f}   {note}".rstrip())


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
            """Empties the bench folder, writes back what is cached, and waits for the prefix to settle."""
            for entry in (drive / "bench").iterdir():
                shutil.rmtree(entry) if entry.is_dir() else entry.unlink()
            subprocess.run(["sync"])
            wait_for_desktop_to_close(prefix)

        runs = {name: [] for name in ("ours", "stop_game", "shortcuts", "nsis", "dd", "bare", "refused", "phases")}
        for round_ in range(ROUNDS + 1):  # the first round warms the caches and is dropped
            clean()
            whole, powershell = traced_install(env, work / "trace.txt")
            measured = {"ours": whole, "stop_game": powershell[0], "shortcuts": sum(powershell[1:])}
            clean()
            measured["nsis"] = timed(["wine", str(peer), "/S", rf"/D=C:\bench\nsis"], env)[0]
            clean()
            measured["dd"] = timed(["dd", f"if={PAYLOAD}", f"of={drive / 'bench' / 'dd.bin'}", "bs=1M", "conv=fsync",
                                    "status=none"])[0]
            clean()
            measured["bare"] = timed(["wine", str(BARE)], env)[0]
            clean()
            measured["refused"] = timed(["wine", str(SETUP), "/S", "/D="], env, expected_code=2)[0]
            clean()
            measured["phases"] = json.loads(timed(["wine", str(PHASES), r"C:\bench\phases"], env)[1])
            if round_:
                for name, value in measured.items():
                    runs[name].append(value)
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
    whole, bare = median(runs["ours"]), median(runs["bare"])
    # Taken round by round: the two runs of a round meet the same load from other work.
    start_beyond_bare = median(refused - bare for refused, bare in zip(runs["refused"], runs["bare"]))
    # Taken run by run: the fixed costs of an install are those of the same run.
    ours_own = median(ours - stop - shortcuts for ours, stop, shortcuts in
                      zip(runs["ours"], runs["stop_game"], runs["shortcuts"])) - phase["pause"]
    # The parts of the whole, in the order the run meets them.
    parts = [
        ("Wine: a bare program, start and exit", bare, ""),
        ("installer start and exit beyond it", start_beyond_bare, "(/S /D= refused at once)"),
        ("fixed: stopping the game", median(runs["stop_game"]), "(PowerShell run)"),
        ("fixed: pause after stopping", phase["pause"], "(0.4 s, whether or not a game ran)"),
        ("payload written + flushed", phase["payload"], ""),
        ("uninstaller copy", phase["uninstaller"], ""),
        ("fixed: shortcuts", median(runs["shortcuts"]), "(PowerShell runs)"),
        ("record", phase["record"], ""),
    ]
    print(f"rounds: {ROUNDS} (medians, seconds)")
    row(2, "dd bs=1M conv=fsync", median(runs["dd"]))
    row(2, "NSIS peer installer", median(runs["nsis"]))
    row(2, "ours, whole silent install", whole)
    for label, seconds, note in parts:
        row(4, label, seconds, note)
    row(4, "unexplained", whole - sum(seconds for _, seconds, _ in parts), "(the whole less the parts above)")
    row(2, "ours without the fixed costs", ours_own, "(run by run)")
    print(f"peak memory (MiB): ours {memory['ours']:.0f}, NSIS {memory['nsis']:.0f}")
    print(f"ratio ours (own work) / NSIS:   {ours_own / median(runs['nsis']):.2f}   (target <= 0.50)")
    print(f"ratio payload write / dd:       {phase['payload'] / median(runs['dd']):.2f}   (target <= 1.30)")
    print(f"ratio peak memory ours / NSIS:  {memory['ours'] / memory['nsis']:.2f}   (target <= 1.50)")


if __name__ == "__main__":
    main()
