#include "app/road.h"

namespace gloamrift {

Road choose_road(const CommandLine& command_line) {
    if (command_line.silent) return command_line.uninstall ? Road::kSilentUninstall : Road::kSilentInstall;
    if (command_line.uninstall && !command_line.from_temp) return Road::kHandOver;
    return Road::kInteractive;
}

}  // namespace gloamrift
