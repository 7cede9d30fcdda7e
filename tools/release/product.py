"""What a release says about the product, read from the places the installer itself is built from:
the names in setup/src/core/product/product_info.h, the versions that the build wrote beside the installer
(versions.json) and the copyright line of LICENSE.txt. Nothing here spells a name of its own."""
import json
import re
from dataclasses import dataclass
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
PRODUCT_INFO = REPO / "setup/src/core/product/product_info.h"
LICENSE = REPO / "LICENSE.txt"

# `inline constexpr std::string_view kName = "text";` (wide or narrow, possibly split over
# adjacent literals on several lines).
_CONSTANT = re.compile(r'inline constexpr std::w?string_view (k\w+)\s*=\s*((?:L?"(?:[^"\\]|\\.)*"\s*)+);')
_LITERAL = re.compile(r'L?"((?:[^"\\]|\\.)*)"')


@dataclass(frozen=True)
class Product:
    name: str  # the product name, also the display name of the installation record
    setup_name: str  # the installer's own name, as its version block gives it
    publisher: str
    web_page: str
    product_code: str  # the name of the per-user uninstall key that an install writes
    version: str  # the product version that the installer shows and records
    file_version: str  # the version block's file version
    copyright: str

    @property
    def package_identifier(self):
        return f"{self.publisher}.{self.name}"


def _text_constants(header_text):
    constants = {}
    for match in _CONSTANT.finditer(header_text):
        pieces = _LITERAL.findall(match.group(2))
        constants[match.group(1)] = "".join(re.sub(r"\\(.)", r"\1", piece) for piece in pieces)
    return constants


def read(versions_file):
    """The product as the installer beside `versions_file` was built. Raises ValueError naming what
    could not be found."""
    constants = _text_constants(PRODUCT_INFO.read_text(encoding="utf-8"))
    wanted = ["kName", "kSetupNameW", "kPublisher", "kWebPage", "kUninstallKey"]
    missing = [name for name in wanted if name not in constants]
    if missing:
        raise ValueError(f"{PRODUCT_INFO} has no text constant {', '.join(missing)}")
    versions = json.loads(Path(versions_file).read_text(encoding="utf-8"))
    copyright_lines = [line for line in LICENSE.read_text(encoding="utf-8").splitlines() if line.startswith("©")]
    if not copyright_lines:
        raise ValueError(f"{LICENSE} has no copyright line (one that begins with ©)")
    return Product(name=constants["kName"], setup_name=constants["kSetupNameW"], publisher=constants["kPublisher"],
                   web_page=constants["kWebPage"], product_code=constants["kUninstallKey"].rsplit("\\", 1)[-1],
                   version=versions["product"], file_version=versions["file"], copyright=copyright_lines[0])
