#include "console_io.h"

#include <windows.h>
#include <shellapi.h>

#include "win_owners.h"
#include "win_text.h"

namespace standin {
namespace {

void write_all(DWORD stream, std::string_view text) {
    HANDLE handle = ::GetStdHandle(stream);
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0)
            return;
        text.remove_prefix(written);
    }
}

}  // namespace

std::vector<std::string> command_line_arguments() {
    int count = 0;
    UniqueLocalArgv argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int i = 1; argv && i < count; ++i) arguments.push_back(to_utf8(argv.get()[i]));
    return arguments;
}

void write_stdout(std::string_view text) { write_all(STD_OUTPUT_HANDLE, text); }

void write_stderr(std::string_view text) { write_all(STD_ERROR_HANDLE, text); }

}  // namespace standin
