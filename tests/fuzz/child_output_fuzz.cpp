// What a hidden child wrote, as the text its caller receives, over any bytes; and the UTF-8
// and UTF-16 conversions that carry every path across the system boundary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/process/child_output.h"
#include "core/text/text.h"
#include "core/text/unicode.h"
#include "fuzz_check.h"

namespace gloamrift {
namespace {

std::string encoded(std::u32string_view code_points) {
    std::string out;
    for (const char32_t c : code_points) append_utf8(out, c);
    return out;
}

void check_decoding(std::string_view bytes) {
    const std::u32string code_points = code_points_from_utf8(bytes);
    const bool well_formed = is_well_formed_utf8(bytes);
    expect((encoded(code_points) == bytes) == well_formed, "exactly well-formed text decodes to itself");
    if (!well_formed) {
        expect(code_points.find(kReplacementCharacter) != std::u32string::npos, "an invalid sequence shows as U+FFFD");
    }
    for (const char32_t c : code_points) {
        expect(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "every decoded code point is a scalar value");
    }
    // Through UTF-16 and back, as every path crosses the system boundary.
    const std::string text = encoded(code_points);
    expect(utf8_from_utf16(utf16_from_utf8(text)) == text, "UTF-16 carries well-formed text unchanged");
}

void check_child_output(std::string_view bytes) {
    const std::optional<std::string> text = child_output_text(bytes);
    expect(text.has_value() == is_well_formed_utf8(bytes), "exactly well-formed output is taken");
    if (!text) return;
    expect(is_well_formed_utf8(*text), "the output is well-formed UTF-8");
    // The decoded code points without a leading byte order mark and without surrounding
    // White_Space.
    const std::u32string decoded = code_points_from_utf8(bytes);
    std::u32string_view code_points = decoded;
    if (code_points.starts_with(U'\uFEFF')) code_points.remove_prefix(1);
    while (!code_points.empty() && is_white_space(code_points.front())) code_points.remove_prefix(1);
    while (!code_points.empty() && is_white_space(code_points.back())) code_points.remove_suffix(1);
    expect(*text == encoded(code_points), "the output is the decoded text without surrounding White_Space");
    const bool starts_with_mark = text->starts_with("\xEF\xBB\xBF");
    expect(starts_with_mark || child_output_text(*text) == text, "reading the output again changes nothing");
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gloamrift::check_decoding(bytes);
    gloamrift::check_child_output(bytes);
    return 0;
}
