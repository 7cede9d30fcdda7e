// Text at the Windows boundary: UTF-16 for the system, UTF-8 everywhere else.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace standin {

// Unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view text);
// Invalid UTF-8 sequences become U+FFFD.
std::wstring to_wide(std::string_view text);

// The system's description of a Win32 error code or an HRESULT, followed by its number:
// "Access is denied. (os error 5)" or "... (HRESULT 0x80070005)".
std::string os_error_text(DWORD code);
std::string hresult_text(HRESULT result);

}  // namespace standin
