// A DLL that tells when it is loaded (test-only, never shipped): on process attach it writes
// "<its own path>.loaded", holding the path of the program that loaded it. The tests copy it
// under the names of system DLLs into folders where a program must never take a DLL from.
#include <windows.h>

#include <string>

namespace {

std::wstring module_path(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void write_marker(HMODULE self) {
    const std::wstring marker = module_path(self) + L".loaded";
    const std::wstring program = module_path(nullptr);
    const HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, program.data(), static_cast<DWORD>(program.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) write_marker(self);
    return TRUE;
}
