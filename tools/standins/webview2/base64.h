// Base64 as the DevTools protocol uses it for binary data (response bodies, screenshots), and
// for the WebSocket handshake key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift::standin {

[[nodiscard]] std::string base64_encode(std::string_view bytes);

// Empty when text is not base64.
[[nodiscard]] std::optional<std::string> base64_decode(std::string_view text);

}  // namespace gloamrift::standin
