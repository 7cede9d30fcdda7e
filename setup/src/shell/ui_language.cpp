#include "shell/ui_language.h"

#include <windows.h>

#include <algorithm>

#include "core/text/wide_text.h"
#include "shell/language_choice.h"
#include "shell/native_texts.h"

namespace gloamrift {

std::vector<std::string> preferred_ui_languages() {
    // The list can change between asking for its size and reading it; then ask again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ULONG count = 0;
        ULONG size = 0;
        if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) return {};
        std::u16string buffer(size, u'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, reinterpret_cast<PZZWSTR>(buffer.data()), &size)) {
            buffer.resize(std::min<size_t>(size, buffer.size()));
            return language_list(buffer);
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    }
    return {};
}

std::string setup_language(const ArgList& args) {
    return choose_setup_language(arg_value(args, "--lang="), preferred_ui_languages(), available_languages());
}

bool reads_right_to_left(const std::string& language) {
    constexpr DWORD kRightToLeft = 1;
    DWORD layout = 0;
    // With LOCALE_RETURN_NUMBER the answer is a number, its size counted in characters.
    const int written = GetLocaleInfoEx(to_wide(language).c_str(), LOCALE_IREADINGLAYOUT | LOCALE_RETURN_NUMBER,
                                        reinterpret_cast<LPWSTR>(&layout), sizeof layout / sizeof(wchar_t));
    return written > 0 && layout == kRightToLeft;
}

}  // namespace gloamrift
