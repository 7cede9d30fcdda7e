// The messages that the pages post to the program, read from their JSON text: a request to
// minimize or drag the window, or a call of one of the bridge's commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace gloamrift {

struct MinimizeRequest {};
struct DragRequest {};

struct PageCall {
    long long id = 0;
    std::string command;
    nlohmann::json args;  // an empty object when the message has none
};

using PageMessage = std::variant<MinimizeRequest, DragRequest, PageCall>;

// Absent for text that is not a JSON object, for an unknown "kind", and for a call without
// an integer "id" or a string "command"; such messages are ignored.
std::optional<PageMessage> read_page_message(std::string_view json_text);

}  // namespace gloamrift
