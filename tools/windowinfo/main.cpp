// windowinfo.exe TITLE [--close]: for the shell tests, finds the top-level window whose title is
// exactly TITLE and prints, as one JSON object, what only Windows itself can tell about it:
// {"style":N, "exstyle":N, "window":[left,top,right,bottom], "client":[width,height],
//  "dpi":N, "work_area":[left,top,right,bottom], "foreground":B, "corner_hit":N, "texts":[...]}
// (pixels of the screen, styles as numbers; corner_hit: the window's WM_NCHITTEST answer for
// its bottom-right pixel, where a resizable window offers HTBOTTOMRIGHT; texts: those of its
// child windows, such as a message box's message and buttons).
// --close then sends it the system's close command, as Alt+F4 or the taskbar would.
// Exit code 1 when no such window exists. Never shipped.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::string json_string(const std::wstring& text) {
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr),
        '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

BOOL CALLBACK add_text(HWND child, LPARAM list) {
    std::wstring text(GetWindowTextLengthW(child) + 1, L'\0');
    text.resize(GetWindowTextW(child, text.data(), static_cast<int>(text.size())));
    auto& texts = *reinterpret_cast<std::string*>(list);
    if (!texts.empty()) texts += ',';
    texts += json_string(text);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || (argc == 3 && std::wcscmp(argv[2], L"--close") != 0) || argc > 3) {
        std::fputs("usage: windowinfo TITLE [--close]\n", stderr);
        return 2;
    }
    // Physical pixels, whatever the display's scale factor.
    SetProcessDPIAware();
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fputs("no such window\n", stderr);
        return 1;
    }
    RECT outer{}, client{}, work{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const LRESULT corner_hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(outer.right - 1, outer.bottom - 1));
    std::string texts;
    EnumChildWindows(window, add_text, reinterpret_cast<LPARAM>(&texts));
    std::printf(
        "{\"style\":%lu,\"exstyle\":%lu,\"window\":[%ld,%ld,%ld,%ld],\"client\":[%ld,%ld],\"dpi\":%d,"
        "\"work_area\":[%ld,%ld,%ld,%ld],\"foreground\":%s,\"corner_hit\":%lld,\"texts\":[%s]}\n",
        static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
        static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE)), outer.left, outer.top, outer.right,
        outer.bottom, client.right, client.bottom, dpi, work.left, work.top, work.right, work.bottom,
        GetForegroundWindow() == window ? "true" : "false", static_cast<long long>(corner_hit), texts.c_str());
    std::fflush(stdout);
    if (argc == 3) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}
