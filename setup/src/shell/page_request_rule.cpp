#include "shell/page_request_rule.h"

#include <algorithm>

#include "core/paths/path_rules.h"

namespace gloamrift {

std::optional<std::string> mode_refusal(std::string_view command, bool uninstall_mode) {
    if (uninstall_mode && command == "install")
        return std::string("command `install` is not allowed in uninstall mode");
    if (!uninstall_mode && command == "uninstall") {
        return std::string("command `uninstall` is only allowed in uninstall mode");
    }
    return std::nullopt;
}

bool may_launch_from(std::wstring_view folder, std::span<const std::wstring> launchable, SameFileName same_name) {
    if (!is_absolute_folder(folder)) return false;
    return std::ranges::any_of(launchable, [&](const std::wstring& allowed) {
        return is_absolute_folder(std::wstring_view(allowed)) &&
               same_path_components<wchar_t>(folder, allowed, same_name);
    });
}

std::string launch_refusal(std::string_view folder) {
    return "command `launch` is not allowed for " + std::string(folder) + ": Gloamrift was not installed there";
}

}  // namespace gloamrift
