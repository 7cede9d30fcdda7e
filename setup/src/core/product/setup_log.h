// The setup log: "gloamrift-setup.log" in the user's temporary folder, UTF-8, one line per
// message, only ever appended to. Any thread may call log_line; each call opens the file
// afresh and appends the whole line in one write.
#pragma once

#include <string_view>

namespace gloamrift {

// Appends `message` and a line feed. A log that cannot be opened or written loses the
// line without notice; the run is never affected.
void log_line(std::string_view message);

}  // namespace gloamrift
