// The system's text for an error code, in the installer's message form.
#pragma once

#include <windows.h>

#include <string>

#include "core/product/message.h"

namespace gloamrift {

// "{description} (os error {code})", the description from the system's message table.
std::string os_error_text(DWORD code);

// os_error_text for GetLastError(), read before anything else can change it.
std::string last_os_error_text();

// The system's text for `code` as the message of a failure.
Message os_error(DWORD code);

// os_error for GetLastError(), read before anything else can change it.
Message last_os_error();

}  // namespace gloamrift
