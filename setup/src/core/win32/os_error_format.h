// The form in which the installer reports a system error: "{description} (os error {code})".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gloamrift {

// `description` is the system's message for `code`; its trailing line break is removed.
std::string format_os_error(std::string_view description, uint32_t code);

}  // namespace gloamrift
