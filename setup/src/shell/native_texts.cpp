#include "shell/native_texts.h"

#include "shell/language_choice.h"

namespace gloamrift {
namespace {

// native_texts.inc lists NATIVE_TEXTS(tag, setup title, uninstall title, runtime notice, folder
// picker title).
constexpr NativeTexts kTexts[] = {
#define NATIVE_TEXTS(tag, setup_title, uninstall_title, runtime_missing, folder_picker_title) \
    {tag, setup_title, uninstall_title, runtime_missing, folder_picker_title},
#include "shell/native_texts.inc"
#undef NATIVE_TEXTS
};

constexpr std::string_view kLanguages[] = {
#define NATIVE_TEXTS(tag, setup_title, uninstall_title, runtime_missing, folder_picker_title) tag,
#include "shell/native_texts.inc"
#undef NATIVE_TEXTS
};

}  // namespace

std::span<const std::string_view> available_languages() { return kLanguages; }

const NativeTexts& native_texts(std::string_view language) {
    const NativeTexts* english = nullptr;
    for (const NativeTexts& texts : kTexts) {
        if (texts.language == language) return texts;
        if (texts.language == kFallbackLanguage) english = &texts;
    }
    return *english;
}

}  // namespace gloamrift
