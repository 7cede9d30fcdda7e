#include "shell/command_arguments.h"

namespace gloamrift {
namespace {

// `wrong_type` names the message for a value of another JSON type.
template <typename T, MessageId wrong_type>
Result<T> read_argument(const nlohmann::json& args, std::string_view command, std::string_view key,
                        bool (nlohmann::json::*has_type)() const noexcept) {
    if (!args.is_object()) return Result<T>::failure(make_message<MessageId::kArgumentsNotObject>(key, command));
    const auto it = args.find(std::string(key));
    if (it == args.end()) return Result<T>::failure(make_message<MessageId::kArgumentMissing>(key, command));
    if (!((*it).*has_type)()) return Result<T>::failure(make_message<wrong_type>(key, command, it->type_name()));
    return it->template get<T>();
}

}  // namespace

Result<std::string> string_argument(const nlohmann::json& args, std::string_view command, std::string_view key) {
    return read_argument<std::string, MessageId::kArgumentNotString>(args, command, key, &nlohmann::json::is_string);
}

Result<bool> bool_argument(const nlohmann::json& args, std::string_view command, std::string_view key) {
    return read_argument<bool, MessageId::kArgumentNotBoolean>(args, command, key, &nlohmann::json::is_boolean);
}

}  // namespace gloamrift
