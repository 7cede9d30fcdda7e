#include "shell/command_arguments.h"

namespace gloamrift {
namespace {

template <typename T>
Result<T> read_argument(const nlohmann::json& args, std::string_view command, std::string_view key,
                        std::string_view type_name, bool (nlohmann::json::*has_type)() const noexcept) {
    const std::string prefix = "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
    if (!args.is_object()) return Result<T>::failure(prefix + "the arguments are not an object");
    const auto it = args.find(std::string(key));
    if (it == args.end())
        return Result<T>::failure(prefix + "command " + std::string(command) + " missing required key " +
                                  std::string(key));
    if (!((*it).*has_type)())
        return Result<T>::failure(prefix + "expected " + std::string(type_name) + ", found " + it->type_name());
    return it->template get<T>();
}

}  // namespace

Result<std::string> string_argument(const nlohmann::json& args, std::string_view command, std::string_view key) {
    return read_argument<std::string>(args, command, key, "a string", &nlohmann::json::is_string);
}

Result<bool> bool_argument(const nlohmann::json& args, std::string_view command, std::string_view key) {
    return read_argument<bool>(args, command, key, "a boolean", &nlohmann::json::is_boolean);
}

}  // namespace gloamrift
