#include "core/win32/os_error_format.h"

namespace gloamrift {

std::string format_os_error(std::string_view description, uint32_t code) {
    while (!description.empty() && (description.back() == '\n' || description.back() == '\r')) {
        description.remove_suffix(1);
    }
    // Codes are shown signed, so an HRESULT reads as the negative number it is.
    return std::string(description) + " (os error " + std::to_string(static_cast<int32_t>(code)) + ")";
}

}  // namespace gloamrift
