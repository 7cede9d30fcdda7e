// Where this library was loaded from: its resources, and the folder that holds it.
#pragma once

#include <windows.h>

#include <string>

namespace gloamrift::standin {

// This library's own module (not the host program's).
[[nodiscard]] HMODULE this_library();

// The folder this library was loaded from, without a trailing backslash.
[[nodiscard]] std::wstring library_folder();

}  // namespace gloamrift::standin
