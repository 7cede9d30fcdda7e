#include "app/relocation.h"

#include <windows.h>

#include "core/process/command_line_quote.h"
#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/process/process_start.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"

namespace gloamrift {

bool hand_over_to_temporary_copy(const ArgList& args) {
    const auto self = running_executable_path();
    if (!self) return false;
    const std::wstring copy = join_path(temp_dir(), product::kRelocatedUninstaller);
    // Fails while an earlier copy still runs from there; the uninstall then stays in place.
    if (!CopyFileW(self->c_str(), copy.c_str(), FALSE)) return false;

    std::vector<CommandArgument> arguments;
    for (size_t i = 1; i < args.size(); ++i) arguments.push_back({args[i]});
    arguments.push_back({"--from-temp"});
    const auto line = build_command_line(to_utf8(copy), arguments);
    if (!line) return false;
    return start_detached_process(
               {.application = copy, .command_line = to_wide(*line), .creation_flags = DETACHED_PROCESS})
        .ok();
}

}  // namespace gloamrift
