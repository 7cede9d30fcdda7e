// A failure's message: an entry of the message table, the details that fill its placeholders,
// and its English text. The log and the silent runs write the English; the pages show the
// message in their language from its key and details.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/product/message_table.h"

namespace gloamrift {

namespace message_placeholders {

// The names of a template's {placeholders}, each counted once, in the order of first appearance.
constexpr std::string_view name_at(std::string_view text, std::size_t at) {
    const std::size_t close = text.find('}', at);
    return close == std::string_view::npos ? std::string_view() : text.substr(at + 1, close - at - 1);
}

constexpr bool is_placeholder(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Calls `each` with every distinct placeholder name in order; returns how many there are.
template <typename Each>
constexpr std::size_t for_each_name(std::string_view text, Each each) {
    std::size_t count = 0;
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const std::string_view name = name_at(text, at);
        if (!is_placeholder(name)) continue;
        bool seen = false;
        for (std::size_t before = text.find('{'); before < at; before = text.find('{', before + 1)) {
            if (name_at(text, before) == name) seen = true;
        }
        if (seen) continue;
        each(name);
        ++count;
    }
    return count;
}

constexpr std::size_t count(std::string_view text) {
    return for_each_name(text, [](std::string_view) {});
}

}  // namespace message_placeholders

// The table is indexed by id.
constexpr bool table_in_id_order() {
    for (std::size_t k = 0; k < kMessageTable.size(); ++k) {
        if (static_cast<std::size_t>(kMessageTable[k].id) != k) return false;
    }
    return true;
}
static_assert(table_in_id_order(), "kMessageTable lists the messages in the order of MessageId");

class Message;

template <MessageId id, typename... Details>
Message make_message(Details&&... details);

class Message {
public:
    // A size to one decimal, such as megabytes, counted in tenths. It reads in English in its
    // shortest exact form ("249.8", "60"); formed from integers, it needs no floating-point
    // formatting in the program.
    struct Tenths {
        uint64_t tenths;
    };
    // Text shown exactly as given (a folder, a file name, the system's text), a count or a size,
    // which the page writes as its language writes numbers, or a message of its own.
    using Detail = std::variant<std::string, uint64_t, Tenths, std::shared_ptr<const Message>>;

    MessageId id() const { return id_; }
    std::string_view key() const { return message_template(id_).key; }
    // The details in the order in which their placeholders first appear in the English text.
    const std::vector<Detail>& details() const { return details_; }
    std::vector<std::string_view> detail_names() const;
    // The English text with every detail in place.
    const std::string& text() const { return text_; }

private:
    Message(MessageId id, std::vector<Detail> details);

    static Detail detail(std::string text) { return Detail(std::move(text)); }
    static Detail detail(std::string_view text) { return Detail(std::string(text)); }
    static Detail detail(const char* text) { return Detail(std::string(text)); }
    static Detail detail(std::unsigned_integral auto count) { return Detail(static_cast<uint64_t>(count)); }
    static Detail detail(Tenths size) { return Detail(size); }
    static Detail detail(Message message) { return Detail(std::make_shared<const Message>(std::move(message))); }

    template <MessageId id, typename... Details>
    friend Message make_message(Details&&... details);

    MessageId id_;
    std::vector<Detail> details_;
    std::string text_;
};

// The message `id` with its details, given in the order in which their placeholders first
// appear in the English text.
template <MessageId id, typename... Details>
Message make_message(Details&&... details) {
    static_assert(sizeof...(Details) == message_placeholders::count(message_template(id).english),
                  "one detail for each placeholder of the message");
    return Message(id, {Message::detail(std::forward<Details>(details))...});
}

// The system's own text for an error (core/win32/os_error.h forms it), as a message.
inline Message system_error_message(std::string text) { return make_message<MessageId::kSystemError>(std::move(text)); }

}  // namespace gloamrift
