// The interactive road: the web runtime check, then the window host.
#pragma once

#include "core/product/args.h"

namespace gloamrift {

// Runs the interactive installer until its window closes; returns the exit code.
int run_interactive(const CommandLine& command_line);

}  // namespace gloamrift
