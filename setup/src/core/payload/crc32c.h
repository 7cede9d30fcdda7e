// CRC-32C (the Castagnoli polynomial, as iSCSI and ext4 use it): the checksum that the build
// records for the game and that an install checks before the game replaces the old one.
// Chosen for speed: x86-64 computes it in hardware, far faster than a disk writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace gloamrift::crc32c {

// The checksum of `bytes` continued from `crc`, the checksum of what came before them
// (0 for the start of a message): extend(extend(0, a), b) == extend(0, a followed by b).
// Uses the processor's CRC32 instruction where it has one.
uint32_t extend(uint32_t crc, std::span<const std::byte> bytes);

// The two ways `extend` may compute, for comparing them: eight table lookups per eight bytes,
// and the SSE4.2 instruction on three interleaved streams (only where `hardware_available`).
uint32_t extend_software(uint32_t crc, std::span<const std::byte> bytes);
uint32_t extend_hardware(uint32_t crc, std::span<const std::byte> bytes);
bool hardware_available();

}  // namespace gloamrift::crc32c
