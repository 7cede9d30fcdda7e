// windowinfo.exe TITLE [--close | --restore | --move DX DY]: for the setup window tests, finds the top-level window
// whose title is exactly TITLE and prints, as one JSON object, what only Windows itself can tell
// about it:
// {"handle":N, "owner":N, "style":N, "exstyle":N, "window":[left,top,right,bottom],
//  "client":[width,height], "dpi":N, "work_area":[left,top,right,bottom], "foreground":B,
//  "corner_hit":N, "texts":[...]}
// (handles as numbers, owner 0 for none; pixels of the screen, styles as numbers; corner_hit: the
// window's WM_NCHITTEST answer for its bottom-right pixel, where a resizable window offers
// HTBOTTOMRIGHT; texts: those of its child windows, such as a message box's message and buttons).
// --close then sends it the system's close command, as Alt+F4 or the taskbar would; --restore
// brings it back from the taskbar when minimised; --move moves it by DX, DY pixels, as a drag would.
// Exit code 1 when no such window exists. Never shipped.

#include <windows.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "console_io.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {

using Json = nlohmann::ordered_json;

BOOL CALLBACK add_text(HWND child, LPARAM list) {
    std::wstring text(GetWindowTextLengthW(child) + 1, L'\0');
    text.resize(GetWindowTextW(child, text.data(), static_cast<int>(text.size())));
    reinterpret_cast<Json*>(list)->push_back(to_utf8(text));
    return TRUE;
}

int print_window_info(int argc, wchar_t** argv) {
    const bool close = argc == 3 && std::wcscmp(argv[2], L"--close") == 0;
    const bool restore = argc == 3 && std::wcscmp(argv[2], L"--restore") == 0;
    const bool move = argc == 5 && std::wcscmp(argv[2], L"--move") == 0;
    if (argc != 2 && !close && !restore && !move) {
        write_stderr("usage: windowinfo TITLE [--close | --restore | --move DX DY]\r\n");
        return 2;
    }
    // Physical pixels, whatever the display's scale factor.
    SetProcessDPIAware();
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        write_stderr("no such window\r\n");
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
    Json texts = Json::array();
    EnumChildWindows(window, add_text, reinterpret_cast<LPARAM>(&texts));
    const Json info = {
        {"handle", reinterpret_cast<std::uintptr_t>(window)},
        {"owner", reinterpret_cast<std::uintptr_t>(GetWindow(window, GW_OWNER))},
        {"style", static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE))},
        {"exstyle", static_cast<unsigned long>(GetWindowLongW(window, GWL_EXSTYLE))},
        {"window", {outer.left, outer.top, outer.right, outer.bottom}},
        {"client", {client.right, client.bottom}},
        {"dpi", dpi},
        {"work_area", {work.left, work.top, work.right, work.bottom}},
        {"foreground", GetForegroundWindow() == window},
        {"corner_hit", static_cast<long long>(corner_hit)},
        {"texts", texts},
    };
    write_stdout(info.dump() + "\r\n");
    if (close) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (restore) PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (move) {
        SetWindowPos(window, nullptr, outer.left + _wtoi(argv[3]), outer.top + _wtoi(argv[4]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int argc, wchar_t** argv) { return gloamrift::standin::print_window_info(argc, argv); }
