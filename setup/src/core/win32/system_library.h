// System DLLs loaded from the system folder alone, and typed look-ups of what a module exports.
//
// Windows looks for a load-time import that is not a KnownDLL in the folder of the .exe before
// the system folder. The installer runs from Downloads and the uninstaller from the temporary
// folder, where anyone's file may lie, so the import table names KnownDLLs only: every other
// system DLL comes through load_system_library, and the process's own search is narrowed to the
// system folder before anything else runs.
#pragma once

#include <windows.h>

#include "core/win32/unique_handle.h"

namespace gloamrift {

// Narrows every later DLL search of the process (LoadLibrary without a path, and the imports of
// what it loads) to the system folder. The first call of the program; false when the system
// refuses, with the last-error value set.
bool restrict_dll_search_to_system_folder();

// Loads a system DLL by its file name ("dwmapi.dll") from the system folder alone. Empty, with the
// last-error value set, when it cannot be loaded.
[[nodiscard]] unique_hmodule load_system_library(const wchar_t* file_name);

// The function `name` that `module` exports, as a pointer of type Function; null when the module
// is null or does not export it.
template <typename Function>
Function* module_function(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace gloamrift
