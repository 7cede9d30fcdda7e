// The folders that the installer derives from the environment. Each is computed afresh
// on every call; nothing is cached.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gloamrift {

// The current user's temporary folder as the system reports it (GetTempPath2W where the
// system has it, else GetTempPathW), with its trailing backslash.
std::wstring temp_dir();

// The Windows system folder ("C:\Windows\system32") and the Windows folder, without a
// trailing backslash; empty when the system cannot tell.
std::wstring system_folder();
std::wstring windows_folder();

// %LOCALAPPDATA% whatever it holds, or the temporary folder when the variable is absent.
std::wstring local_app_data();

// local_app_data\Programs\Gloamrift.
std::wstring default_install_dir();

// local_app_data\com.kestrune.gloamrift, where the game keeps the player's progress.
std::wstring saved_data_dir();

// The full path of the file that `module` was loaded from.
std::optional<std::wstring> module_path(HMODULE module);

// The full path of the running executable.
std::optional<std::wstring> running_executable_path();

// A variable of the process environment; absent when it is not set.
std::optional<std::wstring> environment_variable(const wchar_t* name);

}  // namespace gloamrift
