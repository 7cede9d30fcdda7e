#include "shell/page_request_rule.h"

#include <algorithm>

#include "core/paths/path_rules.h"

namespace gloamrift {

std::optional<Message> mode_refusal(std::string_view command, bool uninstall_mode) {
    if (uninstall_mode && command == "install") return make_message<MessageId::kInstallRefusedInUninstall>();
    if (!uninstall_mode && command == "uninstall") return make_message<MessageId::kUninstallRefusedOutsideUninstall>();
    return std::nullopt;
}

bool may_launch_from(std::wstring_view folder, std::span<const std::wstring> launchable, SameFileName same_name) {
    if (!is_absolute_folder(folder)) return false;
    return std::ranges::any_of(launchable, [&](const std::wstring& allowed) {
        return is_absolute_folder(std::wstring_view(allowed)) &&
               same_path_components<wchar_t>(folder, allowed, same_name);
    });
}

Message launch_refusal(std::string_view folder) { return make_message<MessageId::kLaunchRefused>(folder); }

}  // namespace gloamrift
