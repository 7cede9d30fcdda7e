// What a run lets the pages ask for. The page's requests are outside input like any other: a
// command that the run's mode does not serve, or a game started from a folder that this run
// did not install, would do what the user never chose.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/paths/path_join.h"
#include "core/product/message.h"

namespace gloamrift {

// Empty when `command` may run in this mode; otherwise the message that refuses it. `install`
// serves install and update runs, `uninstall` serves uninstall runs; every other command may
// run in any mode.
std::optional<Message> mode_refusal(std::string_view command, bool uninstall_mode);

// True when `launch` may start the game from `folder`: a full path naming the same folder as
// one of `launchable` (the folder this run installed to, the recorded installation's),
// components compared by `same_name`.
bool may_launch_from(std::wstring_view folder, std::span<const std::wstring> launchable, SameFileName same_name);

// The message that refuses `launch` for `folder` (UTF-8).
Message launch_refusal(std::string_view folder);

}  // namespace gloamrift
