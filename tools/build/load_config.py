#!/usr/bin/env python3
"""Points a linked 64-bit image's load-configuration directory at its `_load_config_used`
structure, which the GNU linker leaves unpointed, and sets the image's checksum again.

  load_config.py IMAGE MAP

MAP is the linker's map of IMAGE (-Wl,-Map=MAP), where the structure's address is read. Windows
reads a load configuration only through the directory entry (data directory 10); the structure
itself, with its Size as the first field, is the program's own. The file is replaced whole, so an
interrupted run leaves the image as the linker wrote it. Run after linking and before signing:
signing covers the directory entry and rewrites the checksum.
"""
import os
import re
import struct
import sys

SYMBOL = "_load_config_used"
LOAD_CONFIG_DIRECTORY = 10
# The smallest structure that holds DependentLoadFlags (a WORD at offset 78 in the 64-bit form).
DEPENDENT_LOAD_FLAGS_END = 80


class ImageError(ValueError):
    pass


def pe_checksum(data, checksum_offset):
    """The image checksum as Windows computes it (CheckSumMappedFile): the file's 16-bit words
    added with their carries folded back in, the CheckSum field counted as zero, plus the length."""
    padded = bytes(data) + b"\0" * (len(data) % 2)
    words = struct.unpack(f"<{len(padded) // 2}H", padded)
    total = sum(words) - sum(struct.unpack_from("<2H", data, checksum_offset))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def headers(data):
    """(optional header offset, image base, [(virtual size, rva, raw size, raw offset) of each section])."""
    if data[:2] != b"MZ" or len(data) < 64:
        raise ImageError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ImageError("no PE signature")
    sections_count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise ImageError("not a 64-bit (PE32+) image")
    if struct.unpack_from("<I", data, optional + 108)[0] <= LOAD_CONFIG_DIRECTORY:
        raise ImageError("the image has no load-configuration directory entry")
    sections = []
    for index in range(sections_count):
        entry = optional + optional_size + 40 * index
        sections.append(struct.unpack_from("<IIII", data, entry + 8))
    return optional, struct.unpack_from("<Q", data, optional + 24)[0], sections


def symbol_address(map_text):
    found = re.findall(rf"^\s+0x([0-9a-fA-F]+)\s+{SYMBOL}\s*$", map_text, re.MULTILINE)
    if len(found) != 1:
        raise ImageError(f"the map names {SYMBOL} {len(found)} times; the program must define it once")
    return int(found[0], 16)


def point_load_config(data, address):
    """`data` with directory entry 10 naming the structure at virtual `address`, and its checksum."""
    image = bytearray(data)
    optional, image_base, sections = headers(image)
    rva = address - image_base
    offset = next((raw + rva - start for size, start, raw_size, raw in sections
                   if start <= rva and rva + DEPENDENT_LOAD_FLAGS_END <= start + min(size, raw_size)), None)
    if offset is None:
        raise ImageError(f"{SYMBOL} at {address:#x} lies in no section's file data")
    size = struct.unpack_from("<I", image, offset)[0]
    if size < DEPENDENT_LOAD_FLAGS_END:
        raise ImageError(f"{SYMBOL}'s Size is {size}: too small to hold DependentLoadFlags")
    struct.pack_into("<II", image, optional + 112 + 8 * LOAD_CONFIG_DIRECTORY, rva, size)
    struct.pack_into("<I", image, optional + 64, pe_checksum(image, optional + 64))
    return image


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    image_path, map_path = arguments
    with open(map_path, encoding="utf-8", errors="replace") as file:
        address = symbol_address(file.read())
    with open(image_path, "rb") as file:
        image = point_load_config(file.read(), address)
    staged = image_path + ".load-config"
    with open(staged, "wb") as file:
        file.write(image)
    os.chmod(staged, os.stat(image_path).st_mode)
    os.replace(staged, image_path)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except ImageError as error:
        print(f"load_config.py: {error}", file=sys.stderr)
        sys.exit(1)
