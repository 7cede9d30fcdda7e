// The choice of road for one run, from its command line alone.
#pragma once

#include "core/arguments/args.h"

namespace gloamrift {

enum class Road {
    kSilentInstall,    // "/S" without "--uninstall"
    kSilentUninstall,  // "/S" with "--uninstall"
    kHandOver,         // an interactive uninstall that first moves to its copy in the temporary folder
    kInteractive,      // the setup window (install, update, or the relocated copy's uninstall)
};

Road choose_road(const CommandLine& command_line);

}  // namespace gloamrift
