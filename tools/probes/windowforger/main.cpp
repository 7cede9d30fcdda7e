// windowforger.exe TITLE SECONDS [GO_FILE]: for the setup window tests, another program on the same
// desktop that forges the messages the window handles. It finds the top-level window whose title
// is exactly TITLE, waits until GO_FILE exists when one is named (so that a test can have it ready
// before the moment it wants), and then, for SECONDS seconds or until the window has gone, posts
// each of those
// messages over and over with parameters no part of the installer sends (a pointer to nowhere,
// a close with another exit code, a change of scale), and sends the creation message with a
// pointer of its own choosing. One line per round, the first as soon as the window is found:
// {"round":N,"posted":{"task":B,...}} (whether the system took each post; it refuses to post
// a message that carries a pointer of its own kind). Exit code 1 when no such window exists.
// Never shipped.

#include <windows.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cwchar>

#include "console_io.h"

namespace gloamrift::standin {
namespace {

// An address at which nothing of the window's process lives.
const LPARAM kNowhere = static_cast<LPARAM>(0x41414141);

struct Forgery {
    const char* name;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

const Forgery kForgeries[] = {
    {"task", WM_APP + 1, 0, kNowhere},
    {"close", WM_APP + 2, 7, kNowhere},
    {"dpi_changed", WM_DPICHANGED, MAKEWPARAM(192, 192), kNowhere},
    {"nc_calc_size", WM_NCCALCSIZE, TRUE, kNowhere},
    {"moving", WM_MOVING, 0, kNowhere},
    {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 1)},
    {"move", WM_MOVE, 0, MAKELPARAM(-30000, -30000)},
    {"set_focus", WM_SETFOCUS, 0, 0},
    {"nc_hit_test", WM_NCHITTEST, 0, 0},
};

int forge(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) {
        write_stderr("usage: windowforger TITLE SECONDS [GO_FILE]\r\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        write_stderr("no such window\r\n");
        return 1;
    }
    write_stdout(nlohmann::ordered_json{{"round", 0}, {"posted", nlohmann::ordered_json::object()}}.dump() + "\r\n");
    while (argc == 4 && GetFileAttributesW(argv[3]) == INVALID_FILE_ATTRIBUTES) Sleep(20);
    const ULONGLONG end = GetTickCount64() + 1000ULL * static_cast<ULONGLONG>(_wtoi(argv[2]));
    for (int round = 1; IsWindow(window) && GetTickCount64() < end; ++round) {
        nlohmann::ordered_json posted = nlohmann::ordered_json::object();
        for (const Forgery& forgery : kForgeries) {
            posted[forgery.name] = PostMessageW(window, forgery.message, forgery.wparam, forgery.lparam) != FALSE;
        }
        // The system copies the structure across; the pointer inside it is the forger's own.
        CREATESTRUCTW creation{};
        creation.lpCreateParams = reinterpret_cast<void*>(kNowhere);
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&creation), SMTO_ABORTIFHUNG, 5000,
                            &result);
        write_stdout(nlohmann::ordered_json{{"round", round}, {"posted", posted}}.dump() + "\r\n");
        Sleep(50);
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int argc, wchar_t** argv) { return gloamrift::standin::forge(argc, argv); }
