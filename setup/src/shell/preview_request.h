// The two command-line requests of the page preview: "--screen=page[:pct]" opens the pages at
// one of them, with the progress bar at pct; "--capture=file[|delay]" saves a PNG of the web
// view after delay milliseconds and ends the installer. Pure text rules, so they can be tested
// (and fuzzed) without a window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gloamrift {

inline constexpr std::uint64_t kDefaultCaptureDelayMs = 4000;

struct ScreenRequest {
    std::string screen;     // ASCII letters and digits only
    std::uint32_t pct = 0;  // 0: leave the bar alone
};

struct CaptureRequest {
    std::string file;  // as given: no quote removal, no expansion
    std::uint64_t delay_ms = kDefaultCaptureDelayMs;
};

// `value` is what follows "--screen=". The name keeps only A-Z, a-z and 0-9, so nothing can
// break out of the script it is placed in; a percentage that is not an unsigned 32-bit
// decimal number gives 0.
ScreenRequest parse_screen_request(std::string_view value);

// `value` is what follows "--capture=". A delay that is not an unsigned 64-bit decimal number
// gives the default.
CaptureRequest parse_capture_request(std::string_view value);

// The script that opens the requested page once the page controller exists (retrying every
// 100 ms until then), ticking the licence box first for the licence page.
std::string screen_script(const ScreenRequest& request);

}  // namespace gloamrift
