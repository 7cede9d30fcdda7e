// The language of an interactive run: the one --lang= names, else the first of the user's
// Windows display languages that the installer speaks, else English.
#pragma once

#include <string>
#include <vector>

#include "core/product/args.h"

namespace gloamrift {

// The user's preferred display languages, most preferred first (GetUserPreferredUILanguages);
// empty when the system cannot tell.
std::vector<std::string> preferred_ui_languages();

// One of available_languages().
std::string setup_language(const ArgList& args);

}  // namespace gloamrift
