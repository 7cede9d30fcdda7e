#include "engine/stop_game.h"

#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/powershell_scripts.h"

namespace gloamrift {
namespace {

// A stopped process may hold its executable open a moment longer; the pause is kept
// whether or not anything was stopped.
constexpr std::chrono::milliseconds kAfterStopping{400};

}  // namespace

void stop_game(Machine& machine, const std::wstring& folder) {
    constexpr std::wstring_view exe = product::kGameExe;
    const std::string process_name = to_utf8(exe.substr(0, exe.size() - std::wstring_view(L".exe").size()));
    // Its output is not read: a game still running shows later as a refused move or delete.
    machine.run_powershell(stop_script(process_name, to_utf8(join_path(folder, product::kGameExe))));
    machine.clock().sleep_for(kAfterStopping);
}

}  // namespace gloamrift
