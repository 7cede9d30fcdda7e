#include "core/product/message.h"

namespace gloamrift {
namespace {

void append_detail(std::string& text, const Message::Detail& detail) {
    if (const auto* words = std::get_if<std::string>(&detail)) {
        text += *words;
    } else if (const auto* count = std::get_if<uint64_t>(&detail)) {
        text += std::to_string(*count);
    } else if (const auto* size = std::get_if<Message::Tenths>(&detail)) {
        text += std::to_string(size->tenths / 10);
        if (size->tenths % 10 != 0) {
            text += '.';
            text += static_cast<char>('0' + size->tenths % 10);
        }
    } else {
        text += std::get<std::shared_ptr<const Message>>(detail)->text();
    }
}

}  // namespace

std::vector<std::string_view> Message::detail_names() const {
    std::vector<std::string_view> names;
    message_placeholders::for_each_name(message_template(id_).english,
                                        [&](std::string_view name) { names.push_back(name); });
    return names;
}

Message::Message(MessageId id, std::vector<Detail> details) : id_(id), details_(std::move(details)) {
    const std::string_view english = message_template(id_).english;
    const std::vector<std::string_view> names = detail_names();
    std::size_t from = 0;
    for (std::size_t at = english.find('{'); at != std::string_view::npos; at = english.find('{', at + 1)) {
        const std::string_view name = message_placeholders::name_at(english, at);
        if (!message_placeholders::is_placeholder(name)) continue;
        text_.append(english.substr(from, at - from));
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] == name) append_detail(text_, details_[k]);
        }
        from = at + name.size() + 2;
        at = from - 1;
    }
    text_.append(english.substr(from));
}

}  // namespace gloamrift
