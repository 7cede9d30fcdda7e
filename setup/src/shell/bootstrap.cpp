#include "shell/bootstrap.h"

#include <windows.h>

#include <string_view>

#include "core/exit_code.h"

namespace gloamrift {
namespace {

// The standard error stream of a GUI process exists only when the caller redirected it.
void write_standard_error(std::string_view text) {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

int run_interactive() {
    // This build has no window host yet: end the way a host that cannot start ends.
    write_standard_error("Gloamrift Setup failed to start: WindowHost(\"the setup window is not part of this build\")\n");
    return exit_code::kHostFailed;
}

}  // namespace gloamrift
