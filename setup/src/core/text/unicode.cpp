#include "core/text/unicode.h"

#include <algorithm>
#include <iterator>

namespace gloamrift {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "core/text/unicode_tables.inc"

template <size_t N>
bool in_table(const CodePointRange (&table)[N], char32_t c) {
    const auto* it = std::upper_bound(std::begin(table), std::end(table), c,
                                      [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return it != std::begin(table) && c <= std::prev(it)->last;
}

// Decodes the code point that ends at `end` (exclusive), for trimming from the back.
size_t last_code_point_start(std::string_view text, size_t end) {
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    return start;
}

char32_t decode_at(std::string_view text, size_t start, size_t end) {
    const auto lead = static_cast<unsigned char>(text[start]);
    if (lead < 0x80) return lead;
    char32_t c = lead & (lead >= 0xF0 ? 0x07 : lead >= 0xE0 ? 0x0F : 0x1F);
    for (size_t i = start + 1; i < end; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

size_t code_point_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

bool is_printable(char32_t c) { return c <= 0x10FFFF && !in_table(kNotPrintable, c); }

bool is_grapheme_extend(char32_t c) { return in_table(kGraphemeExtend, c); }

bool is_white_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_white_space(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t length = std::min(code_point_length(static_cast<unsigned char>(text[begin])), text.size() - begin);
        if (!is_white_space(decode_at(text, begin, begin + length))) break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t start = std::max(last_code_point_start(text, end), begin);
        if (!is_white_space(decode_at(text, start, end))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace gloamrift
