"""A release made from the built installer: signed with a throwaway certificate, checksummed,
and described by a winget manifest set whose switches and names are what the signed installer
really does under Wine."""
import hashlib
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
from pathlib import Path

import yaml

from tests.harness.prefix import PAYLOAD, REPO, SETUP_EXE, UNINSTALL_KEY, VERSION, PrefixTestCase, wait_until

sys.path.insert(0, str(REPO / "tools/release"))
import pe_compare  # noqa: E402

PACKAGE = REPO / "tools/release/package.py"
PASSWORD = "throwaway-7f3a-password"
INSTALLER_URL = "https://downloads.example/gloamrift/Gloamrift-Setup.exe"
# A source date one second before midnight UTC: a date taken in another time zone would differ.
SOURCE_DATE_EPOCH, RELEASE_DATE = "1772409599", "2026-03-01"
USAGES = {"signer": "codeSigning", "tsa": "critical,timeStamping"}
TSA_CONFIG = """[tsa]
default_tsa = throwaway
[throwaway]
serial = tsa.serial
signer_cert = tsa.pem
signer_key = tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
ess_cert_id_alg = sha256
"""


def openssl(*args, cwd, stdin=None):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, input=stdin, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certificates(folder):
    """A throwaway CA and two certificates that it issued: one for code signing, packed with its
    key into signer.p12 under PASSWORD (kept in password.txt), and one for a time-stamp server."""
    (folder / "password.txt").write_text(PASSWORD + "\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Gloamrift Test CA", cwd=folder)
    for name, usage in USAGES.items():
        (folder / f"{name}.ext").write_text(f"basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                                            f"extendedKeyUsage={usage}\n")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", f"{name}.key", "-out", f"{name}.csr",
                "-subj", f"/CN=Gloamrift Test {name}", cwd=folder)
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                "-out", f"{name}.pem", "-days", "2", "-extfile", f"{name}.ext", cwd=folder)
    openssl("pkcs12", "-export", "-in", "signer.pem", "-inkey", "signer.key", "-certfile", "ca.pem",
            "-out", "signer.p12", "-passout", "file:password.txt", cwd=folder)
    (folder / "tsa.cnf").write_text(TSA_CONFIG)
    (folder / "tsa.serial").write_text("01\n")


