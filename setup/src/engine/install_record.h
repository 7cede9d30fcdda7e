// The installation record: the per-user uninstall key that lists the game in Apps &
// features and is the installer's only memory of an installation.
#pragma once

#include <optional>
#include <string>

#include "core/product/status.h"
#include "core/win32/registry_key.h"
#include "engine/record_text.h"

namespace gloamrift {

struct ExistingInstall {
    std::wstring folder;  // "InstallLocation"
    std::string version;  // "DisplayVersion", empty when the record has none
};

// Creates or opens the key and writes its twelve values; a value that cannot be written
// is skipped, values of others stay. Fails only when the key cannot be created or opened.
Status write_install_record(const std::wstring& folder, const std::wstring& game_exe, const std::wstring& uninstaller,
                            const std::string& shortcut_list);

// The recorded installation, when the record names a folder that still holds the game.
std::optional<ExistingInstall> find_existing_install();

// Which shortcuts the last install made, from the recorded shortcut list; neither when
// there is no record.
ShortcutChoice read_shortcut_choice();

// Deletes the key with everything below it; the outcome is not reported.
void delete_install_record();

// The key opened for reading; empty when it cannot be opened.
RegistryKey open_install_record();

// A text value of `key` by the readers' rule (record_text.h): REG_SZ, REG_EXPAND_SZ and
// REG_MULTI_SZ of any length, as UTF-8; absent when missing, of another type or unreadable,
// or when `key` is empty.
std::optional<std::string> read_text_value(const RegistryKey& key, const wchar_t* name);

}  // namespace gloamrift
