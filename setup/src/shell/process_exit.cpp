#include "shell/process_exit.h"

#include <windows.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "core/arguments/exit_code.h"

namespace gloamrift {
namespace {

constexpr std::chrono::milliseconds kExitGrace{1500};

}  // namespace

void end_process_now(int exit_code) { TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code)); }

void start_exit_watchdog() {
    try {
        std::thread([] {
            std::this_thread::sleep_for(kExitGrace);
            end_process_now(exit_code::kSuccess);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the orderly exit has to do on its own.
    }
}

}  // namespace gloamrift
