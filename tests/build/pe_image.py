"""What the tests read from a 64-bit Windows image: the header's DLL characteristics and
checksum, the sections, the import table, the load configuration, and the code's direct calls.
Plain struct reading, no dependency."""
import re
import struct

DYNAMIC_BASE = 0x0040
HIGH_ENTROPY_VA = 0x0020
NX_COMPAT = 0x0100
_IMPORT_DIRECTORY = 1
_BASE_RELOCATION_DIRECTORY = 5
_LOAD_CONFIG_DIRECTORY = 10
# IMAGE_LOAD_CONFIG_DIRECTORY64's DependentLoadFlags: a WORD at offset 78, read only when the
# structure's Size reaches past it.
_DEPENDENT_LOAD_FLAGS_OFFSET = 78
LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x0800

# The DLLs that Windows 10 and 11 take from their KnownDLLs list (HKLM\System\CurrentControlSet\
# Control\Session Manager\KnownDLLs) and never search for, kept to the entries both versions
# have; plus ntdll, which every process has before its first import is resolved.
KNOWN_DLLS = frozenset({
    "advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll", "difxapi.dll", "gdi32.dll",
    "gdiplus.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll",
    "ntdll.dll", "ole32.dll", "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shcore.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
})


class NotAnImage(ValueError):
    pass


class PeImage:
    def __init__(self, data):
        if data[:2] != b"MZ" or len(data) < 64:
            raise NotAnImage("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise NotAnImage("no PE signature")
        self.data = data
        sections_count, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise NotAnImage("not a 64-bit (PE32+) image")
        self.image_base = struct.unpack_from("<Q", data, optional + 24)[0]
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        self.checksum_offset = optional + 64
        self.checksum = struct.unpack_from("<I", data, self.checksum_offset)[0]
        count = struct.unpack_from("<I", data, optional + 108)[0]
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i) for i in range(count)]
        self.sections = {}
        table = optional + optional_size
        for index in range(sections_count):
            entry = table + 40 * index
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            self.sections[name] = (rva, virtual_size, raw_offset, raw_size)

    def _offset(self, rva):
        for start, size, raw_offset, raw_size in self.sections.values():
            if start <= rva < start + max(size, raw_size):
                return raw_offset + rva - start
        raise NotAnImage(f"RVA {rva:#x} lies in no section")

    def _text(self, rva):
        offset = self._offset(rva)
        return self.data[offset:self.data.index(b"\0", offset)].decode("ascii", "replace")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def has_relocations(self):
        return self.directory(_BASE_RELOCATION_DIRECTORY)[1] > 0

    def dependent_load_flags(self):
        """The load configuration's DependentLoadFlags as Windows reads them: None when the image
        has no load-configuration directory entry or its structure is too short to hold them."""
        rva, directory_size = self.directory(_LOAD_CONFIG_DIRECTORY)
        if not rva or not directory_size:
            return None
        offset = self._offset(rva)
        size = struct.unpack_from("<I", self.data, offset)[0]
        if size < _DEPENDENT_LOAD_FLAGS_OFFSET + 2:
            return None
        return struct.unpack_from("<H", self.data, offset + _DEPENDENT_LOAD_FLAGS_OFFSET)[0]

    def imports(self):
        """{DLL name as written: [imported function names, or "#ordinal"]}, in table order."""
        rva, _ = self.directory(_IMPORT_DIRECTORY)
        found = {}
        position = self._offset(rva) if rva else None
        while position is not None:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, position)
            if not name:
                break
            functions = []
            entry = self._offset(lookup or thunks)
            while value := struct.unpack_from("<Q", self.data, entry)[0]:
                functions.append(f"#{value & 0xFFFF}" if value >> 63 else self._text((value & 0x7FFFFFFF) + 2))
                entry += 8
            found[self._text(name)] = functions
            position += 20
        return found

    def direct_call_targets(self, section=".text"):
        """How often each RVA in `section` is the target of a `call rel32` there. A byte-wise
        scan: an E8 inside another instruction may count too, which only ever adds."""
        start, size, raw_offset, raw_size = self.sections[section]
        code = self.data[raw_offset:raw_offset + min(size, raw_size)]
        counts = {}
        for match in re.finditer(b"\xe8", code):
            at = match.start()
            if at + 5 > len(code):
                break
            target = at + 5 + struct.unpack_from("<i", code, at + 1)[0]
            if 0 <= target < len(code):
                counts[start + target] = counts.get(start + target, 0) + 1
        return counts

    def code_at(self, rva, length):
        offset = self._offset(rva)
        return self.data[offset:offset + length]
