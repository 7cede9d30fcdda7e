#include "shell/page_preview.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "core/text/wide_text.h"
#include "shell/page_capture.h"

namespace gloamrift {
namespace {

// Sleeps in slices, because a delay near the top of its 64-bit range would overflow the
// clock's own duration type.
void sleep_milliseconds(std::uint64_t delay_ms) {
    constexpr std::uint64_t kSliceMs = 3'600'000;
    while (delay_ms > 0) {
        const std::uint64_t slice = std::min(delay_ms, kSliceMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(slice));
        delay_ms -= slice;
    }
}

}  // namespace

void PagePreview::on_page_load(PageLoad load) {
    if (load != PageLoad::kFinished) return;
    if (const auto screen = arg_value(args_, "--screen=")) {
        host_.execute_script(to_wide(screen_script(parse_screen_request(*screen))));
    }
    if (const auto capture = arg_value(args_, "--capture=")) start_capture(parse_capture_request(*capture));
}

void PagePreview::start_capture(CaptureRequest request) {
    // The capture step runs on the UI thread, through the window's channel: once the window has
    // gone (closed during the delay), it is dropped and the process is already ending.
    UiTask capture_step = [&window = window_, &host = host_, file = to_wide(request.file)] {
        capture_page(host.native_web_view(), file, window);
    };
    try {
        std::thread([channel = window_.ui_channel(), delay_ms = request.delay_ms,
                     capture_step = std::move(capture_step)]() mutable {
            sleep_milliseconds(delay_ms);
            channel->post(std::move(capture_step));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: no capture either, and the installer stays open as usual.
    }
}

}  // namespace gloamrift
