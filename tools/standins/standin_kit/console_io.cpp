#include "console_io.h"

#include <windows.h>

#include "core/arguments/command_line.h"

namespace gloamrift::standin {
namespace {

void write_all(DWORD stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream);
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
        text.remove_prefix(written);
    }
}

}  // namespace

std::vector<std::string> command_line_arguments() {
    std::vector<std::string> arguments = process_arguments();
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return arguments;
}

void write_stdout(std::string_view text) { write_all(STD_OUTPUT_HANDLE, text); }

void write_stderr(std::string_view text) { write_all(STD_ERROR_HANDLE, text); }

}  // namespace gloamrift::standin
