#include "engine/removal_command.h"

#include <algorithm>

#include "core/paths/path_rules.h"

namespace gloamrift {
namespace {

// Returns when the installer has ended: its pipe on the interpreter's standard input closes.
constexpr std::string_view kWaitForEnd = "set /p gloamrift_ended=";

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

// Waits for the end, then deletes `file` with kRemovalTries tries, the first at once and
// each later one only while the file is still there, a second after the one before.
std::string deletion(std::string_view ping, std::string_view file) {
    const std::string remove = "del /f /q " + quoted(file);
    std::string line = std::string(kWaitForEnd) + " & " + remove;
    for (int tries = 1; tries < kRemovalTries; ++tries) {
        line += " & if exist " + quoted(file) + " (" + quoted(ping) + " 127.0.0.1 -n 2 & " + remove + ")";
    }
    return line;
}

RemovalCommand command_in(std::string_view working_folder, std::string command) {
    // "/s": cmd takes off the first and the last quote of the line and keeps the rest as it is.
    return {std::string(working_folder), quoted(command)};
}

}  // namespace

std::optional<RemovalCommand> removal_command(const RemovalRequest& request) {
    if (!is_absolute_folder(request.ping) || !stays_literal_in_quotes(request.ping)) return std::nullopt;
    if (!is_absolute_folder(request.file) || has_dot_components(request.file)) return std::nullopt;
    const std::string_view folder = parent_folder(request.file);
    const std::string_view name = last_component(request.file);
    if (folder.empty() || name.empty()) return std::nullopt;

    if (stays_literal_in_quotes(request.file)) {
        if (request.system_folder.empty()) return std::nullopt;
        return command_in(request.system_folder, deletion(request.ping, request.file));
    }
    if (!is_drive_path(folder) || !stays_literal_in_quotes(name)) return std::nullopt;
    return command_in(folder, deletion(request.ping, name));
}

}  // namespace gloamrift
