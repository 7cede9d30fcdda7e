// A program that imports the KnownDLLs the installer may import and does nothing else
// (test-only, never shipped). What it loads under Wine is what those DLLs load for themselves,
// which the DLL-planting tests tell apart from what the installer loads on its own account.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <cstdio>

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);  // shell32
    LocalFree(arguments);                                                 // kernel32
    CoTaskMemFree(nullptr);                                               // ole32
    IStream* stream = SHCreateMemStream(nullptr, 0);                      // shlwapi
    if (stream) stream->Release();
    RegCloseKey(nullptr);         // advapi32
    GetStockObject(BLACK_BRUSH);  // gdi32
    GetDesktopWindow();           // user32
    return std::fflush(stdout);   // msvcrt
}
