// The image's load configuration, for one setting: the DLLs that the installer imports are
// looked for in System32 only (DependentLoadFlags, read by Windows 10 1607 and later), never
// beside the installer in Downloads or the temporary folder, also before wWinMain can narrow
// the search itself. The GNU linker does not point the image's load-configuration directory at
// this structure; tools/build/load_config.py does after linking (cmake/load_config.cmake).
#include <windows.h>

#include <cstddef>

namespace {

// mingw-w64's header names DependentLoadFlags Reserved1; the image format places it here.
static_assert(offsetof(IMAGE_LOAD_CONFIG_DIRECTORY64, Reserved1) == 78);

// Every other setting absent: no security cookie for the loader to seed, no SEH table.
constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 system32_only_imports() {
    IMAGE_LOAD_CONFIG_DIRECTORY64 config{};
    config.Size = sizeof config;
    config.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;
    return config;
}

}  // namespace

// Read by the loader before any code runs, so it must be data in the image, never set at run time.
extern "C" __attribute__((used)) constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used =
    system32_only_imports();
