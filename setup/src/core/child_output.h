// What a hidden child wrote to its standard output, as the text its caller receives.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

// Decodes `bytes` as UTF-8, each invalid sequence becoming U+FFFD, and removes leading and
// trailing White_Space (so a printed path comes back without its line break).
std::string child_output_text(std::string_view bytes);

}  // namespace gloamrift
