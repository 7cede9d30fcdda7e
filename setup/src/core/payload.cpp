#include "core/payload.h"

#include "core/product_info.h"

// Defined by embedded_files.S.
extern "C" const std::byte gloamrift_payload_begin[];
extern "C" const std::byte gloamrift_payload_end[];
extern "C" const char gloamrift_license_begin[];
extern "C" const char gloamrift_license_end[];

namespace gloamrift {

std::span<const std::byte> payload() { return {gloamrift_payload_begin, gloamrift_payload_end}; }

std::span<const char> license_text() { return {gloamrift_license_begin, gloamrift_license_end}; }

}  // namespace gloamrift
