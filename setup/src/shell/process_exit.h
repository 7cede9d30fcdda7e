// Ending the installer's process where an orderly exit cannot be counted on.
#pragma once

namespace gloamrift {

// Ends the process at once with `exit_code`: no destructor, exit handler or other thread runs
// after it, so nothing can touch what a thread that is still working uses.
void end_process_now(int exit_code);

// The exit watchdog: a thread of its own that sleeps 1.5 s, then ends the process at once with
// exit code 0, in case the orderly exit stalls. It touches nothing else, so it is never joined.
void start_exit_watchdog();

}  // namespace gloamrift
