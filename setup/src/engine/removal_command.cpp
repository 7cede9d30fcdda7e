#include "engine/removal_command.h"

#include <algorithm>

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"

namespace gloamrift {
namespace {

// Four echo requests one second apart: the installer has ended by the time they are done.
constexpr std::string_view kWaitArguments = " 127.0.0.1 -n 4 >nul & ";

// True when `text` reaches the command unchanged between double quotes.
bool stays_literal_in_quotes(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c == '%' || c == '"' || static_cast<unsigned char>(c) < 0x20; });
}

// True when some component is "." or "..": a full path has none, and one that has them
// may name another folder than it seems to.
bool has_dot_components(std::string_view path) {
    while (!path.empty()) {
        const size_t end = std::min(path.find_first_of("\\/"), path.size());
        const std::string_view component = path.substr(0, end);
        if (component == "." || component == "..") return true;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return false;
}

std::string quoted(std::string_view text) { return std::string("\"").append(text).append("\""); }

RemovalCommand command_in(std::string_view working_folder, std::string_view ping, std::string_view removal) {
    // "/s": cmd takes off the first and the last quote of the line and keeps the rest as it is.
    return {std::string(working_folder), quoted(quoted(ping) + std::string(kWaitArguments) + std::string(removal))};
}

}  // namespace

std::optional<RemovalCommand> removal_command(const RemovalRequest& request) {
    if (!is_absolute_folder(request.ping) || !stays_literal_in_quotes(request.ping)) return std::nullopt;
    if (!is_absolute_folder(request.folder) || has_dot_components(request.folder)) return std::nullopt;

    if (stays_literal_in_quotes(request.folder)) {
        if (request.system_folder.empty()) return std::nullopt;
        // A root has no parent: it is never removed whole, whatever it holds.
        const bool whole = request.scope == RemovalScope::kWholeFolder && !parent_folder(request.folder).empty();
        const std::string removal = whole ? "rmdir /s /q " + quoted(without_trailing_separators(request.folder))
                                          : "del /f /q " + quoted(join_path(request.folder, request.uninstaller));
        return command_in(request.system_folder, request.ping, removal);
    }
    if (!is_drive_path(request.folder)) return std::nullopt;
    return command_in(request.folder, request.ping, "del /f /q " + quoted(request.uninstaller));
}

}  // namespace gloamrift
