// The silent roads: the work runs to completion on the main thread, without any window,
// and reports only through the exit code and the setup log.
#pragma once

#include "core/arguments/args.h"
#include "engine/machine.h"

namespace gloamrift {

// "/D=" or "--dir=", else the existing installation's folder, else the default folder;
// shortcuts from the command line or, with "/UPDATE", from the record. A failure goes to the
// machine's log. Exit code 0 or 2.
int run_silent_install(Machine& machine, const ArgList& args);

// Uninstalls, with "--remove-data" also the saved progress. A failure goes to the machine's
// log. Exit code 0 or 1.
int run_silent_uninstall(Machine& machine, const ArgList& args);

}  // namespace gloamrift
