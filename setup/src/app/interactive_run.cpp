#include "app/interactive_run.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <string_view>

#include "core/exit_code.h"
#include "core/folders.h"
#include "core/process_runner.h"
#include "core/product_info.h"
#include "core/setup_log.h"
#include "core/wide_text.h"
#include "engine/folder_removal.h"
#include "shell/command_bridge.h"
#include "shell/setup_window.h"
#include "shell/web_view_host.h"
#include "shell/window_rules.h"
#include "shell/webview2/loader.h"

namespace gloamrift {
namespace {

constexpr wchar_t kRuntimeMissingText[] =
    L"Gloamrift needs the Microsoft Edge WebView2 Runtime, which is missing on this PC. The download page will "
    L"open now; install it, then run Gloamrift Setup again.";
constexpr std::string_view kRuntimeDownloadPage = "https://go.microsoft.com/fwlink/p/?LinkId=2124703";

// The standard error stream of a GUI process exists only when the caller redirected it.
void write_standard_error(std::string_view text) {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int runtime_missing() {
    MessageBoxW(nullptr, kRuntimeMissingText, std::wstring(product::kSetupNameW).c_str(), MB_OK | MB_ICONINFORMATION);
    // The empty argument is the window title that start expects before a quoted target.
    (void)start_detached("cmd.exe", {{"/c"}, {"start"}, {""}, {std::string(kRuntimeDownloadPage)}}, std::nullopt,
                         CREATE_NO_WINDOW);
    return exit_code::kSuccess;
}

WebViewOptions web_view_options() {
    const auto debug_port = environment_variable(L"GLOAMRIFT_DEBUG_PORT");
    const bool port_in_force = debug_port && is_valid_utf16(*debug_port);
    const auto additional =
        port_in_force ? std::nullopt : environment_variable(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    return choose_web_view_options(debug_port, additional, temp_dir());
}

int run_setup_host(const CommandLine& command_line) {
    // The web view calls back on this thread, which must be a single-threaded apartment.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        write_standard_error("Gloamrift Setup failed to start: COM could not be initialised\n");
        return exit_code::kHostFailed;
    }
    SetupWindow window;
    WebViewHost host(window);
    CommandBridge bridge(window, host, command_line);

    const std::wstring title = command_line.uninstall ? L"Uninstall Gloamrift" : std::wstring(product::kSetupNameW);
    const WebViewOptions options = web_view_options();
    if (options.extra) {
        SHCreateDirectoryExW(nullptr, options.data_folder.c_str(),
                             nullptr);  // a failure shows when the web view starts
        log_line("debug args: " + to_utf8(*options.extra));
    }
    log_line("building window");
    std::string error;
    const bool built = window.create(title, error) &&
                       host.create(
                           options, [&bridge](PageCall call) { bridge.dispatch(std::move(call)); }, nullptr, error);
    if (!built) {
        log_line("window build failed: " + error);
        write_standard_error("Gloamrift Setup failed to start: WindowBuild(\"" + error + "\")\n");
        return exit_code::kHostFailed;
    }
    log_line("window ok");

    MSG message;
    int exit_code = exit_code::kSuccess;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) exit_code = static_cast<int>(message.wParam);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The run loop's exit: however the window closed, an emptied folder is removed now.
    if (const auto folder = bridge.pending_removal()) schedule_folder_removal(*folder);
    return exit_code;
}

}  // namespace

int run_interactive(const CommandLine& command_line) {
    if (!check_web_runtime()) return runtime_missing();
    return run_setup_host(command_line);
}

}  // namespace gloamrift
