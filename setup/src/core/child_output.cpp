#include "core/child_output.h"

#include "core/text.h"
#include "core/unicode.h"

namespace gloamrift {

std::string child_output_text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char32_t c : code_points_from_utf8(bytes)) append_utf8(text, c);
    return std::string(trim_white_space(text));
}

}  // namespace gloamrift
