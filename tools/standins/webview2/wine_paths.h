// Path translation between the Windows side and the Unix side of Wine, through the functions
// Wine's kernel32 exports for exactly this. The stand-in only ever runs under Wine.
#pragma once

#include <optional>
#include <string>

namespace gloamrift::standin {

// "C:\users\me\Temp\x" -> "/home/me/.wine/drive_c/users/me/Temp/x"; empty when not under Wine.
[[nodiscard]] std::optional<std::string> unix_path_of(const std::wstring& windows_path);

// "/usr/bin/python3" -> "Z:\usr\bin\python3"; empty when not under Wine.
[[nodiscard]] std::optional<std::wstring> windows_path_of(const std::string& unix_path);

}  // namespace gloamrift::standin
