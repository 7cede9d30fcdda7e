// The game executable carried inside the installer: bytes of the installer's own file,
// embedded at build time together with their CRC-32C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/payload/installer_file.h"
#include "core/product/status.h"

namespace gloamrift {

// The game's length in bytes.
uint64_t payload_size();

// The game's CRC-32C as the build computed it.
uint32_t payload_checksum();

// Where the game's first byte lies in `installer`, the installer's own file as the run opened
// it. The game is read from the file through that handle, rather than from the image that maps
// it, so that only the reader's buffer is resident instead of all 130 MB.
Result<uint64_t> payload_offset(const InstallerFile& installer);

// The game's licence text (UTF-8), shown on the licence page.
std::span<const char> license_text();

}  // namespace gloamrift
