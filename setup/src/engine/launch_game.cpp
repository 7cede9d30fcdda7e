#include "engine/launch_game.h"

#include <windows.h>

#include <vector>

#include "core/paths/file_names.h"
#include "core/paths/path_join.h"
#include "core/process/command_line_quote.h"
#include "core/process/process_start.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {
namespace {

// The process environment without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS, as a block for
// CreateProcessW. Names compare without regard to case, as Windows compares them.
std::vector<wchar_t> environment_without_web_view_arguments() {
    constexpr std::wstring_view kDropped = L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=";
    std::vector<wchar_t> block;
    const unique_environment_strings strings(GetEnvironmentStringsW());
    if (!strings) return block;
    for (const wchar_t* entry = strings.get(); *entry; entry += wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        // With its terminator.
        if (!starts_with_file_name(text, kDropped)) block.insert(block.end(), text.begin(), text.end() + 1);
    }
    if (block.empty()) block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace

void launch_game(const std::wstring& folder) {
    const std::wstring game_exe = join_path(folder, product::kGameExe);
    const auto line = build_command_line(to_utf8(game_exe), {});
    if (!line) return;
    const std::vector<wchar_t> environment = environment_without_web_view_arguments();
    // A game that cannot be started is not the installer's failure: nothing is reported.
    (void)start_detached_process({.application = game_exe,
                                  .command_line = to_wide(*line),
                                  .creation_flags = DETACHED_PROCESS,
                                  .working_folder = folder,
                                  .environment = environment.data()});
}

}  // namespace gloamrift
