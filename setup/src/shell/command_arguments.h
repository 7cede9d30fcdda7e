// Typed readers for the arguments of the pages' commands. A missing argument or one of the
// wrong JSON type is refused before the command runs, with a message that names both.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/product/status.h"

namespace gloamrift {

Result<std::string> string_argument(const nlohmann::json& args, std::string_view command, std::string_view key);
Result<bool> bool_argument(const nlohmann::json& args, std::string_view command, std::string_view key);

}  // namespace gloamrift
