// The options object that goes with our environment request: the runtime reads the extra
// browser arguments and the language (the other options left at their defaults) from it.
#pragma once

#include "core/win32/com_ptr.h"
#include "shell/webview2/api.h"

#include <string>

namespace gloamrift {

// Empty only when memory runs out.
[[nodiscard]] com_ptr<ICoreWebView2EnvironmentOptions> make_environment_options(std::wstring browser_arguments,
                                                                                std::wstring language);

}  // namespace gloamrift
