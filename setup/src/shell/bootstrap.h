// The interactive road: the web runtime check, then the window host.
#pragma once

namespace gloamrift {

// Runs the interactive installer until its window closes; returns the exit code.
int run_interactive();

}  // namespace gloamrift
