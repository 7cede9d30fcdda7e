// Success, or one message that says what failed.
#pragma once

#include <string>

namespace standin {

struct [[nodiscard]] Status {
    std::string message;
    explicit operator bool() const { return message.empty(); }
};

}  // namespace standin
