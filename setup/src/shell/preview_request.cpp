#include "shell/preview_request.h"

#include <limits>
#include <optional>

namespace gloamrift {
namespace {

// An optional "+", then one or more ASCII digits and nothing else, within the type's range.
template <typename Unsigned>
std::optional<Unsigned> parse_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<Unsigned>(c - '0');
        if (value > (std::numeric_limits<Unsigned>::max() - digit) / 10) return std::nullopt;
        value = static_cast<Unsigned>(value * 10 + digit);
    }
    return value;
}

bool is_ascii_alphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

ScreenRequest parse_screen_request(std::string_view value) {
    ScreenRequest request;
    const std::size_t colon = value.find(':');
    for (const char c : value.substr(0, colon)) {
        if (is_ascii_alphanumeric(c)) request.screen += c;
    }
    if (colon != std::string_view::npos)
        request.pct = parse_unsigned<std::uint32_t>(value.substr(colon + 1)).value_or(0);
    return request;
}

CaptureRequest parse_capture_request(std::string_view value) {
    CaptureRequest request;
    const std::size_t bar = value.find('|');
    request.file = std::string(value.substr(0, bar));
    if (bar != std::string_view::npos) {
        request.delay_ms = parse_unsigned<std::uint64_t>(value.substr(bar + 1)).value_or(kDefaultCaptureDelayMs);
    }
    return request;
}

std::string screen_script(const ScreenRequest& request) {
    const std::string& screen = request.screen;
    const std::string pct = std::to_string(request.pct);
    return "(function t(){ if(!window.__setup) return setTimeout(t,100); var s=window.__setup; if('" + screen +
           "'==='license'){var c=document.querySelector('#lic-ok'); c.checked=true; c.onchange({target:c});} s.show('" +
           screen + "'); if(" + pct + ") s.setPct(" + pct + ",'Awakening the Starborn'); })()";
}

}  // namespace gloamrift
