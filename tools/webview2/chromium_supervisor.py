"""Runs headless Chromium for the WebView2 stand-in, on the Linux side of Wine.

The stand-in starts this script through Wine's Unix-program launch with one end of a loopback
TCP connection as standard input and output. The script starts Chromium, writes Chromium's
DevTools endpoint ("PORT PATH") to standard output, then waits for standard input to close. That
happens when the Windows process goes away, however it ends (Wine closes its sockets), and the
script then ends Chromium with its whole process group.

Arguments: PROFILE_DIR CHROMIUM [CHROMIUM_ARGUMENTS...]
"""
import os
import signal
import subprocess
import sys
import time

STARTUP_SECONDS = 30


def wait_for_endpoint(port_file, chromium):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        try:
            with open(port_file, encoding="utf-8") as lines:
                port, path = (lines.read().split("\n") + ["", ""])[:2]
            if port and path:
                return port, path
        except FileNotFoundError:
            pass
        if chromium.poll() is not None:
            return None
        time.sleep(0.05)
    return None


def stop(chromium):
    """Ends Chromium and its helpers, which share its process group."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(chromium.pid, sig)
        except ProcessLookupError:
            return
        try:
            chromium.wait(timeout=5)
            return
        except subprocess.TimeoutExpired:
            continue


def main():
    # Signals meant for the Windows program's process group (a test's timeout, a terminal's
    # hangup) reach this script too; Chromium lives in a session of its own and must go along.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(1))
    profile, command = sys.argv[1], sys.argv[2:]
    port_file = os.path.join(profile, "DevToolsActivePort")
    try:
        os.remove(port_file)  # a stale file from an earlier run names a dead port
    except FileNotFoundError:
        pass
    with open(os.path.join(profile, "chromium-standin.log"), "ab") as log:
        chromium = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    start_new_session=True)
    try:
        # Wine hands its sockets over non-blocking; this script wants to block on them.
        os.set_blocking(0, True)
        os.set_blocking(1, True)
        endpoint = wait_for_endpoint(port_file, chromium)
        if endpoint is None:
            return 1
        os.write(1, ("%s %s\n" % endpoint).encode())
        while os.read(0, 4096):
            pass
    except OSError:
        pass
    finally:
        stop(chromium)
    return 0


if __name__ == "__main__":
    sys.exit(main())
