// gate.exe, for the Wine tests: copied in the place of a program that the installer runs (its
// PowerShell), it holds the installer at that step while the test does something meanwhile.
// It creates the file that GLOAMRIFT_GATE_REACHED names, waits until the file that
// GLOAMRIFT_GATE_OPEN names exists, and exits with 0; its arguments are ignored. Exit code 2
// when either variable is missing, 1 when the first file cannot be made. Never shipped.

#include <windows.h>

#include <optional>
#include <string>

#include "console_io.h"
#include "core/product/folders.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {

constexpr DWORD kPollMilliseconds = 10;

int hold_the_caller() {
    const std::optional<std::wstring> reached = environment_variable(L"GLOAMRIFT_GATE_REACHED");
    const std::optional<std::wstring> open = environment_variable(L"GLOAMRIFT_GATE_OPEN");
    if (!reached || !open) {
        write_stderr("gate: GLOAMRIFT_GATE_REACHED and GLOAMRIFT_GATE_OPEN must name files\r\n");
        return 2;
    }
    const unique_hfile marker(
        CreateFileW(reached->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!marker) {
        write_stderr("gate: cannot create " + to_utf8(*reached) + ": " + last_os_error_text() + "\r\n");
        return 1;
    }
    while (GetFileAttributesW(open->c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(kPollMilliseconds);
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int, wchar_t**) { return gloamrift::standin::hold_the_caller(); }
