// What engine operations return: success, or one message text that the caller shows on
// the error page or writes to the log unchanged.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace gloamrift {

class [[nodiscard]] Status {
public:
    static Status success() { return Status(); }
    static Status failure(std::string message) {
        Status s;
        s.failed_ = true;
        s.message_ = std::move(message);
        return s;
    }
    bool ok() const { return !failed_; }
    const std::string& message() const { return message_; }

private:
    bool failed_ = false;
    std::string message_;
};

// A value, or the message of a failure.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    static Result failure(std::string message) { return Result(Failure{std::move(message)}); }
    bool ok() const { return state_.index() == 0; }
    const T& value() const { return std::get<0>(state_); }
    // The value moved out, for a type that can only be moved.
    T take() && { return std::get<0>(std::move(state_)); }
    const std::string& message() const { return std::get<1>(state_).message; }

private:
    struct Failure {
        std::string message;
    };
    explicit Result(Failure failure) : state_(std::move(failure)) {}
    std::variant<T, Failure> state_;
};

}  // namespace gloamrift
