"""Runs headless Chromium for the WebView2 stand-in, on the Linux side of Wine.

The stand-in starts this script through Wine's Unix-program launch with one end of a loopback
TCP connection as standard input and output. The script starts Chromium, writes Chromium's
DevTools endpoint ("PORT PATH") to standard output, then waits for standard input to close. That
happens when the Windows process goes away, however it ends (Wine closes its sockets), and the
script then ends Chromium with its whole process group.

Chromium announces its endpoint in DevToolsActivePort only when it picked the port itself
(--remote-debugging-port=0); for a port the host asked for, its HTTP endpoint names the path.

Arguments: PROFILE_DIR CHROMIUM [CHROMIUM_ARGUMENTS...]
"""
import json
import os
import signal
import subprocess
import sys
import time
import urllib.parse
import urllib.request

STARTUP_SECONDS = 30


def requested_port(command):
    """The port of the last --remote-debugging-port switch, the one Chromium uses."""
    ports = [argument.split("=", 1)[1] for argument in command if argument.startswith("--remote-debugging-port=")]
    return ports[-1] if ports else "0"


def announced_endpoint(port_file):
    with open(port_file, encoding="utf-8") as lines:
        port, path = (lines.read().split("\n") + ["", ""])[:2]
    return (port, path) if port and path else None


def queried_endpoint(port):
    with urllib.request.urlopen("http://127.0.0.1:%s/json/version" % port, timeout=1) as answer:
        url = json.load(answer)["webSocketDebuggerUrl"]
    return port, urllib.parse.urlsplit(url).path


def wait_for_endpoint(port_file, port, chromium):
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        try:
            endpoint = announced_endpoint(port_file) if port == "0" else queried_endpoint(port)
            if endpoint:
                return endpoint
        except (OSError, ValueError, KeyError):
            pass  # not up yet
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
        endpoint = wait_for_endpoint(port_file, requested_port(command), chromium)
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
