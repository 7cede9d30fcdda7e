// The interactive road: the web runtime check, then the window host.
#pragma once

#include <memory>

#include "core/product/args.h"
#include "core/product/installer_file.h"

namespace gloamrift {

// Runs the interactive installer until its window closes; returns the exit code. An install
// places the files it reads from `installer`.
int run_interactive(const CommandLine& command_line, std::shared_ptr<const InstallerFile> installer);

}  // namespace gloamrift
