// Text placed inside a PowerShell single-quoted string ('...'), where nothing is expanded
// and the only special characters are the quotes themselves.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

// Doubles every single quote, so that PowerShell reads it back as one literal quote.
// PowerShell takes five characters as single quotes, any of which would otherwise end the
// string early: ' (U+0027), ‘ (U+2018), ’ (U+2019), ‚ (U+201A) and ‛ (U+201B). Each is
// doubled as itself. Nothing else is changed. `text` is UTF-8.
std::string ps_quote(std::string_view text);

}  // namespace gloamrift
