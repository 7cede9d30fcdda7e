#include "engine/install_record.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/os_error.h"
#include "core/path_join.h"
#include "core/product_info.h"
#include "core/wide_text.h"
#include "engine/shortcuts.h"

namespace gloamrift {
namespace {

const std::wstring kKey(product::kUninstallKey);

void set_text(HKEY key, const wchar_t* name, std::string_view text) {
    const std::wstring wide = to_wide(text);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));  // with the terminator
}

void set_number(HKEY key, const wchar_t* name, DWORD number) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

// Full Unicode lower-casing, the same for the recorded paths and the desktop folder.
std::wstring lower_case(const std::wstring& text) {
    if (text.empty()) return text;
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return text;
    std::wstring lowered(length, L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(),
                                      static_cast<int>(text.size()), lowered.data(), length, nullptr, nullptr, 0);
    if (written <= 0) return text;
    lowered.resize(written);
    return lowered;
}

}  // namespace

Status write_install_record(const std::wstring& folder, const std::wstring& game_exe, const std::wstring& uninstaller,
                            const std::string& shortcut_list) {
    unique_hkey key;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return Status::failure(os_error_text(status));

    const std::string uninstall_string = std::string("\"").append(to_utf8(uninstaller)).append("\" --uninstall");
    set_text(key.get(), L"DisplayName", product::kName);
    set_text(key.get(), L"DisplayVersion", product::kVersion);
    set_text(key.get(), L"Publisher", product::kPublisher);
    set_text(key.get(), L"URLInfoAbout", product::kWebPage);
    set_text(key.get(), L"DisplayIcon", to_utf8(game_exe) + ",0");
    set_text(key.get(), L"InstallLocation", to_utf8(folder));
    set_text(key.get(), L"UninstallString", uninstall_string);
    set_text(key.get(), L"QuietUninstallString", uninstall_string + " /S");
    set_text(key.get(), L"Shortcuts", shortcut_list);
    set_number(key.get(), L"NoModify", 1);
    set_number(key.get(), L"NoRepair", 1);
    set_number(key.get(), L"EstimatedSize", product::kEstimatedSizeKib);
    return Status::success();
}

unique_hkey open_install_record() {
    unique_hkey key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return {};
    return key;
}

std::optional<std::string> read_text_value(HKEY key, const wchar_t* name) {
    std::vector<BYTE> data(512);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            data.resize(std::max<size_t>(size, data.size() * 2));  // the value may grow between two calls
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return std::nullopt;
        std::u16string units(size / sizeof(char16_t), u'\0');
        std::memcpy(units.data(), data.data(), units.size() * sizeof(char16_t));
        return registry_text(units, type == REG_MULTI_SZ);
    }
}

std::optional<ExistingInstall> find_existing_install() {
    const unique_hkey key = open_install_record();
    if (!key) return std::nullopt;
    const std::optional<std::string> folder = read_text_value(key.get(), L"InstallLocation");
    if (!folder) return std::nullopt;
    ExistingInstall existing{to_wide(*folder), read_text_value(key.get(), L"DisplayVersion").value_or("")};
    // A record whose folder no longer holds the game is no installation.
    if (GetFileAttributesW(join_path(existing.folder, product::kGameExe).c_str()) == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return existing;
}

ShortcutChoice read_shortcut_choice() {
    std::string list;
    if (const unique_hkey key = open_install_record()) list = read_text_value(key.get(), L"Shortcuts").value_or("");
    // Asked even when the list is empty, as every silent update does.
    const std::wstring desktop = known_folder("Desktop");
    return shortcut_choice(to_utf8(lower_case(to_wide(list))), to_utf8(lower_case(desktop)));
}

void delete_install_record() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str()); }

}  // namespace gloamrift
