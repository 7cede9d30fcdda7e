#include "shell/runtime_notice.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "core/folders.h"
#include "core/process_runner.h"
#include "core/product_info.h"

namespace gloamrift {
namespace {

constexpr wchar_t kRuntimeMissingText[] =
    L"Gloamrift needs the Microsoft Edge WebView2 Runtime, which is missing on this PC. The download page will "
    L"open now; install it, then run Gloamrift Setup again.";
constexpr std::string_view kRuntimeDownloadPage = "https://go.microsoft.com/fwlink/p/?LinkId=2124703";

}  // namespace

void tell_runtime_missing() {
    MessageBoxW(nullptr, kRuntimeMissingText, std::wstring(product::kSetupNameW).c_str(), MB_OK | MB_ICONINFORMATION);
    // The empty argument is the window title that start expects before a quoted target. The
    // system folder as working folder: cmd looks there first for whatever it is to start, and
    // the installer's own working folder is usually a downloads folder.
    static_cast<void>(start_detached("cmd.exe", {{"/c"}, {"start"}, {""}, {std::string(kRuntimeDownloadPage)}},
                                     system_folder(), CREATE_NO_WINDOW));
}

}  // namespace gloamrift
