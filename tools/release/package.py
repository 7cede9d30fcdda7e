#!/usr/bin/env python3
"""Makes a release folder from a built installer: the installer (signed with Authenticode when a
certificate is given), the winget manifest set that describes it, and SHA256SUMS of both.

Settings, from the environment (`make release` passes its variables of the same names):
  SIGN_PFX            PKCS#12 file holding the code-signing certificate and its key
  SIGN_PASSWORD_FILE  file holding the PFX's password; osslsigncode reads it itself, so the
                      password never appears on a command line, in a log or in a message
  SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server; required with a certificate, since a signature
                      without a time stamp turns invalid when the certificate expires
  SIGN_NO_TIMESTAMP   1 to sign without a time stamp on purpose
  INSTALLER_URL       where the installer is downloaded from; the winget manifests are written only
                      with it, as they would send package managers to any other address in vain
  SOURCE_DATE_EPOCH   the build's source date (make passes the one the build used), the manifests'
                      release date; without it, the date of the checked-out commit

A release is built in a scratch folder beside the target and moved into place whole, so a failed
run (a wrong password, a broken certificate) leaves no release folder and no half-signed file.
"""
import argparse
import datetime
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import product as product_facts

TEMPLATES = Path(__file__).resolve().parent / "winget"
SUMS = "SHA256SUMS"


class ReleaseError(Exception):
    pass


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for chunk in iter(lambda: file.read(1 << 20), b""):
            digest.update(chunk)
    return digest.hexdigest()


def signing_settings(environment):
    """(pfx, password file, time-stamp URL), or None when no certificate is given."""
    pfx = environment.get("SIGN_PFX", "")
    password_file = environment.get("SIGN_PASSWORD_FILE", "")
    timestamp_url = environment.get("SIGN_TIMESTAMP_URL", "")
    if not pfx:
        if password_file:
            raise ReleaseError("SIGN_PASSWORD_FILE is set but SIGN_PFX is not: name the certificate too")
        return None
    if not password_file:
        raise ReleaseError("SIGN_PFX is set but SIGN_PASSWORD_FILE is not: name the file that holds its password")
    no_timestamp = environment.get("SIGN_NO_TIMESTAMP", "")
    if no_timestamp not in ("", "1"):
        raise ReleaseError(f"SIGN_NO_TIMESTAMP must be 1 or unset, not {no_timestamp!r}")
    if timestamp_url and no_timestamp:
        raise ReleaseError("both SIGN_TIMESTAMP_URL and SIGN_NO_TIMESTAMP=1 are set: choose one")
    if not timestamp_url and not no_timestamp:
        raise ReleaseError("SIGN_PFX is set but SIGN_TIMESTAMP_URL is not: a signature without a time stamp turns "
                           "invalid when the certificate expires, on every downloaded installer and every placed "
                           "uninstaller. Name an RFC 3161 time-stamp server in SIGN_TIMESTAMP_URL, or set "
                           "SIGN_NO_TIMESTAMP=1 to sign without one on purpose")
    for variable, path in (("SIGN_PFX", pfx), ("SIGN_PASSWORD_FILE", password_file)):
        if not Path(path).is_file():
            raise ReleaseError(f"{variable}: no such file: {path}")
    return Path(pfx).resolve(), Path(password_file).resolve(), timestamp_url


def sign(installer, target, settings, product):
    """Signs `installer` into `target`, through a scratch file that is moved into place only when
    osslsigncode has succeeded."""
    pfx, password_file, timestamp_url = settings
    signing = target.with_name(target.name + ".signing")
    command = ["osslsigncode", "sign", "-pkcs12", str(pfx), "-readpass", str(password_file), "-h", "sha256",
               "-n", product.setup_name, "-i", product.web_page]
    if timestamp_url:
        command += ["-ts", timestamp_url]
    else:
        print("SIGN_NO_TIMESTAMP=1: signed without a time stamp; the signature turns invalid when the "
              "certificate expires.")
    command += ["-in", str(installer), "-out", str(signing)]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    if result.returncode != 0 or not signing.is_file():
        signing.unlink(missing_ok=True)
        causes = "a wrong password, or a file that is not a PKCS#12 certificate with its private key"
        if timestamp_url:
            causes += f", or no answer from the time-stamp server {timestamp_url}"
        report = "\n".join("  " + line for line in result.stdout.strip().splitlines())
        raise ReleaseError(f"signing failed: osslsigncode did not sign with {pfx} and the password in "
                           f"{password_file} ({causes}). It said:\n{report}")
    signing.replace(target)


