// File names as Windows compares them: ordinally, letter case ignored by the system's own
// upper-case table (the rule of the file system, not of a language).
#pragma once

#include <string_view>

namespace gloamrift {

// True when `a` and `b` name the same file or folder.
bool same_file_name(std::wstring_view a, std::wstring_view b);

// True when `text` begins with `prefix` by the same rule.
bool starts_with_file_name(std::wstring_view text, std::wstring_view prefix);

}  // namespace gloamrift
