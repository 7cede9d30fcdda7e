#include "engine/shortcuts.h"

#include "core/process/process_runner.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/powershell_scripts.h"

namespace gloamrift {

std::wstring known_folder(std::string_view name) { return to_wide(run_powershell(known_folder_script(name))); }

void create_shortcut(const std::wstring& shortcut, const std::wstring& target, const std::wstring& working_folder) {
    // Its output is not read: a failure is in the log, and a missing shortcut is no reason to fail the install.
    run_powershell(shortcut_script(to_utf8(shortcut), to_utf8(target), to_utf8(working_folder), product::kName));
}

}  // namespace gloamrift
