// One run of the installer, from its parsed command line to its exit code.
#pragma once

#include "core/arguments/args.h"

namespace gloamrift {

// Writes the first log line and follows the road the command line chooses: a silent install
// or uninstall, the hand-over of an interactive uninstall to its temporary copy, or the
// setup window. Returns the process's exit code.
int run_setup(const CommandLine& command_line);

}  // namespace gloamrift
