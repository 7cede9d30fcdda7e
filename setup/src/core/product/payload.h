// The game executable carried inside the installer: bytes of the installer's own file,
// embedded at build time together with their CRC-32C.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/product/status.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

// The game's length in bytes.
uint64_t payload_size();

// The game's CRC-32C as the build computed it.
uint32_t payload_checksum();

// Reads the game in order from the installer's own file. Reading the file, rather than the
// image that maps it, keeps only the caller's buffer resident instead of all 130 MB.
class PayloadReader {
public:
    // Opens the installer's file at the game's first byte.
    static Result<PayloadReader> open();

    // Fills `buffer` with the next bytes of the game; fails when the file ends before it is full.
    Status read(std::span<std::byte> buffer);

private:
    explicit PayloadReader(unique_hfile file) : file_(std::move(file)) {}
    unique_hfile file_;
};

// The game's licence text (UTF-8), shown on the licence page.
std::span<const char> license_text();

}  // namespace gloamrift
