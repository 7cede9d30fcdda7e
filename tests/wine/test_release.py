"""A release made from the built installer: signed with a throwaway certificate, checksummed,
and described by a winget manifest set whose switches and names are what the signed installer
really does under Wine."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import yaml

from tests.wine.harness import PAYLOAD, REPO, SETUP_EXE, UNINSTALL_KEY, VERSION, PrefixTestCase, wait_until

sys.path.insert(0, str(REPO / "tools/release"))
import pe_compare  # noqa: E402

PACKAGE = REPO / "tools/release/package.py"
PASSWORD = "throwaway-7f3a-password"
INSTALLER_URL = "https://downloads.example/gloamrift/Gloamrift-Setup.exe"
CODE_SIGNING = "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n"


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificate(folder):
    """A throwaway CA and a code-signing certificate that it issued, packed with its key into
    signer.p12 under PASSWORD (kept in password.txt)."""
    (folder / "password.txt").write_text(PASSWORD + "\n")
    (folder / "code-signing.ext").write_text(CODE_SIGNING)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Gloamrift Test CA", cwd=folder)
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", "signer.key", "-out", "signer.csr",
            "-subj", "/CN=Gloamrift Test Publisher", cwd=folder)
    openssl("x509", "-req", "-in", "signer.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "signer.pem", "-days", "2", "-extfile", "code-signing.ext", cwd=folder)
    openssl("pkcs12", "-export", "-in", "signer.pem", "-inkey", "signer.key", "-certfile", "ca.pem",
            "-out", "signer.p12", "-passout", "file:password.txt", cwd=folder)


def verify(path, ca):
    """osslsigncode's verdict on a file's signature: (passed, output)."""
    result = subprocess.run(["osslsigncode", "verify", "-CAfile", str(ca), "-in", str(path)], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace")
    return result.returncode == 0 and "Signature verification: ok" in result.stdout, result.stdout


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class ReleaseTest(PrefixTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.scratch = Path(tempfile.mkdtemp(prefix="gloamrift-release-"))
        make_certificate(cls.scratch)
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
                                  SIGN_PASSWORD_FILE=cls.scratch / "password.txt", INSTALLER_URL=INSTALLER_URL)
        if cls.signing.returncode != 0:
            raise AssertionError(f"the signed release failed:\n{cls.signing.stderr}")
        cls.signed = cls.release / SETUP_EXE.name
        cls.manifests = {}
        for path in (cls.release / "winget").rglob("*.yaml"):
            manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
            cls.manifests[manifest["ManifestType"]] = manifest

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)
        super().tearDownClass()

    @classmethod
    def package(cls, out, **settings):
        environment = {k: v for k, v in os.environ.items() if not k.startswith("SIGN_") and k != "INSTALLER_URL"}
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
            ("wrong password", dict(SIGN_PFX=self.scratch / "signer.p12", SIGN_PASSWORD_FILE=wrong),
             "signing failed: osslsigncode did not sign"),
            ("broken certificate", dict(SIGN_PFX=broken, SIGN_PASSWORD_FILE=self.scratch / "password.txt"),
             "signing failed: osslsigncode did not sign"),
            ("no password file", dict(SIGN_PFX=self.scratch / "signer.p12"), "SIGN_PASSWORD_FILE is not"),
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
        result = self.package(out)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual([line for line in result.stdout.splitlines() if "unsigned" in line],
                         ["No certificate given (SIGN_PFX): the installer is released unsigned."])
        self.assertSameFile(out / SETUP_EXE.name, SETUP_EXE)
        self.assertTrue((out / "SHA256SUMS").is_file())
        self.assertEqual(len(list((out / "winget").rglob("*.yaml"))), 3)


if __name__ == "__main__":
    unittest.main()
