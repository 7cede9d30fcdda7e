"""The shell's WebView2 declarations and loader against the stand-in runtime, under Wine.

One fresh Wine prefix with the stand-in registered as the installed runtime; webview2_probe (built
from the shell's own webview2_api.h and webview2_loader.cpp) walks a whole round trip and prints
each step, and these tests hold it to what the runtime promises.
"""
import json
import os
import pathlib
import socket
import struct
import subprocess
import tempfile
import time
import unittest
import urllib.request
import zlib

from tests.harness import wine

REPO = pathlib.Path(__file__).resolve().parents[2]
OUT = pathlib.Path(os.environ.get("GLOAMRIFT_OUT_DIR", REPO / "out"))
PROBE = OUT / "tools" / "webview2_probe.exe"
STANDIN = OUT / "tools" / "webview2" / "EmbeddedBrowserWebView.dll"
STANDIN_SCRIPT = REPO / "tools" / "standins" / "wine" / "webview2-standin.sh"

ORIGIN = "https://gloamrift.setup/"
CLIENT_STATE = r"Software\Microsoft\EdgeUpdate\ClientState\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
PROBE_SECONDS = 120


class WinePrefix:
    """A scratch prefix of our own, with the stand-in runtime registered and a display of its own.

    Wine's desktop binds to the display it first meets, and the probe creates a real window, so
    one Xvfb serves the prefix from its first boot to its end; the wineserver is kept running in
    between, which spares every program its start-up.
    """

    def __init__(self):
        self.path = pathlib.Path(tempfile.mkdtemp(prefix="gloamrift-webview2-"))
        self.xvfb, display = start_xvfb()
        self.env = dict(os.environ, WINEPREFIX=str(self.path), WINEDEBUG="-all", DISPLAY=display)
        self.env.pop("GLOAMRIFT_WV2_STANDIN_FAIL", None)
        try:
            self.run(["wineserver", "-p"])  # before anything else: only a new server can be made persistent
            self.run(["wineboot", "-i"])
            # A crash must print its backtrace and end, not wait for someone to close a dialog.
            self.wine("reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
                      "/t", "REG_DWORD", "/d", "0", "/f")
            self.install_standin("machine")
        except BaseException:
            self.close()
            raise

    def run(self, command, check=True):
        return run_captured(command, self.env, check)

    def wine(self, *arguments, check=True):
        return self.run(["wine", *arguments], check=check)

    def install_standin(self, hive):
        self.run(["bash", "-c", '. "$0" && install_webview2_standin "$1" "$2" "$3"',
                  str(STANDIN_SCRIPT), str(self.path), str(OUT), hive])

    def unix_path(self, windows_path):
        return pathlib.Path(self.run(["winepath", "-u", windows_path]).stdout.strip())

    def close(self):
        wine.remove(self.path)
        self.xvfb.terminate()
        self.xvfb.wait()


def run_captured(command, env, check=True):
    """Runs a command to its end and returns its outcome with its output as text.

    The output goes through files, not pipes: the wineserver and the helper programs Wine
    starts in the background inherit them and would hold a pipe open long after the command.
    """
    with tempfile.TemporaryFile() as stdout, tempfile.TemporaryFile() as stderr:
        finished = subprocess.run(command, env=env, stdout=stdout, stderr=stderr, timeout=PROBE_SECONDS)
        stdout.seek(0)
        stderr.seek(0)
        finished.stdout = stdout.read().decode("utf-8", "replace")
        finished.stderr = stderr.read().decode("utf-8", "replace")
    if check:
        finished.check_returncode()
    return finished


def start_xvfb():
    """An X server on a free display number; returns it and its DISPLAY value."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as announced:
        number = announced.readline().strip()
    if not number:
        xvfb.kill()
        raise AssertionError("Xvfb did not start")
    return xvfb, ":" + number


class ProbeRun:
    """One run of webview2_probe: its exit code and the lines it printed."""

    def __init__(self, prefix, *arguments, extra_env=None):
        finished = run_captured(["wine", str(PROBE), *arguments], dict(prefix.env, **(extra_env or {})), check=False)
        self.exit_code = finished.returncode
        self.lines = finished.stdout.splitlines()
        self.transcript = finished.stdout + finished.stderr

    def first(self, start):
        """The first line that starts with start, without that start."""
        for line in self.lines:
            if line.startswith(start):
                return line[len(start):]
        raise AssertionError(f"no line starting {start!r} in:\n{self.transcript}")

    def index(self, start):
        return next(i for i, line in enumerate(self.lines) if line.startswith(start))


def png_size_and_first_pixel(data):
    """Width, height and the top-left pixel's RGB of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError("not a PNG")
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, color_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or color_type not in (2, 6):
        raise AssertionError(f"unexpected PNG format: depth {depth}, color type {color_type}")
    pixels = zlib.decompress(chunks[b"IDAT"])
    # Row 0, pixel 0 is stored as it is under every filter type: nothing lies left of or above it.
    return width, height, tuple(pixels[1:4])


