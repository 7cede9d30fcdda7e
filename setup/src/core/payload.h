// The game executable carried inside the installer: one contiguous read-only byte span in
// the installer's own image, mapped with it at start and never copied or unpacked.
#pragma once

#include <cstddef>
#include <span>

namespace gloamrift {

std::span<const std::byte> payload();

// The game's licence text (UTF-8), shown on the licence page.
std::span<const char> license_text();

}  // namespace gloamrift
