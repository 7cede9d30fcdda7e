"""Wine prefixes for the tests and tools that run the installer, and what they read back from one.

A prefix ready to run the installer is made once, by tools/standins/wine/prefix.sh, and cloned
for each use. When GLOAMRIFT_WINE_TEMPLATE names such a prefix (`make check` makes
build/wine-template), every clone starts from it; without it, each caller makes its own.

The clone hard-links the large files that Wine only reads (DLLs, executables, code pages, fonts)
and copies the rest, so a clone starts in well under a second with a registry and profile of its
own. Wine writes none of the linked kinds while it runs; it rewrites DLLs in place only when it
brings a prefix made by another Wine version up to date, which is why the Makefile remakes the
template when Wine changes.

Also a command line, for the Node harness of the window tests (run from the repository's root):
    python3 -m tests.harness.wine prepare DIR        DIR becomes a ready prefix
    python3 -m tests.harness.wine clone TEMPLATE DIR
    python3 -m tests.harness.wine start DIR          starts DIR's server to stay up until it is removed
    python3 -m tests.harness.wine remove DIR         ends DIR's programs and server, then deletes it
    python3 -m tests.harness.wine reg-values KEY     JSON {name: [type, data]} or null; WINEPREFIX
                                                     names the prefix
    python3 -m tests.harness.wine log-lines FILE     JSON list of the setup log's lines
"""
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
PREFIX_SCRIPT = REPO / "tools" / "standins" / "wine" / "prefix.sh"
TEMPLATE_VARIABLE = "GLOAMRIFT_WINE_TEMPLATE"

SHARED_SUFFIXES = {".dll", ".exe", ".drv", ".sys", ".nls", ".ocx", ".cpl", ".acm", ".ax", ".tlb", ".mui",
                   ".ttf", ".ttc", ".fon", ".msstyles", ".com"}

# The programs of Wine's own that run beside a prefix's server: the services its first program
# starts, and rpcss.exe and the desktop's explorer.exe once a program needs them.
WINE_PROGRAMS = {"wineserver", "wineserver64", "services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe",
                 "rpcss.exe", "explorer.exe"}

# A value line of `reg query`: four spaces, the name, four spaces, the type and, unless the data is
# empty, four spaces and the data.
_REG_VALUE = re.compile(r"^    (.*?)    (REG_\w+)(?:    (.*))?$")


def shared_template():
    """The ready prefix that the environment names, or None."""
    path = os.environ.get(TEMPLATE_VARIABLE)
    return Path(path) if path else None


def prepare(target):
    """Makes the folder target (new or empty) a prefix ready to run the installer: a clone of
    the shared template if there is one, else a new prefix from tools/standins/wine/prefix.sh."""
    template = shared_template()
    if template:
        clone(template, target)
    else:
        subprocess.run([str(PREFIX_SCRIPT), str(target)], check=True)


def clone(template, target):
    """Copies the prefix template to target (new or empty), hard-linking the kinds of file that
    Wine only reads and keeping symbolic links (the drive letters) as they are."""
    target = Path(target)
    target.mkdir(parents=True, exist_ok=True)
    # A hard link cannot cross file systems.
    linkable = os.stat(template).st_dev == os.stat(target).st_dev

    def copy(source, destination):
        if linkable and Path(source).suffix.lower() in SHARED_SUFFIXES:
            os.link(source, destination)
        else:
            shutil.copy2(source, destination)

    shutil.copytree(template, target, symlinks=True, copy_function=copy, dirs_exist_ok=True)


def start(prefix):
    """Starts the prefix's server to stay up until remove(), and with it the services of Wine.

    A server that a program starts ends by itself soon after the last program (measured here:
    its services end half a second after, the server a second after). A program that reaches
    the server just as that shutdown begins runs on only until the server exits, and a program
    whose server goes ends with exit code 1 and without a word. A server that stays up never
    ends between two programs. Its services inherit the standard streams of the program that
    starts them; started here, they hold none of a caller's pipes open."""
    env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    subprocess.run(["wineserver", "-p"], env=env, check=True, **quiet)  # returns once the server listens
    subprocess.run(["wine", "cmd", "/c", "exit"], env=env, check=True, **quiet)


def remove(prefix):
    """Ends the programs and the server of the prefix, waits until the server has gone, and
    deletes the prefix.

    `wineserver -k` only asks the server to end, and the server ends each of its programs with
    exit code 1. Wine finds a prefix's server by the device and inode of the prefix's folder, and
    a folder made next may be given the inode just freed: had the server not yet gone, that
    prefix's first programs would join it and be ended with it."""
    env = dict(os.environ, WINEPREFIX=str(prefix))
    for option in ("-k", "-w"):
        subprocess.run(["wineserver", option], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
    shutil.rmtree(prefix, ignore_errors=True)


def processes(prefix, image=""):
    """(pid, command) of the processes running in the prefix (its Windows programs, its server
    and the Linux programs they started) whose program path ends with `image`."""
    marker = f"WINEPREFIX={prefix}".encode()
    found = []
    for entry in Path("/proc").iterdir():
        try:
            command = (entry / "cmdline").read_bytes().split(b"\0")[0].decode("utf-8", "replace")
            if command and command.endswith(image) and marker in (entry / "environ").read_bytes().split(b"\0"):
                found.append((int(entry.name), command))
        except (OSError, ValueError):
            continue  # the process ended meanwhile, or is not ours to read
    return found


def programs(prefix):
    """(pid, command) of the prefix's running programs other than Wine's own (WINE_PROGRAMS)."""
    return [(pid, command) for pid, command in processes(prefix)
            if re.split(r"[\\/]", command)[-1].lower() not in WINE_PROGRAMS]


def reg_values(key, env=None, timeout=120):
    """The values of a registry key as {name: (type, data)} in the order `reg query` lists them,
    or None when the key is missing. env gives WINEPREFIX. `reg query` shows a character outside
    ASCII as "?"."""
    result = subprocess.run(["wine", "reg", "query", key], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=timeout)
    if result.returncode != 0:
        return None
    values = {}
    for line in result.stdout.decode("utf-8", "replace").split("\n"):
        match = _REG_VALUE.match(line.removesuffix("\r"))
        if match:
            values[match.group(1)] = (match.group(2), match.group(3) or "")
    return values


def log_text(path, errors="strict"):
    """The setup log as text, "" while there is none. The installer writes UTF-8; errors is
    bytes.decode's handling of anything else."""
    try:
        return Path(path).read_bytes().decode("utf-8", errors)
    except FileNotFoundError:
        return ""


def log_lines(path, errors="strict"):
    """The log's lines; a line whose line feed is not written yet is left out."""
    return log_text(path, errors).split("\n")[:-1]


def main(arguments):
    command, *rest = arguments
    if command == "prepare":
        prepare(*rest)
    elif command == "clone":
        clone(*rest)
    elif command == "start":
        start(*rest)
    elif command == "remove":
        remove(*rest)
    elif command == "reg-values":
        print(json.dumps(reg_values(*rest)))
    elif command == "log-lines":
        # The window tests read the log while the installer writes to it, and have always seen
        # a byte that is not UTF-8 as U+FFFD.
        print(json.dumps(log_lines(*rest, errors="replace")))
    else:
        sys.exit(f"wine.py: unknown command {command!r}")


if __name__ == "__main__":
    main(sys.argv[1:])
