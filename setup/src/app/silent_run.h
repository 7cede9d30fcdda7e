// The silent roads: the work runs to completion on the main thread, without any window,
// and reports only through the exit code and the setup log.
#pragma once

#include "core/product/args.h"
#include "core/product/installer_file.h"

namespace gloamrift {

// "/D=" or "--dir=", else the existing installation's folder, else the default folder;
// shortcuts from the command line or, with "/UPDATE", from the record; the files from
// `installer`. Exit code 0 or 2.
int run_silent_install(const InstallerFile& installer, const ArgList& args);

// Uninstalls, with "--remove-data" also the saved progress. Exit code 0 or 1.
int run_silent_uninstall(const ArgList& args);

}  // namespace gloamrift
