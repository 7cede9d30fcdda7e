// Thin wrapper over CreateProcessW for children that the installer does not wait for.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/product/status.h"

namespace gloamrift {

struct DetachedStart {
    std::wstring application{};   // full path of the program file
    std::wstring command_line{};  // the whole line, program name first
    DWORD creation_flags = 0;
    std::optional<std::wstring> working_folder{};  // inherited when absent
    const wchar_t* environment = nullptr;          // UTF-16 block; inherited when null
    // An inheritable handle that becomes the child's standard input, its output streams then
    // going to the null device; the child inherits these and nothing else. When null, the
    // child inherits no handle and has the installer's standard streams.
    HANDLE standard_input = nullptr;
};

// Starts the process and closes its handles at once. Fails with the system's error text.
Status start_detached_process(const DetachedStart& start);

}  // namespace gloamrift
