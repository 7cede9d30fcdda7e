// The values of the installation record, decided apart from the registry that keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gloamrift {

// One value of the record: its name and its data, a text (REG_SZ, written as UTF-16) or a
// number (REG_DWORD).
struct RecordValue {
    std::wstring name;
    std::variant<std::string, uint32_t> data;

    bool operator==(const RecordValue&) const = default;
};

// The twelve values of an installation in `folder`, in the order they are written: the names
// and versions that Apps & features shows, where the game and its uninstaller are, how to
// uninstall with and without questions, the shortcuts the install made (`shortcut_list`, their
// paths joined by '|'), and the size estimate.
std::vector<RecordValue> install_record_values(const std::wstring& folder, const std::wstring& game_exe,
                                               const std::wstring& uninstaller, const std::string& shortcut_list);

}  // namespace gloamrift