def start_time_stamp_server(folder):
    """An RFC 3161 time-stamp server on 127.0.0.1 that answers through `openssl ts -reply`."""
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = self.rfile.read(int(self.headers["Content-Length"]))
            (folder / "tsa.query").write_bytes(query)
            openssl("ts", "-reply", "-config", "tsa.cnf", "-queryfile", "tsa.query", "-out", "tsa.reply", cwd=folder)
            reply = (folder / "tsa.reply").read_bytes()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def verify(path, ca):
    """osslsigncode's verdict on a file's signature and its time stamp: (passed, output)."""
    result = subprocess.run(["osslsigncode", "verify", "-CAfile", str(ca), "-TSA-CAfile", str(ca), "-in", str(path)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    verdicts = ("\nSignature verification: ok", "\nTimestamp Server Signature verification: ok")
    return result.returncode == 0 and all(v in result.stdout for v in verdicts), result.stdout


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class ReleaseTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.scratch = Path(tempfile.mkdtemp(prefix="gloamrift-release-"))
        cls.addClassCleanup(shutil.rmtree, cls.scratch, ignore_errors=True)
        make_certificates(cls.scratch)
        cls.time_stamp_server = start_time_stamp_server(cls.scratch)
        cls.addClassCleanup(cls.time_stamp_server.shutdown)
        # osslsigncode is reached through a stand-in on PATH that records its arguments.
        tools = cls.scratch / "tools"
        tools.mkdir()
        cls.arguments = cls.scratch / "osslsigncode-arguments.txt"
        recorder = tools / "osslsigncode"
        recorder.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{cls.arguments}"\n'
                            f'exec {shutil.which("osslsigncode")} "$@"\n')
        recorder.chmod(0o755)
        cls.path = f"{tools}:{os.environ['PATH']}"
        cls.release = cls.scratch / "release"
        cls.signing = cls.package(cls.release, SIGN_PFX=cls.scratch / "signer.p12",
                                  SIGN_PASSWORD_FILE=cls.scratch / "password.txt", INSTALLER_URL=INSTALLER_URL,
                                  SIGN_TIMESTAMP_URL=cls.time_stamp_url(), SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
        if cls.signing.returncode != 0:
            raise AssertionError(f"the signed release failed:\n{cls.signing.stderr}")
        cls.signed = cls.release / SETUP_EXE.name
        cls.manifests = {}
        for path in (cls.release / "winget").rglob("*.yaml"):
            manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
            cls.manifests[manifest["ManifestType"]] = manifest

    @classmethod
    def time_stamp_url(cls):
        return "http://127.0.0.1:%d/" % cls.time_stamp_server.server_port

    @classmethod
    def package(cls, out, **settings):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("SIGN_") and k not in ("INSTALLER_URL", "SOURCE_DATE_EPOCH")}
        environment.update(PATH=cls.path, **{k: str(v) for k, v in settings.items()})
        return subprocess.run([sys.executable, str(PACKAGE), "--installer", str(SETUP_EXE), "--out", str(out)],
                              env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_signature_verifies_and_covers_the_installer_unchanged(self):
        passed, output = verify(self.signed, self.scratch / "ca.pem")
        self.assertTrue(passed, output)
        self.assertEqual(pe_compare.differing_parts(self.signed.read_bytes(), SETUP_EXE.read_bytes(),
                                                    ignore_signature=True), [])
        arguments = self.arguments.read_text().splitlines()
        self.assertIn("-readpass", arguments)
        self.assertNotIn(PASSWORD, self.arguments.read_text() + self.signing.stdout + self.signing.stderr)

    def test_checksums_cover_every_file_of_the_release(self):
        listed = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=self.release,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(listed.returncode, 0, listed.stdout)
        files = {p.relative_to(self.release).as_posix() for p in self.release.rglob("*") if p.is_file()}
        self.assertEqual({line.rsplit(": ", 1)[0] for line in listed.stdout.splitlines()}, files - {"SHA256SUMS"})

    def test_manifest_set_names_this_release(self):
        self.assertEqual(sorted(self.manifests), ["defaultLocale", "installer", "version"])
        for manifest in self.manifests.values():
            self.assertEqual(manifest["ManifestVersion"], "1.9.0")
            self.assertEqual(manifest["PackageIdentifier"], "Kestrune.Gloamrift")
            self.assertEqual(manifest["PackageVersion"], VERSION)
        installer, locale = self.manifests["installer"], self.manifests["defaultLocale"]
        self.assertEqual(self.manifests["version"]["DefaultLocale"], locale["PackageLocale"])
        self.assertEqual((installer["InstallerType"], installer["Scope"]), ("exe", "user"))
        self.assertEqual(installer["ReleaseDate"], RELEASE_DATE)
        self.assertEqual(installer["Installers"], [{
            "Architecture": "x64", "InstallerUrl": INSTALLER_URL,
            "InstallerSha256": hashlib.sha256(self.signed.read_bytes()).hexdigest()}])
        for field in ("Publisher", "PackageName", "License", "ShortDescription"):
            self.assertTrue(locale.get(field), field)

    def test_signed_installer_installs_updates_and_uninstalls_with_the_manifest_switches(self):
        installer, locale = self.manifests["installer"], self.manifests["defaultLocale"]
        switches = installer["InstallerSwitches"]
        folder = r"C:\Games\Through The Manifest"
        record_key = UNINSTALL_KEY.rsplit("\\", 1)[0] + "\\" + installer["ProductCode"]
        command = f'"{windows_path(self.signed)}" {switches["Silent"]} '
        self.assertEqual(self.prefix.run_batch(command + switches["InstallLocation"].replace("<INSTALLPATH>", folder)),
                         0)
        self.assertEqual(self.prefix.run_batch(command + switches["Upgrade"]), 0)

        record = self.prefix.reg_values(record_key)
        self.assertIsNotNone(record, f"no {record_key}")
        self.assertEqual(record["DisplayVersion"][1], locale["PackageVersion"])
        self.assertEqual(record["Publisher"][1], locale["Publisher"])
        self.assertEqual(record["DisplayName"][1], locale["PackageName"])
        self.assertEqual(record["InstallLocation"][1], folder)
        root = self.prefix.unix(folder)
        self.assertSameFile(root / "Gloamrift.exe", PAYLOAD)
        self.assertSameFile(root / "Uninstall Gloamrift.exe", self.signed)
        passed, output = verify(root / "Uninstall Gloamrift.exe", self.scratch / "ca.pem")
        self.assertTrue(passed, output)

        self.assertEqual(self.prefix.run_batch(record["QuietUninstallString"][1]), 0)
        self.assertIsNone(self.prefix.reg_values(record_key))
        self.assertTrue(wait_until(lambda: not root.exists(), timeout=20), f"{root} is still there")

    def test_a_certificate_that_cannot_be_used_stops_the_release_and_leaves_nothing(self):
        broken = self.scratch / "broken.p12"
        broken.write_bytes(b"not a PKCS#12 file")
        wrong = self.scratch / "wrong-password.txt"
        wrong.write_text("not the password\n")
        cases = [
            ("wrong password", dict(SIGN_PFX=self.scratch / "signer.p12", SIGN_PASSWORD_FILE=wrong,
                                    SIGN_TIMESTAMP_URL=self.time_stamp_url()),
             "signing failed: osslsigncode did not sign"),
            ("broken certificate", dict(SIGN_PFX=broken, SIGN_PASSWORD_FILE=self.scratch / "password.txt",
                                        SIGN_TIMESTAMP_URL=self.time_stamp_url()),
             "signing failed: osslsigncode did not sign"),
            ("no password file", dict(SIGN_PFX=self.scratch / "signer.p12"), "SIGN_PASSWORD_FILE is not"),
            # A signature without a time stamp dies with its certificate: only on purpose.
            ("no time stamp", dict(SIGN_PFX=self.scratch / "signer.p12", SIGN_PASSWORD_FILE=self.scratch / "password.txt"),
             "SIGN_TIMESTAMP_URL is not: a signature without a time stamp turns invalid"),
            ("both time-stamp settings", dict(SIGN_PFX=self.scratch / "signer.p12",
                                              SIGN_PASSWORD_FILE=self.scratch / "password.txt",
                                              SIGN_TIMESTAMP_URL=self.time_stamp_url(), SIGN_NO_TIMESTAMP="1"),
             "choose one"),
        ]
        for name, settings, message in cases:
            with self.subTest(name):
                parent = self.scratch / name.replace(" ", "-")
                parent.mkdir()
                result = self.package(parent / "release", **settings)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertNotIn(PASSWORD, result.stdout + result.stderr)
                self.assertEqual(list(parent.iterdir()), [])  # no release, no half-signed or scratch file

    def test_without_a_certificate_the_rest_is_released_unsigned(self):
        out = self.scratch / "unsigned"
        result = self.package(out, INSTALLER_URL=INSTALLER_URL)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([line for line in result.stdout.splitlines() if "SIGN_" in line],
                         ["No certificate given (SIGN_PFX): the installer is released unsigned."])
        self.assertSameFile(out / SETUP_EXE.name, SETUP_EXE)
        self.assertTrue((out / "SHA256SUMS").is_file())
        manifests = list((out / "winget").rglob("*.yaml"))
        self.assertEqual(len(manifests), 3)
        # Without SOURCE_DATE_EPOCH the release date is the checked-out commit's, as the build's.
        commit_time = subprocess.run(["git", "-C", str(REPO), "log", "-1", "--format=%cd", "--date=format-local:%Y-%m-%d"],
                                     env=dict(os.environ, TZ="UTC"), stdout=subprocess.PIPE, text=True, check=True)
        installer = next(yaml.safe_load(p.read_text(encoding="utf-8")) for p in manifests if p.name.endswith(".installer.yaml"))
        self.assertEqual(installer["ReleaseDate"], commit_time.stdout.strip())

    def test_without_an_installer_address_no_manifest_is_written(self):
        out = self.scratch / "no-address"
        result = self.package(out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("No INSTALLER_URL given: no winget manifests are written", result.stdout)
        self.assertFalse((out / "winget").exists())
        self.assertEqual(sorted(p.name for p in out.iterdir()), sorted([SETUP_EXE.name, "SHA256SUMS"]))

    def test_signing_without_a_time_stamp_only_on_purpose(self):
        out = self.scratch / "unstamped"
        earlier = len(self.arguments.read_text().splitlines())
        result = self.package(out, SIGN_PFX=self.scratch / "signer.p12", SIGN_PASSWORD_FILE=self.scratch / "password.txt",
                              SIGN_NO_TIMESTAMP="1", INSTALLER_URL=INSTALLER_URL, SOURCE_DATE_EPOCH=SOURCE_DATE_EPOCH)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("SIGN_NO_TIMESTAMP=1: signed without a time stamp", result.stdout)
        arguments = self.arguments.read_text().splitlines()[earlier:]
        self.assertEqual(arguments[0], "sign")
        self.assertNotIn("-ts", arguments)
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", str(self.scratch / "ca.pem"),
                                   "-in", str(out / SETUP_EXE.name)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  text=True, errors="replace")
        self.assertIn("\nSignature verification: ok", verified.stdout)


if __name__ == "__main__":
    unittest.main()
