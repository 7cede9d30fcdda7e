// fileholder.exe FILE [--after WATCHED SIZE --for MS]: for the Wine tests, holds FILE open as an
// antivirus scanner or the search indexer does right after a program wrote it: for reading,
// sharing read access only, so that meanwhile nobody can delete, rename or replace it. Prints
// "holding" once it has the file.
//
// Without options it lets go when its standard input ends. With --after it first waits until
// WATCHED has SIZE bytes (read from its directory entry, as the writer may keep it open with no
// sharing until it renames it), then holds MS milliseconds more and lets go. Prints "released" when it
// has let go. Exit code 1 when FILE cannot be opened, 2 on a wrong command line. Never shipped.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console_io.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {

constexpr DWORD kPollMilliseconds = 5;

unique_hfile open_for_reading(const std::string& path, DWORD share) {
    return unique_hfile(CreateFileW(to_wide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

// True once `path` holds `size` bytes.
bool written(const std::string& path, uint64_t size) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(to_wide(path).c_str(), GetFileExInfoStandard, &data)) return false;
    return ((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow) == size;
}

void wait_for_end_of_input() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(input, buffer, sizeof buffer, &read, nullptr) && read > 0) {}
}

int hold(const std::vector<std::string>& args) {
    const bool timed = args.size() == 6 && args[1] == "--after" && args[4] == "--for";
    if (args.size() != 1 && !timed) {
        write_stderr("usage: fileholder FILE [--after WATCHED SIZE --for MS]\r\n");
        return 2;
    }
    const unique_hfile held = open_for_reading(args[0], FILE_SHARE_READ);
    if (!held) {
        write_stderr("cannot open " + args[0] + ": " + last_os_error_text() + "\r\n");
        return 1;
    }
    write_stdout("holding\r\n");
    if (timed) {
        const uint64_t size = std::stoull(args[3]);
        while (!written(args[2], size)) Sleep(kPollMilliseconds);
        Sleep(static_cast<DWORD>(std::stoul(args[5])));
    } else {
        wait_for_end_of_input();
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int, wchar_t**) {
    const int code = gloamrift::standin::hold(gloamrift::standin::command_line_arguments());
    if (code == 0) gloamrift::standin::write_stdout("released\r\n");
    return code;
}
