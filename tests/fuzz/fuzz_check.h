// What the fuzz targets share: the one way a target reports a broken property (a message
// on standard error and an abort, which libFuzzer records as a crash with its input), and a
// UTF-8 check that does not go through the decoder under test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace gloamrift {

inline void expect(bool holds, std::string_view property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(property.size()), property.data());
    std::abort();
}

// Well-formed UTF-8 by the table of well-formed byte sequences: no overlong forms, no
// surrogates, nothing above U+10FFFF, no truncated sequence.
inline bool is_well_formed_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        unsigned char second_low = 0x80, second_high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) second_low = 0xA0;
            if (lead == 0xED) second_high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) second_low = 0x90;
            if (lead == 0xF4) second_high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char low = k == 1 ? second_low : 0x80, high = k == 1 ? second_high : 0xBF;
            if (byte < low || byte > high) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace gloamrift
