#include "engine/ps_quote.h"

namespace gloamrift {
namespace {

// The UTF-8 length of the single quote that `text` starts with; 0 when it starts with none.
// U+2018 to U+201B are E2 80 98 to E2 80 9B.
size_t single_quote_length(std::string_view text) {
    if (text.starts_with('\'')) return 1;
    if (text.size() < 3) return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    return byte(0) == 0xE2 && byte(1) == 0x80 && byte(2) >= 0x98 && byte(2) <= 0x9B ? 3 : 0;
}

}  // namespace

std::string ps_quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size());
    while (!text.empty()) {
        const size_t quote = single_quote_length(text);
        if (quote) {
            quoted.append(text.substr(0, quote));
            quoted.append(text.substr(0, quote));
            text.remove_prefix(quote);
        } else {
            quoted += text.front();
            text.remove_prefix(1);
        }
    }
    return quoted;
}

}  // namespace gloamrift
