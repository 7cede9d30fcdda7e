#include "shell/runtime_notice.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "core/product/folders.h"
#include "core/process/process_runner.h"
#include "shell/native_texts.h"
#include "shell/ui_language.h"

namespace gloamrift {
namespace {

constexpr std::string_view kRuntimeDownloadPage = "https://go.microsoft.com/fwlink/p/?LinkId=2124703";

}  // namespace

void tell_runtime_missing(std::string_view language) {
    const NativeTexts& texts = native_texts(language);
    // A right-to-left language reads so in the title and the message, set against the right.
    const UINT reading = reads_right_to_left(std::string(language)) ? MB_RTLREADING | MB_RIGHT : 0;
    MessageBoxW(nullptr, std::wstring(texts.runtime_missing).c_str(), std::wstring(texts.setup_title).c_str(),
                MB_OK | MB_ICONINFORMATION | reading);
    // The empty argument is the window title that start expects before a quoted target. The
    // system folder as working folder: cmd looks there first for whatever it is to start, and
    // the installer's own working folder is usually a downloads folder. A page that does not
    // open is no failure: the notice has already said what is missing.
    static_cast<void>(start_detached("cmd.exe", {{"/c"}, {"start"}, {""}, {std::string(kRuntimeDownloadPage)}},
                                     system_folder(), CREATE_NO_WINDOW));
}

}  // namespace gloamrift
