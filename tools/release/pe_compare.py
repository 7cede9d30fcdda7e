#!/usr/bin/env python3
"""Compares two builds of a Windows executable and names the parts of the image that differ:
headers (with the time stamp, checksum and directory entries on their own), each section, the
debug directory, the certificate table and anything appended after the image.

  pe_compare.py A.exe B.exe
  pe_compare.py --ignore-signature RELEASED.exe REBUILT.exe

With --ignore-signature an Authenticode signature is left out of the comparison: the certificate
table, its directory entry and the checksum that signing rewrites, and the few zero bytes with
which signing rounds the file up to a multiple of eight. What remains is what the signature
covers, so a signed release can be compared with an unsigned rebuild of the same sources.
Exit status: 0 when the two are the same, 1 when they differ, 2 when a file is not a PE image.
"""
import argparse
import struct
import sys
from dataclasses import dataclass, field

_DIRECTORY_NAMES = {2: "resource directory entry", 4: "certificate table entry", 6: "debug directory entry"}
_SECTION_MEANINGS = {".text": "code", ".rdata": "read-only data: the game, the licence, the pages",
                     ".data": "data", ".rsrc": "resources: icon, version block, manifest", ".pdata": "unwind table",
                     ".xdata": "unwind data", ".idata": "imports", ".reloc": "relocations", ".tls": "thread-local data",
                     ".CRT": "C runtime tables", ".edata": "exports", ".buildid": "build id"}


class NotAnImage(ValueError):
    pass


@dataclass
class Layout:
    parts: list = field(default_factory=list)  # (label, start, end) in file offsets
    checksum: int = 0  # file offset of the optional header's CheckSum
    certificate_entry: int = 0  # file offset of the certificate table's directory entry
    certificate_table: tuple = None  # (offset, size) when the file is signed


def layout(data):
    """The parts of a PE32+ image, in file offsets."""
    if data[:2] != b"MZ" or len(data) < 64:
        raise NotAnImage("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotAnImage("no PE signature")
    coff = pe + 4
    sections_count, _, _, _, optional_size = struct.unpack_from("<HIIIH", data, coff + 2)
    optional = coff + 20
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise NotAnImage("not a 64-bit (PE32+) image")
    directories_count = struct.unpack_from("<I", data, optional + 108)[0]
    directories = optional + 112
    section_table = optional + optional_size
    headers_end = section_table + 40 * sections_count

    result = Layout(checksum=optional + 64, certificate_entry=directories + 4 * 8)
    fields = [("PE time stamp", coff + 4, coff + 8), ("checksum", optional + 64, optional + 68)]
    for index, name in _DIRECTORY_NAMES.items():
        if index < directories_count:
            fields.append((name, directories + 8 * index, directories + 8 * index + 8))
    # The headers around those fields, in pieces, so that a difference there is named too.
    start = 0
    for label, begin, end in sorted(fields, key=lambda f: f[1]):
        result.parts.append(("headers", start, begin))
        result.parts.append((label, begin, end))
        start = end
    result.parts.append(("headers", start, headers_end))

    sections = []
    for index in range(sections_count):
        entry = section_table + 40 * index
        name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
        virtual_address, raw_size, raw_offset = struct.unpack_from("<III", data, entry + 12)
        sections.append((name, virtual_address, raw_size, raw_offset))
        meaning = _SECTION_MEANINGS.get(name)
        result.parts.append((f"section {name}" + (f" ({meaning})" if meaning else ""), raw_offset,
                             raw_offset + raw_size))
    image_end = max([headers_end] + [offset + size for _, _, size, offset in sections])

    def file_offset(rva):
        for _, virtual_address, raw_size, raw_offset in sections:
            if virtual_address <= rva < virtual_address + raw_size:
                return raw_offset + rva - virtual_address
        return None

    if 6 < directories_count:
        debug_rva, debug_size = struct.unpack_from("<II", data, directories + 6 * 8)
        if debug_size and file_offset(debug_rva) is not None:
            offset = file_offset(debug_rva)
            result.parts.append(("debug directory", offset, offset + debug_size))
    after = image_end
    if 4 < directories_count:
        table_offset, table_size = struct.unpack_from("<II", data, directories + 4 * 8)
        if table_size:
            result.certificate_table = (table_offset, table_size)
            result.parts.append(("padding before the certificate table", image_end, max(image_end, table_offset)))
            result.parts.append(("certificate table (signature)", table_offset, table_offset + table_size))
            after = max(after, table_offset + table_size)
    result.parts.append(("data after the image", after, max(after, len(data))))
    return result


def without_signature(data):
    """The bytes that an Authenticode signature covers, with the fields that signing writes zeroed
    and the certificate table and its padding cut off."""
    parts = layout(data)
    image = bytearray(data)
    image[parts.checksum:parts.checksum + 4] = bytes(4)
    if parts.certificate_table:
        offset = parts.certificate_table[0]
        image[parts.certificate_entry:parts.certificate_entry + 8] = bytes(8)
        del image[offset:]
    return bytes(image)


def differing_parts(first, second, ignore_signature=False):
    """Labels of the parts in which two images differ; empty when they are the same."""
    if ignore_signature:
        first, second = without_signature(first), without_signature(second)
        # Signing pads the file with up to seven zero bytes before the certificate table.
        shorter, longer = sorted((first, second), key=len)
        if len(longer) - len(shorter) < 8 and longer.startswith(shorter) and not longer[len(shorter):].strip(b"\0"):
            first, second = shorter, shorter
    if first == second:
        return []
    first_parts, second_parts = layout(first).parts, layout(second).parts
    sections = [[label for label, _, _ in parts if label.startswith("section ")] for parts in (first_parts, second_parts)]
    differences = [] if sections[0] == sections[1] else ["the list of sections"]
    for (label, start, end), (_, other_start, other_end) in zip(first_parts, second_parts):
        if first[start:end] != second[other_start:other_end] and label not in differences:
            differences.append(label)
    if len(first) != len(second):
        differences.append(f"file length ({len(first)} and {len(second)} bytes)")
    return differences


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ignore-signature", action="store_true")
    parser.add_argument("first")
    parser.add_argument("second")
    arguments = parser.parse_args()
    try:
        with open(arguments.first, "rb") as a, open(arguments.second, "rb") as b:
            differences = differing_parts(a.read(), b.read(), arguments.ignore_signature)
    except (NotAnImage, struct.error) as error:
        print(f"not a 64-bit Windows image: {error}", file=sys.stderr)
        return 2
    if not differences:
        print("identical" + (" apart from the signature" if arguments.ignore_signature else ""))
        return 0
    print("they differ in: " + "; ".join(differences))
    return 1


if __name__ == "__main__":
    sys.exit(main())
