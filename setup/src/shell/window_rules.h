// The setup window's fixed rules: its size and place on the primary monitor, kept inside its
// work area, and the web view's browser arguments and data folder as the environment asks for
// them.
#pragma once

#include <optional>
#include <string>

namespace gloamrift {

inline constexpr int kWindowWidth = 960;  // logical pixels
inline constexpr int kWindowHeight = 600;
inline constexpr std::wstring_view kDefaultBrowserArguments =
    L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";

struct WindowRect {
    int x, y, width, height;
};

// The window, scaled by `dpi` (96 = 100 %), centred in the work area; halves are rounded
// toward zero.
WindowRect centred_window(int work_left, int work_top, int work_width, int work_height, unsigned dpi);

// `window` made to lie wholly inside `work` (a monitor's work area): a side longer than the
// work area's becomes as long as it, then the window moves in as little as it must. A window
// that fits, or an empty work area (nothing known of the monitor), leaves it as it is.
WindowRect fit_in_work_area(WindowRect window, WindowRect work);

struct WebViewOptions {
    std::wstring browser_arguments;     // what the web view is started with
    std::wstring data_folder;           // its user-data folder
    std::optional<std::wstring> extra;  // the program's own arguments, when in force (logged)
    // The browser's own keys (reload, find, developer tools), its context menu and developer
    // tools stay on: only when a debug port is asked for, where debugging is the point.
    bool browser_tools = false;
    std::wstring language{};  // the runtime's own texts and formats; empty: the system's
};

// GLOAMRIFT_DEBUG_PORT wins over WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS; either one moves the
// data folder to "GloamriftSetup-webview-debug"; the debug port also keeps the browser's tools.
// A value that is not valid UTF-16 counts as unset.
WebViewOptions choose_web_view_options(const std::optional<std::wstring>& debug_port,
                                       const std::optional<std::wstring>& additional_arguments,
                                       const std::wstring& temp_folder);

bool is_valid_utf16(std::wstring_view text);

}  // namespace gloamrift
