#include "engine/install_record.h"

#include "core/win32/os_error.h"
#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/shortcuts.h"

namespace gloamrift {
namespace {

const std::wstring kKey(product::kUninstallKey);

// Both setters skip a value that cannot be written: the game is in place by now, and the rest still serves.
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
    if (status != ERROR_SUCCESS) return Status::failure(os_error(status));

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

RegistryKey open_install_record() { return RegistryKey::open(HKEY_CURRENT_USER, kKey); }

std::optional<std::string> read_text_value(const RegistryKey& key, const wchar_t* name) {
    const std::optional<RegistryText> text = key.read_text(name);
    if (!text) return std::nullopt;
    return registry_text(std::u16string_view(reinterpret_cast<const char16_t*>(text->data.data()), text->data.size()),
                         text->type == REG_MULTI_SZ);
}

std::optional<ExistingInstall> find_existing_install() {
    const RegistryKey key = open_install_record();
    const std::optional<std::string> folder = read_text_value(key, L"InstallLocation");
    if (!folder) return std::nullopt;
    ExistingInstall existing{to_wide(*folder), read_text_value(key, L"DisplayVersion").value_or("")};
    // A record whose folder no longer holds the game is no installation.
    if (GetFileAttributesW(join_path(existing.folder, product::kGameExe).c_str()) == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return existing;
}

ShortcutChoice read_shortcut_choice() {
    const std::string list = read_text_value(open_install_record(), L"Shortcuts").value_or("");
    // Asked even when the list is empty, as every silent update does.
    const std::wstring desktop = known_folder("Desktop");
    return shortcut_choice(to_utf8(lower_case(to_wide(list))), to_utf8(lower_case(desktop)));
}

// Unchecked: an uninstall removes what it can rather than stopping half-way.
void delete_install_record() { RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str()); }

}  // namespace gloamrift
