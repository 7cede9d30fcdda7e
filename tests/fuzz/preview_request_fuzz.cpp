// The page preview's two command-line requests, over any text: the page name can never carry
// anything but letters and digits into the script it is placed in, and the numbers are read
// exactly as unsigned decimals (an optional "+"), anything else giving the fallback.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shell/preview_request.h"

namespace gloamrift {
namespace {

// Decimal comparison against the type's largest value, without the parser's arithmetic.
std::optional<std::uint64_t> reference_unsigned(std::string_view text, std::string_view largest) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
    const std::string_view digits = text.substr(first);
    if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest)) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

bool is_alphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

void check_screen(std::string_view value) {
    const ScreenRequest request = parse_screen_request(value);
    const std::size_t colon = value.find(':');
    std::string kept;
    for (const char c : value.substr(0, colon)) {
        if (is_alphanumeric(c)) kept += c;
    }
    expect(request.screen == kept, "the page name is exactly the letters and digits before the first colon");
    const std::optional<std::uint64_t> pct =
        colon == std::string_view::npos ? std::nullopt : reference_unsigned(value.substr(colon + 1), "4294967295");
    expect(request.pct == pct.value_or(0), "the percentage is the unsigned 32-bit decimal after the colon, or 0");

    // Whatever the name, the script holds exactly the quotes of its own template.
    const auto quotes = [](const std::string& script) { return std::count(script.begin(), script.end(), '\''); };
    expect(quotes(screen_script(request)) == quotes(screen_script({.screen = "", .pct = request.pct})),
           "the page name adds no quote to the script");
}

void check_capture(std::string_view value) {
    const CaptureRequest request = parse_capture_request(value);
    const std::size_t bar = value.find('|');
    expect(request.file == value.substr(0, bar), "the file is the text before the first bar, as given");
    const std::optional<std::uint64_t> delay = bar == std::string_view::npos
                                                   ? std::nullopt
                                                   : reference_unsigned(value.substr(bar + 1), "18446744073709551615");
    expect(request.delay_ms == delay.value_or(kDefaultCaptureDelayMs),
           "the delay is the unsigned 64-bit decimal after the bar, or the default");
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view value(reinterpret_cast<const char*>(data), size);
    gloamrift::check_screen(value);
    gloamrift::check_capture(value);
    return 0;
}
