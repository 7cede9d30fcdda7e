#include "shell/window_rules.h"

#include <algorithm>

#include "core/paths/path_join.h"

namespace gloamrift {

WindowRect centred_window(int work_left, int work_top, int work_width, int work_height, unsigned dpi) {
    const int width = static_cast<int>(static_cast<long long>(kWindowWidth) * dpi / 96);
    const int height = static_cast<int>(static_cast<long long>(kWindowHeight) * dpi / 96);
    return {work_left + (work_width - width) / 2, work_top + (work_height - height) / 2, width, height};
}

WindowRect fit_in_work_area(WindowRect window, WindowRect work) {
    if (work.width <= 0 || work.height <= 0) return window;
    const int width = std::min(window.width, work.width);
    const int height = std::min(window.height, work.height);
    const int x = std::clamp(window.x, work.x, work.x + work.width - width);
    const int y = std::clamp(window.y, work.y, work.y + work.height - height);
    return {x, y, width, height};
}

bool is_valid_utf16(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || static_cast<unsigned>(text[i + 1]) < 0xDC00 ||
                static_cast<unsigned>(text[i + 1]) > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

WebViewOptions choose_web_view_options(const std::optional<std::wstring>& debug_port,
                                       const std::optional<std::wstring>& additional_arguments,
                                       const std::wstring& temp_folder) {
    std::optional<std::wstring> extra;
    const bool debugging = debug_port && is_valid_utf16(*debug_port);
    if (debugging) {
        extra = std::wstring(kDefaultBrowserArguments) + L" --remote-debugging-port=" + *debug_port +
                L" --remote-allow-origins=*";
    } else if (additional_arguments && is_valid_utf16(*additional_arguments)) {
        extra = std::wstring(kDefaultBrowserArguments) + L" " + *additional_arguments;
    }
    if (!extra)
        return {std::wstring(kDefaultBrowserArguments), join_path(temp_folder, L"GloamriftSetup-webview"),
                std::nullopt};
    return {*extra, join_path(temp_folder, L"GloamriftSetup-webview-debug"), extra, debugging};
}

}  // namespace gloamrift
