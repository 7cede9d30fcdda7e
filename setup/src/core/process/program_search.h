// Where the hidden process runner looks for a child's program file.
//
// Only the Windows system folder, the Windows folder and the absolute folders of PATH are
// searched. The installer's own folder and the working folder are deliberately left out,
// unlike CreateProcess's own search: an installer is usually started from a downloads
// folder, where a planted powershell.exe or cmd.exe would otherwise run in place of the
// system's. A relative PATH entry (".", "bin", "\tools", "C:tools") would lead back into
// the working folder, so it is skipped too.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths/path_rules.h"

namespace gloamrift {

// The system folder, the Windows folder, then each absolute folder of `path_variable`
// (split at ';', double quotes around an entry removed, empty entries skipped), in order.
template <typename Char>
std::vector<std::basic_string<Char>> program_search_folders(std::basic_string_view<Char> system_folder,
                                                            std::basic_string_view<Char> windows_folder,
                                                            std::basic_string_view<Char> path_variable) {
    std::vector<std::basic_string<Char>> folders;
    if (!system_folder.empty()) folders.emplace_back(system_folder);
    if (!windows_folder.empty()) folders.emplace_back(windows_folder);
    while (!path_variable.empty()) {
        const size_t end = std::min(path_variable.find(Char(';')), path_variable.size());
        std::basic_string_view<Char> entry = path_variable.substr(0, end);
        path_variable.remove_prefix(std::min(end + 1, path_variable.size()));
        if (entry.size() >= 2 && entry.front() == Char('"') && entry.back() == Char('"')) {
            entry = entry.substr(1, entry.size() - 2);
        }
        if (is_absolute_folder(entry)) folders.emplace_back(entry);
    }
    return folders;
}

}  // namespace gloamrift
