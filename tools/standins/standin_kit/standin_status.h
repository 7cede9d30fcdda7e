// The stand-ins fail as the programs they stand in for do, with those programs' own English
// texts: their failures are plain text, never the installer's messages.
#pragma once

#include <string>

#include "core/product/status.h"

namespace gloamrift::standin {

using Status = BasicStatus<std::string>;
template <typename T>
using Result = BasicResult<T, std::string>;

}  // namespace gloamrift::standin
