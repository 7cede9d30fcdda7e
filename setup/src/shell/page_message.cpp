#include "shell/page_message.h"

namespace gloamrift {

std::optional<PageMessage> read_page_message(std::string_view json_text) {
    const nlohmann::json message = nlohmann::json::parse(json_text, nullptr, false);
    if (!message.is_object()) return std::nullopt;
    // Every field is type-checked before it is read: a page can send any JSON, and a reading
    // that throws here would end the program from inside the web view's callback.
    const auto kind = message.find("kind");
    if (kind == message.end() || !kind->is_string()) return std::nullopt;
    if (*kind == "minimize") return MinimizeRequest{};
    if (*kind == "drag") return DragRequest{};
    const auto id = message.find("id");
    const auto command = message.find("command");
    if (*kind != "invoke" || id == message.end() || !id->is_number_integer() || command == message.end() ||
        !command->is_string()) {
        return std::nullopt;
    }
    return PageCall{id->get<long long>(), command->get<std::string>(), message.value("args", nlohmann::json::object())};
}

}  // namespace gloamrift
