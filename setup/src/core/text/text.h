// Conversions between UTF-8 and UTF-16 text. Paths are UTF-16 at the operating-system
// boundary and UTF-8 everywhere they are logged, recorded, scripted or sent to the page;
// these functions are the one place where the two meet. Both directions are lossy in the
// same way: an unpaired surrogate or an invalid UTF-8 sequence becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string utf8_from_utf16(std::u16string_view text);
std::u16string utf16_from_utf8(std::string_view text);

// Decodes UTF-8, replacing each maximal invalid subsequence by one U+FFFD.
std::u32string code_points_from_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);

}  // namespace gloamrift
