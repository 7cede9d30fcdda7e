#include "core/process/child_output.h"

#include "core/text/text.h"
#include "core/text/unicode.h"

namespace gloamrift {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::string> child_output_text(std::string_view bytes) {
    // Decoding replaces every invalid sequence, so only well-formed text encodes back to
    // the same bytes.
    std::string text;
    text.reserve(bytes.size());
    for (const char32_t c : code_points_from_utf8(bytes)) append_utf8(text, c);
    if (text != bytes) return std::nullopt;
    std::string_view body = text;
    if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    return std::string(trim_white_space(body));
}

}  // namespace gloamrift
