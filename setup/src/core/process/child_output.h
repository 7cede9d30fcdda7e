// What a hidden child wrote to its standard output, as the text its caller receives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift {

// `bytes` as UTF-8 text without a leading byte order mark and without leading and trailing
// White_Space (so a printed path comes back without its line break). Absent when `bytes`
// is not well-formed UTF-8: text in another encoding would come back as a different path.
std::optional<std::string> child_output_text(std::string_view bytes);

}  // namespace gloamrift
