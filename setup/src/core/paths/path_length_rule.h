// Windows' limit on the length of a path, apart from any system call.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/paths/path_join.h"

namespace gloamrift {

// MAX_PATH: the longest path that the file calls, the shell's links and the programs the
// installer starts take without long-path support, its terminating NUL counted. A path of
// 259 characters fits; one of 260 does not.
inline constexpr size_t kMaxPath = 260;

// The longest path that joining `full_folder` with one of `names` gives, when it would not fit
// in kMaxPath; nothing when every one fits. `full_folder` is the folder as the system resolves
// it (GetFullPathNameW), which is what every file call reads.
template <typename Char>
std::optional<std::basic_string<Char>> path_past_limit(std::basic_string_view<Char> full_folder,
                                                       std::span<const std::basic_string_view<Char>> names) {
    std::optional<std::basic_string<Char>> longest;
    for (const std::basic_string_view<Char> name : names) {
        std::basic_string<Char> path = join_path<Char>(full_folder, name);
        if (path.size() + 1 > kMaxPath && (!longest || path.size() > longest->size())) longest = std::move(path);
    }
    return longest;
}

}  // namespace gloamrift
