// What an interactive run does when no WebView2 Runtime is installed: it tells the user and
// opens the runtime's download page; nothing else is attempted.
#pragma once

#include <string_view>

namespace gloamrift {

// Shows the notice, in `language`, in a message box and waits until the user dismisses it, then opens the
// download page in the default browser without waiting for it. A failure to open the page is
// ignored. Writes nothing to the setup log.
void tell_runtime_missing(std::string_view language);

}  // namespace gloamrift
