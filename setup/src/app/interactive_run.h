// The interactive road: the web runtime check, then the window host.
#pragma once

#include <memory>

#include "core/arguments/args.h"
#include "core/payload/installer_file.h"
#include "core/product/setup_log.h"

namespace gloamrift {

// Runs the interactive installer until its window closes; returns the exit code. An install
// places the files it reads from `installer`; `log` outlives the run.
int run_interactive(const CommandLine& command_line, std::shared_ptr<const InstallerFile> installer, SetupLog& log);

}  // namespace gloamrift
