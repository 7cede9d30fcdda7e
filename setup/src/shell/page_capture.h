// Saving what the web view shows as a PNG file, then ending the installer.
#pragma once

#include <string>

#include "shell/setup_window.h"
#include "shell/webview2/api.h"

namespace gloamrift {

// UI thread. Creates (or truncates) `file` and starts the web view's capture into it. When the
// capture cannot start (no web view, the file cannot be created, the runtime refuses) the
// process ends at once with exit code 3 and no file is left. Once the capture has completed,
// successfully or not, the window is closed with exit code 0 and the exit watchdog started.
void capture_page(ICoreWebView2* web_view, const std::wstring& file, SetupWindow& window);

}  // namespace gloamrift
