// The game executable carried inside the installer: bytes of the installer's own file,
// embedded at build time together with their CRC-32C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/product/installer_file.h"
#include "core/product/status.h"

namespace gloamrift {

// The game's length in bytes.
uint64_t payload_size();

// The game's CRC-32C as the build computed it.
uint32_t payload_checksum();

// Reads the game in order from the installer's own file, through the handle the run opened
// as it started. Reading the file, rather than the image that maps it, keeps only the
// caller's buffer resident instead of all 130 MB.
class PayloadReader {
public:
    // Finds the game's first byte in `installer`, which must outlive the reader.
    static Result<PayloadReader> open(const InstallerFile& installer);

    // Fills `buffer` with the next bytes of the game; fails when the file ends before it is full.
    Status read(std::span<std::byte> buffer);

private:
    PayloadReader(const InstallerFile& installer, uint64_t offset) : installer_(&installer), offset_(offset) {}
    const InstallerFile* installer_;
    uint64_t offset_;
};

// The game's licence text (UTF-8), shown on the licence page.
std::span<const char> license_text();

}  // namespace gloamrift
