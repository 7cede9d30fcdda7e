#include "app/interactive_run.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <string_view>

#include "core/arguments/exit_code.h"
#include "core/product/folders.h"
#include "core/product/status.h"
#include "core/text/wide_text.h"
#include "shell/command_bridge.h"
#include "shell/native_texts.h"
#include "shell/page_preview.h"
#include "shell/process_exit.h"
#include "shell/runtime_notice.h"
#include "shell/setup_window.h"
#include "shell/ui_language.h"
#include "shell/web_view_host.h"
#include "shell/webview2/loader.h"
#include "shell/window_rules.h"

namespace gloamrift {
namespace {

// The standard error stream of a GUI process exists only when the caller redirected it.
void write_standard_error(std::string_view text) {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // Unchecked: the exit code reports the failure whether or not the caller's stream takes the text.
    WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

WebViewOptions web_view_options(const std::string& language) {
    const auto debug_port = environment_variable(L"GLOAMRIFT_DEBUG_PORT");
    const bool port_in_force = debug_port && is_valid_utf16(*debug_port);
    const auto additional =
        port_in_force ? std::nullopt : environment_variable(L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    WebViewOptions options = choose_web_view_options(debug_port, additional, temp_dir());
    options.language = to_wide(language);
    return options;
}

// The window with its web view, the bridge answering the page's calls, and the log lines of
// the build. Fails with the error that "window build failed" reports.
Status build_setup_window(SetupWindow& window, WebViewHost& host, CommandBridge& bridge,
                          const CommandLine& command_line, const std::string& language, SetupLog& log) {
    const NativeTexts& texts = native_texts(language);
    const std::wstring title(command_line.uninstall ? texts.uninstall_title : texts.setup_title);
    const WebViewOptions options = web_view_options(language);
    if (options.extra) {
        // A failure shows when the web view starts.
        SHCreateDirectoryExW(nullptr, options.data_folder.c_str(), nullptr);
        log.append("debug args: " + to_utf8(*options.extra));
    }
    log.append("building window");
    Status built = window.create(title, reads_right_to_left(language));
    if (built.ok()) built = host.create(options, [&bridge](PageCall call) { bridge.dispatch(std::move(call)); });
    // Closed by the user while the web view was being made: neither built nor failed; the run
    // loop ends at once with the close's exit code.
    if (built.ok() && !window.handle()) return built;
    log.append(built.ok() ? std::string("window ok") : "window build failed: " + built.message());
    return built;
}

// Dispatches the UI thread's messages until the window has closed; the exit code it asked for.
int run_loop() {
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        // GetMessageW fails for an invalid window or message pointer, and this call passes neither.
        if (got < 0) return exit_code::kSuccess;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int run_setup_host(const CommandLine& command_line, const std::string& language,
                   std::shared_ptr<const InstallerFile> installer, SetupLog& log) {
    // The web view calls back on this thread, which must be a single-threaded apartment.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        write_standard_error("Gloamrift Setup failed to start: COM could not be initialised\n");
        return exit_code::kHostFailed;
    }
    SetupWindow window;
    WebViewHost host(window);
    CommandBridge bridge(window, host, command_line, language, std::move(installer), log);
    PagePreview preview(command_line, window, host);
    host.on_page_load([&preview](PageLoad load) { preview.on_page_load(load); });
    if (const Status built = build_setup_window(window, host, bridge, command_line, language, log); !built.ok()) {
        write_standard_error("Gloamrift Setup failed to start: WindowBuild(\"" + built.message() + "\")\n");
        return exit_code::kHostFailed;
    }
    const int exit_code = run_loop();

    // The window was closed while an install or uninstall still runs. Its worker cannot be
    // stopped: a PowerShell step waits with no time limit, and a pipeline is built to run to
    // its end, nothing rolled back. Waiting would keep an installer without a window alive for
    // as long as that takes, so the process ends here, as the exit watchdog would, before any
    // object of this thread is destroyed. The setup log stays whole: each line is one write.
    if (bridge.pipeline_running()) end_process_now(exit_code);
    return exit_code;
}

}  // namespace

int run_interactive(const CommandLine& command_line, std::shared_ptr<const InstallerFile> installer, SetupLog& log) {
    const std::string language = setup_language(command_line.args);
    if (!check_web_runtime()) {
        tell_runtime_missing(language);
        return exit_code::kSuccess;
    }
    return run_setup_host(command_line, language, std::move(installer), log);
}

}  // namespace gloamrift