def _yaml_text(value):
    # A JSON string is a YAML double-quoted scalar: no value can change type or break a line.
    return json.dumps(value, ensure_ascii=False)


def fill(template, values):
    def replace(match):
        if match.group(1) not in values:
            raise ReleaseError(f"{template.name}: no value for @{match.group(1)}@")
        return _yaml_text(values[match.group(1)])

    return re.sub(r"@(\w+)@", replace, template.read_text(encoding="utf-8"))


def source_date(environment, repo):
    """The build's source date as YYYY-MM-DD (UTC): SOURCE_DATE_EPOCH, which make passes as the build
    used it, else the date of the checked-out commit, as the build takes it."""
    epoch = environment.get("SOURCE_DATE_EPOCH", "")
    if not epoch:
        result = subprocess.run(["git", "-C", str(repo), "log", "-1", "--format=%ct"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        epoch = result.stdout.strip() if result.returncode == 0 else ""
    if not epoch.isdigit():
        raise ReleaseError("no source date for the manifests' ReleaseDate: set SOURCE_DATE_EPOCH (seconds since "
                           f"1970) or run in the git checkout; got {epoch!r}")
    return datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%d")


def write_manifests(folder, product, installer_url, installer_sha256, release_date):
    """The winget manifest set, in the layout of the winget-pkgs repository
    (manifests/<first letter>/<publisher>/<name>/<version>/)."""
    values = {
        "package_identifier": product.package_identifier, "version": product.version, "name": product.name,
        "publisher": product.publisher, "web_page": product.web_page, "copyright": product.copyright,
        "product_code": product.product_code, "installer_url": installer_url, "installer_sha256": installer_sha256,
        "release_date": release_date,
    }
    target = folder / "manifests" / product.publisher[0].lower() / product.publisher / product.name / product.version
    target.mkdir(parents=True)
    files = {"version": "", "installer": ".installer", "defaultLocale": ".locale.en-US"}
    for template_name, suffix in files.items():
        text = fill(TEMPLATES / f"{template_name}.yaml.in", values)
        (target / f"{product.package_identifier}{suffix}.yaml").write_text(text, encoding="utf-8")


def write_sums(folder):
    files = sorted(p for p in folder.rglob("*") if p.is_file() and p.name != SUMS)
    lines = [f"{sha256_of(p)}  {p.relative_to(folder).as_posix()}\n" for p in files]
    (folder / SUMS).write_text("".join(lines), encoding="utf-8")


def clear_previous(out):
    """Removes an earlier release at `out`, refusing anything that does not look like one."""
    if not out.exists():
        return
    if not out.is_dir() or (any(out.iterdir()) and not (out / SUMS).is_file()):
        raise ReleaseError(f"{out} exists and is not a release folder (it has no {SUMS}); not replacing it")
    shutil.rmtree(out)


def make_release(installer, out, environment, repo):
    if not installer.is_file():
        raise ReleaseError(f"no installer at {installer}: build it first")
    product = product_facts.read(installer.parent / "versions.json")
    settings = signing_settings(environment)
    installer_url = environment.get("INSTALLER_URL", "")
    if installer_url and not re.match(r"^https?://", installer_url):
        raise ReleaseError(f"INSTALLER_URL must be an http(s) address: {installer_url}")
    release_date = source_date(environment, repo) if installer_url else None

    clear_previous(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    staging = Path(tempfile.mkdtemp(prefix=f".{out.name}-", dir=out.parent))
    try:
        target = staging / installer.name
        if settings:
            sign(installer, target, settings, product)
        else:
            print("No certificate given (SIGN_PFX): the installer is released unsigned.")
            shutil.copyfile(installer, target)
        if installer_url:
            write_manifests(staging / "winget", product, installer_url, sha256_of(target), release_date)
        else:
            print("No INSTALLER_URL given: no winget manifests are written (they must name the address the "
                  "installer is downloaded from).")
        write_sums(staging)
        staging.rename(out)
    finally:
        shutil.rmtree(staging, ignore_errors=True)
    print(f"Release {product.version} in {out}:")
    for line in (out / SUMS).read_text(encoding="utf-8").splitlines():
        print("  " + line.split("  ", 1)[1])


def main():
    repo = Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--installer", type=Path, default=repo / "out/Gloamrift-Setup.exe")
    parser.add_argument("--out", type=Path, default=repo / "out/release")
    arguments = parser.parse_args()
    try:
        make_release(arguments.installer.resolve(), arguments.out.resolve(), os.environ, repo)
    except (ReleaseError, ValueError) as error:
        print(f"release: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
