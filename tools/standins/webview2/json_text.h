// JSON as text for the page, the host or the log: text that is not UTF-8 is repaired, never
// thrown over.
#pragma once

#include <string>

#include "devtools_client.h"

namespace gloamrift::standin {

inline std::string json_text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace gloamrift::standin
