#include "engine/record_values.h"

#include "core/product/product_info.h"
#include "core/text/wide_text.h"

namespace gloamrift {

std::vector<RecordValue> install_record_values(const std::wstring& folder, const std::wstring& game_exe,
                                               const std::wstring& uninstaller, const std::string& shortcut_list) {
    const std::string uninstall_string = std::string("\"").append(to_utf8(uninstaller)).append("\" --uninstall");
    auto text = [](const wchar_t* name, std::string_view value) {
        return RecordValue{.name = name, .data = std::string(value)};
    };
    auto number = [](const wchar_t* name, uint32_t value) { return RecordValue{.name = name, .data = value}; };
    return {
        text(L"DisplayName", product::kName),
        text(L"DisplayVersion", product::kVersion),
        text(L"Publisher", product::kPublisher),
        text(L"URLInfoAbout", product::kWebPage),
        text(L"DisplayIcon", to_utf8(game_exe) + ",0"),
        text(L"InstallLocation", to_utf8(folder)),
        text(L"UninstallString", uninstall_string),
        text(L"QuietUninstallString", uninstall_string + " /S"),
        text(L"Shortcuts", shortcut_list),
        number(L"NoModify", 1),
        number(L"NoRepair", 1),
        number(L"EstimatedSize", product::kEstimatedSizeKib),
    };
}

}  // namespace gloamrift
