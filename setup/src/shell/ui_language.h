// The language of an interactive run: the one --lang= names, else the first of the user's
// Windows display languages that the installer speaks, else English.
#pragma once

#include <string>
#include <vector>

#include "core/arguments/args.h"

namespace gloamrift {

// The user's preferred display languages, most preferred first (GetUserPreferredUILanguages);
// empty when the system cannot tell.
std::vector<std::string> preferred_ui_languages();

// One of available_languages().
std::string setup_language(const ArgList& args);

// Whether `language` (a language tag) is read from right to left, as Windows' locale data has
// it; false for a tag the system does not know.
bool reads_right_to_left(const std::string& language);

}  // namespace gloamrift
