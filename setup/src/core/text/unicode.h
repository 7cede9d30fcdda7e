// Character classes that the log rendering and the output trimming need.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

// False for controls, format characters, surrogates, private-use and unassigned code
// points, and for every separator except the plain space.
bool is_printable(char32_t c);

// Combining marks: characters that attach to the one before them.
bool is_grapheme_extend(char32_t c);

// The Unicode White_Space property (CR and LF included).
bool is_white_space(char32_t c);

// Removes leading and trailing White_Space characters from valid UTF-8 text.
std::string_view trim_white_space(std::string_view utf8);

}  // namespace gloamrift
