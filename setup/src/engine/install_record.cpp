#include "engine/install_record.h"

namespace gloamrift {

Status write_install_record(const std::wstring&, const std::wstring&, const std::wstring&, const std::string&) {
    return Status::success();
}

std::optional<ExistingInstall> find_existing_install() { return std::nullopt; }

ShortcutChoice read_shortcut_choice() { return {}; }

void delete_install_record() {}

}  // namespace gloamrift
