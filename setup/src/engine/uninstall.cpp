#include "engine/uninstall.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "core/folders.h"
#include "core/path_join.h"
#include "core/product_info.h"
#include "core/setup_log.h"
#include "core/wide_text.h"
#include "engine/file_removal.h"
#include "engine/install_record.h"
#include "engine/record_text.h"
#include "engine/stop_game.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

constexpr std::string_view kNotFound = "Gloamrift install not found";

// The copy that an interactive uninstall runs from lies in the temporary folder; that
// folder is no installation, and nothing in it may be deleted or handed to the removal.
bool is_relocated_copy(const std::wstring& executable, std::wstring_view folder) {
    const std::wstring_view name = std::wstring_view(executable).substr(folder.size());
    const std::wstring_view relocated = product::kRelocatedUninstaller;
    const bool relocated_name = CompareStringOrdinal(name.data(), static_cast<int>(name.size()), relocated.data(),
                                                     static_cast<int>(relocated.size()), TRUE) == CSTR_EQUAL;
    return relocated_name || same_path_components<wchar_t>(folder, temp_dir());
}

struct Located {
    std::wstring folder;
    std::string shortcut_list;
};

// The recorded folder, else the folder that holds the running executable (the installed
// uninstaller run without a record). An empty recorded folder counts as none: it would
// make the deletions relative to whatever the working folder is.
Result<Located> locate_installation(HKEY key) {
    Located located;
    if (key) located.shortcut_list = read_text_value(key, L"Shortcuts").value_or("");
    if (const auto recorded = key ? read_text_value(key, L"InstallLocation") : std::nullopt;
        recorded && !recorded->empty()) {
        located.folder = to_wide(*recorded);
        return located;
    }
    const std::optional<std::wstring> self = running_executable_path();
    if (!self) return Result<Located>::failure(std::string(kNotFound));
    const size_t separator = self->find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator == 0) return Result<Located>::failure(std::string(kNotFound));
    const std::wstring_view folder = std::wstring_view(*self).substr(0, separator + 1);
    if (is_relocated_copy(*self, folder)) return Result<Located>::failure(std::string(kNotFound));
    located.folder = std::wstring(folder.substr(0, separator));
    return located;
}

}  // namespace

Result<std::wstring> run_uninstall(bool erase_saved_data, bool paced, const ProgressSink& sink) {
    // Held open for the whole run, also while the record is deleted below.
    const unique_hkey key = open_install_record();
    const Result<Located> located = locate_installation(key.get());
    if (!located.ok()) return Result<std::wstring>::failure(located.message());
    const std::wstring& folder = located.value().folder;
    auto pause = [paced](milliseconds length) {
        if (paced) std::this_thread::sleep_for(length);
    };

    sink(10, "Closing Gloamrift");
    stop_game(folder);
    pause(milliseconds(500));

    sink(35, "Removing shortcuts");
    for (const std::string_view shortcut : split_shortcut_list(located.value().shortcut_list)) {
        delete_file(to_wide(shortcut));
    }
    pause(milliseconds(500));

    sink(60, "Removing game files");
    delete_file(join_path(folder, product::kGameExe));
    pause(milliseconds(500));

    if (erase_saved_data) {
        sink(75, "Erasing saved progress");
        remove_folder_tree(saved_data_dir());
        pause(milliseconds(400));
    }

    sink(90, "Unregistering");
    delete_install_record();
    pause(milliseconds(400));

    sink(100, "Gloamrift has been removed");
    log_line("uninstalled from " + to_utf8(folder) + " (data removed: " + (erase_saved_data ? "true" : "false") + ")");
    return folder;
}

}  // namespace gloamrift
