#include "core/payload/payload.h"

#include <windows.h>

#include <cstring>
#include <optional>

#include "core/win32/os_error.h"

// Defined by embedded_files.S.
extern "C" const std::byte gloamrift_payload_begin[];
extern "C" const std::byte gloamrift_payload_end[];
extern "C" const std::byte gloamrift_payload_crc32c[];
extern "C" const char gloamrift_license_begin[];
extern "C" const char gloamrift_license_end[];

namespace gloamrift {
namespace {

// Where the game starts in the file that `module` was loaded from: the image maps each
// section from the file, so the section that holds the game's bytes in memory tells where
// they are in the file. Empty when no section's file data holds all of them.
std::optional<uint64_t> payload_file_offset(HMODULE module) {
    const auto* image = reinterpret_cast<const std::byte*>(module);
    const auto* dos_header = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* nt_headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos_header->e_lfanew);
    const uint64_t begin = static_cast<uint64_t>(gloamrift_payload_begin - image);
    const uint64_t end = begin + payload_size();
    const IMAGE_SECTION_HEADER* sections = IMAGE_FIRST_SECTION(nt_headers);
    for (WORD index = 0; index < nt_headers->FileHeader.NumberOfSections; ++index) {
        const IMAGE_SECTION_HEADER& section = sections[index];
        if (begin >= section.VirtualAddress && end <= uint64_t{section.VirtualAddress} + section.SizeOfRawData) {
            return section.PointerToRawData + (begin - section.VirtualAddress);
        }
    }
    return std::nullopt;
}

}  // namespace

uint64_t payload_size() { return static_cast<uint64_t>(gloamrift_payload_end - gloamrift_payload_begin); }

uint32_t payload_checksum() {
    uint32_t crc;
    std::memcpy(&crc, gloamrift_payload_crc32c, sizeof crc);  // little-endian, as x86-64 reads it
    return crc;
}

Result<uint64_t> payload_offset(const InstallerFile& installer) {
    if (Status opened = installer.status(); !opened.ok()) return Result<uint64_t>::failure(opened.error());
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<const wchar_t*>(gloamrift_payload_begin), &module)) {
        return Result<uint64_t>::failure(last_os_error());
    }
    const std::optional<uint64_t> offset = payload_file_offset(module);
    if (!offset) return Result<uint64_t>::failure(make_message<MessageId::kGameNotInInstaller>());
    return *offset;
}

std::span<const char> license_text() { return {gloamrift_license_begin, gloamrift_license_end}; }

}  // namespace gloamrift