class StandinRoundTripTest(unittest.TestCase):
    """The whole round trip, from one probe run."""

    @classmethod
    def setUpClass(cls):
        for built in (PROBE, STANDIN):
            if not built.exists():
                raise AssertionError(f"{built} is missing: build first (make build)")
        cls.prefix = WinePrefix()
        cls.data_folder = r"C:\users\Public\probe data"
        cls.arguments = "--disable-features=msWebOOUI,msPdfOOUI --lang=de"
        cls.log = cls.prefix.path / "drive_c" / "standin-log.jsonl"
        cls.probe = ProbeRun(cls.prefix,
                           f"--user-data-folder={cls.data_folder}",
                           f"--browser-arguments={cls.arguments}",
                           r"--capture=C:\capture.png",
                           extra_env={"GLOAMRIFT_WV2_STANDIN_LOG": r"C:\standin-log.jsonl"})

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def records(self, event):
        lines = self.log.read_text(encoding="utf-8").splitlines()
        return [record for record in map(json.loads, lines) if record["event"] == event]

    def test_probe_finishes(self):
        self.assertEqual(self.probe.exit_code, 0, self.probe.transcript)
        self.assertEqual(self.probe.first("runtime: "), "present")
        self.assertEqual(self.probe.first("environment: "), "ok version=120.0.2210.91")
        self.assertEqual(self.probe.first("controller: "), "ok")

    def test_pages_come_from_the_resource_handler_with_their_types(self):
        served = {line.split(" -> ")[0]: line.split(" -> ")[1] for line in self.probe.lines
                  if line.startswith("resource: ")}
        self.assertEqual(served["resource: GET " + ORIGIN + "index.html"], "200 text/html")
        self.assertEqual(served["resource: GET " + ORIGIN + "style.css"], "200 text/css")
        self.assertEqual(served["resource: GET " + ORIGIN + "app.js"], "200 text/javascript")
        # The page saw the type the handler gave, and the stylesheet applied.
        self.assertIn('"contentType":"text/html"', self.probe.first('message: {"kind":"hello"'))
        self.assertIn('"rgb(5, 4, 10)"', self.probe.first("execute script: 0x00000000 "))

    def test_navigation_events_bracket_each_load(self):
        navigations = [line for line in self.probe.lines if line.startswith("navigation ")]
        # The host's Navigate, then the page's own location.assign.
        self.assertEqual(navigations, [
            "navigation starting: " + ORIGIN + "index.html user=0",
            "navigation completed: success=1 status=0",
            "navigation starting: " + ORIGIN + "index.html?again user=0",
            "navigation completed: success=1 status=0",
        ])
        self.assertLess(self.probe.index("navigation starting: "), self.probe.index("resource: GET " + ORIGIN + "index.html"))
        self.assertLess(self.probe.index("resource: GET " + ORIGIN + "app.js"), self.probe.index("navigation completed: "))
        self.assertIn("resource: GET " + ORIGIN + "index.html?again -> 200 text/html", self.probe.lines)
        # The new document got the document-creation script and the message channel again.
        self.assertIn('message: {"kind":"hello","order":["document-created","page-script"],"contentType":"text/html"}'
                      f" string=<0x80070057> source={ORIGIN}index.html?again", self.probe.lines)

    def test_document_created_script_runs_before_the_page_script(self):
        self.assertTrue(self.probe.first("script added: "))
        hello = self.probe.first('message: {"kind":"hello"')
        self.assertIn('"order":["document-created","page-script"]', hello)

    def test_messages_from_the_page(self):
        hello = 'message: {"kind":"hello","order":["document-created","page-script"],"contentType":"text/html"}'
        # An object arrives as JSON only; TryGetWebMessageAsString refuses it with E_INVALIDARG.
        self.assertIn(hello + " string=<0x80070057> source=" + ORIGIN + "index.html", self.probe.lines)
        self.assertIn('message: "plain text from the page" string=plain text from the page source='
                      + ORIGIN + "index.html", self.probe.lines)

    def test_messages_to_the_page(self):
        self.assertEqual(self.probe.first("post json: "), "0x00000000")
        self.assertEqual(self.probe.first("post string: "), "0x00000000")
        self.assertEqual(self.probe.first("post from another thread: "), "0x8001010E")  # RPC_E_WRONG_THREAD
        # The page echoes what its "message" listener got, and that the event came from chrome.webview.
        self.assertIn('message: {"kind":"received","data":{"kind":"echo","n":42},"fromWebview":true}'
                      " string=<0x80070057> source=" + ORIGIN + "index.html", self.probe.lines)
        self.assertIn('message: {"kind":"received","data":"echo text","fromWebview":true}'
                      " string=<0x80070057> source=" + ORIGIN + "index.html", self.probe.lines)

    def test_execute_script_returns_json(self):
        self.assertEqual(self.probe.first("execute script: "),
                         '0x00000000 ["Gloamrift probe",2,"rgb(5, 4, 10)","' + ORIGIN + 'index.html"]')

    def test_window_open_raises_new_window_requested(self):
        self.assertEqual(self.probe.first("new window: "), ORIGIN + "popup.html user=1")
        self.assertEqual(self.probe.first("window.open: "), '0x00000000 "opened"')

    def test_capture_is_a_png_of_the_window(self):
        self.assertIn("capture: ok", self.probe.lines)
        capture = (self.prefix.path / "drive_c" / "capture.png").read_bytes()
        # The probe's window has a 640 x 400 client area; the page's background is rgb(5, 4, 10).
        self.assertEqual(png_size_and_first_pixel(capture), (640, 400, (5, 4, 10)))

    def test_runtime_got_the_browser_arguments_and_data_folder(self):
        [created] = self.records("create_environment")
        self.assertEqual(created["browser_arguments"], self.arguments)
        self.assertEqual(created["user_data_folder"], self.data_folder)
        self.assertEqual(created["runtime_type"], 0)
        [chromium] = self.records("chromium")
        self.assertNotIn("error", chromium)
        self.assertEqual(chromium["command"][-3:], ["--disable-features=msWebOOUI,msPdfOOUI", "--lang=de", "about:blank"])
        # Like the runtime, the stand-in keeps its browser profile in EBWebView inside the data folder.
        profile = self.prefix.unix_path(self.data_folder + r"\EBWebView")
        self.assertIn("--user-data-dir=" + str(profile), chromium["command"])
        self.assertTrue((profile / "Local State").exists())

    def test_chromium_ends_with_the_program(self):
        profile = str(self.prefix.unix_path(self.data_folder + r"\EBWebView"))
        deadline = time.monotonic() + 15
        while True:
            users = [pid for pid in os.listdir("/proc") if pid.isdigit() and using_profile(pid, profile)]
            if not users or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        self.assertEqual(users, [], "Chromium outlived the probe")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def json_list(port):
    """The pages a debugger sees on the port; none while nothing listens there."""
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=1) as answer:
            return json.load(answer)
    except OSError:
        return []


