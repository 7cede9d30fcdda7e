// What engine operations return: success, or one message, which the caller shows on the error
// page (in the page's language) or writes to the log (in English) unchanged. The installer's
// failures are only ever messages of the message table (core/product/message_table.h); the
// page-facing calls take nothing else.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/product/message.h"

namespace gloamrift {

// The English text of a failure.
inline const std::string& failure_text(const Message& message) { return message.text(); }
inline const std::string& failure_text(const std::string& text) { return text; }

template <typename Failure>
class [[nodiscard]] BasicStatus {
public:
    static BasicStatus success() { return BasicStatus(); }
    static BasicStatus failure(Failure failure) {
        BasicStatus s;
        s.failure_.emplace(std::move(failure));
        return s;
    }
    bool ok() const { return !failure_; }
    // The failure's English text; empty on success.
    const std::string& message() const {
        static const std::string none;
        return failure_ ? failure_text(*failure_) : none;
    }
    // Only on failure.
    const Failure& error() const { return *failure_; }

private:
    std::optional<Failure> failure_;
};

// A value, or a failure.
template <typename T, typename Failure>
class [[nodiscard]] BasicResult {
public:
    BasicResult(T value) : state_(std::move(value)) {}
    static BasicResult failure(Failure failure) { return BasicResult(Failed{std::move(failure)}); }
    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    // The value moved out, for a type that can only be moved.
    T take() && { return std::get<0>(std::move(state_)); }
    // The failure's English text.
    const std::string& message() const { return failure_text(error()); }
    // Only on failure.
    const Failure& error() const { return std::get<1>(state_).failure; }

private:
    struct Failed {
        Failure failure;
    };
    explicit BasicResult(Failed failed) : state_(std::move(failed)) {}
    std::variant<T, Failed> state_;
};

using Status = BasicStatus<Message>;
template <typename T>
using Result = BasicResult<T, Message>;

}  // namespace gloamrift
