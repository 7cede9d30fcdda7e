// A failure's message as the pages receive it: {"message": its English text, "id": its key in
// the catalogues' "messages", "details": {placeholder: detail}}. A detail is text, a number, or
// a message in the same form. A page shows the catalogue's text for the key with the details in
// place, and the English text when its catalogue lacks the key.
#pragma once

#include <nlohmann/json.hpp>

#include "core/product/message.h"

namespace gloamrift {

nlohmann::ordered_json message_json(const Message& message);

}  // namespace gloamrift
