// The texts the program shows itself, outside the pages (the window's title, the notice when
// the web runtime is missing, the folder picker's title), in every language of the page catalogues. They are made from
// the catalogues when the installer is built.
#pragma once

#include <span>
#include <string_view>

namespace gloamrift {

struct NativeTexts {
    std::string_view language;
    std::wstring_view setup_title;
    std::wstring_view uninstall_title;
    std::wstring_view runtime_missing;
    std::wstring_view folder_picker_title;
};

// The languages the installer speaks: every catalogue's tag, the pseudo-language's included.
std::span<const std::string_view> available_languages();

// The texts of `language`; the English ones for a language without texts.
const NativeTexts& native_texts(std::string_view language);

}  // namespace gloamrift
