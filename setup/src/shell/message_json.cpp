#include "shell/message_json.h"

#include <string>

namespace gloamrift {

nlohmann::ordered_json message_json(const Message& message) {
    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    const std::vector<std::string_view> names = message.detail_names();
    for (std::size_t k = 0; k < names.size(); ++k) {
        const Message::Detail& detail = message.details()[k];
        nlohmann::ordered_json& value = details[std::string(names[k])];
        if (const auto* text = std::get_if<std::string>(&detail)) {
            value = *text;
        } else if (const auto* count = std::get_if<uint64_t>(&detail)) {
            value = *count;
        } else if (const auto* size = std::get_if<Message::Tenths>(&detail)) {
            value = static_cast<double>(size->tenths) / 10;
        } else {
            value = message_json(*std::get<std::shared_ptr<const Message>>(detail));
        }
    }
    return {{"message", message.text()}, {"id", message.key()}, {"details", std::move(details)}};
}

}  // namespace gloamrift
