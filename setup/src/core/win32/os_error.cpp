#include "core/win32/os_error.h"

#include "core/win32/os_error_format.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift {

std::string os_error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const unique_local_ptr<wchar_t> owner(buffer);
    const std::string description = length ? to_utf8(std::wstring_view(buffer, length)) : "Unknown error";
    return format_os_error(description, code);
}

std::string last_os_error_text() { return os_error_text(GetLastError()); }

Message os_error(DWORD code) { return system_error_message(os_error_text(code)); }

Message last_os_error() { return os_error(GetLastError()); }

}  // namespace gloamrift