def using_profile(pid, profile):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return ("--user-data-dir=" + profile).encode() in cmdline.read()
    except OSError:
        return False


class StandinSetupTest(unittest.TestCase):
    """Finding the runtime, and failures on request."""

    @classmethod
    def setUpClass(cls):
        for built in (PROBE, STANDIN):
            if not built.exists():
                raise AssertionError(f"{built} is missing: build first (make build)")
        cls.prefix = WinePrefix()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.close()

    def test_forced_failures_reach_the_completion_handlers(self):
        cases = [
            ("environment", "environment: failed 0x80004005", None),
            ("controller", "controller: failed 0x80004005", "environment: ok version=120.0.2210.91"),
        ]
        for mode, failure, before in cases:
            with self.subTest(mode=mode):
                run = ProbeRun(self.prefix, extra_env={"GLOAMRIFT_WV2_STANDIN_FAIL": mode})
                self.assertEqual(run.exit_code, 1, run.transcript)
                self.assertIn(failure, run.lines)
                if before:
                    self.assertLess(run.index(before), run.index(failure))
                else:
                    self.assertFalse([line for line in run.lines if line.startswith("controller")])

    def test_without_a_data_folder_the_probe_keeps_its_profile_in_its_own_prefix(self):
        log = self.prefix.path / "drive_c" / "standin-log.jsonl"
        log.unlink(missing_ok=True)
        run = ProbeRun(self.prefix, extra_env={"GLOAMRIFT_WV2_STANDIN_FAIL": "environment",
                                               "GLOAMRIFT_WV2_STANDIN_LOG": r"C:\standin-log.jsonl"})
        self.assertEqual(run.exit_code, 1, run.transcript)
        created = json.loads(log.read_text(encoding="utf-8").splitlines()[0])
        self.assertTrue(created["user_data_folder"], "the runtime would choose a folder beside the probe")
        folder = self.prefix.unix_path(created["user_data_folder"])
        self.assertTrue(folder.resolve().is_relative_to(self.prefix.path.resolve()), folder)

    def test_remote_debugging_port_from_the_browser_arguments(self):
        log = self.prefix.path / "drive_c" / "standin-log.jsonl"
        env = dict(self.prefix.env, GLOAMRIFT_WV2_STANDIN_LOG=r"C:\standin-log.jsonl")
        port = free_port()
        arguments = f"--remote-debugging-port={port} --remote-allow-origins=*"
        # The probe keeps its page open until the test has looked, and is told so by this file.
        looked = self.prefix.path / "drive_c" / "debugger-looked"
        looked.unlink(missing_ok=True)
        with tempfile.TemporaryFile() as output:
            probe = subprocess.Popen(["wine", str(PROBE), f"--browser-arguments={arguments}",
                                      r"--hold-until=C:\debugger-looked"], env=env, stdout=output, stderr=output)
            # While the probe runs, its page is open to a debugger on the port it asked for.
            pages = []
            while probe.poll() is None and not any(ORIGIN in page.get("url", "") for page in pages):
                pages = json_list(port)
                time.sleep(0.2)
            looked.touch()
            self.assertEqual(probe.wait(timeout=PROBE_SECONDS), 0)
        self.assertTrue(any(page.get("url", "").startswith(ORIGIN) for page in pages), pages)

        # An empty port would leave Chromium without DevTools; the stand-in still gets its own.
        log.unlink()
        empty = ProbeRun(self.prefix, "--browser-arguments=--remote-debugging-port=", extra_env={
            "GLOAMRIFT_WV2_STANDIN_LOG": r"C:\standin-log.jsonl"})
        self.assertEqual(empty.exit_code, 0, empty.transcript)
        records = [json.loads(line) for line in log.read_text(encoding="utf-8").splitlines()]
        self.assertEqual(records[0]["browser_arguments"], "--remote-debugging-port=")
        self.assertNotIn("--remote-debugging-port=", records[1]["command"])

    def test_runtime_is_found_only_where_edgeupdate_records_it(self):
        x64 = "EBWebView/x64/EmbeddedBrowserWebView.dll"
        machine_folder = self.prefix.unix_path(
            r"C:\Program Files (x86)\Microsoft\EdgeWebView\Application\120.0.2210.91")
        library = machine_folder / x64
        try:
            self.assertEqual(ProbeRun(self.prefix, "--check-only").first("runtime: "), "present")

            # A registration whose folder lacks the library does not count.
            library.rename(library.with_suffix(".moved"))
            missing = ProbeRun(self.prefix, "--check-only")
            self.assertEqual((missing.first("runtime: "), missing.exit_code), ("missing", 3))
            library.with_suffix(".moved").rename(library)

            # A per-user install counts as well, with no machine-wide one.
            self.prefix.wine("reg", "delete", "HKLM\\" + CLIENT_STATE, "/f", "/reg:32")
            self.assertEqual(ProbeRun(self.prefix, "--check-only").first("runtime: "), "missing")
            self.prefix.install_standin("user")
            self.assertEqual(ProbeRun(self.prefix, "--check-only").first("runtime: "), "present")
        finally:
            if library.with_suffix(".moved").exists():
                library.with_suffix(".moved").rename(library)
            self.prefix.wine("reg", "delete", "HKCU\\" + CLIENT_STATE, "/f", "/reg:32", check=False)
            self.prefix.install_standin("machine")


if __name__ == "__main__":
    unittest.main()
