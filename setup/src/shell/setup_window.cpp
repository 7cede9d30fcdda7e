#include "shell/setup_window.h"

#include "core/win32/desktop_window_manager.h"
#include "core/win32/os_error.h"
#include "core/win32/system_library.h"
#include "shell/window_rules.h"

namespace gloamrift {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;  // only says: the channel has tasks; see ui_channel.h
constexpr wchar_t kWindowClass[] = L"GloamriftSetupWindow";
constexpr COLORREF kBackground = RGB(5, 4, 10);

// Per-monitor DPI awareness, where the system has it (Windows 10 1703 and later).
void become_dpi_aware() {
    const auto set_context = module_function<BOOL WINAPI(DPI_AWARENESS_CONTEXT)>(GetModuleHandleW(L"user32.dll"),
                                                                                 "SetProcessDpiAwarenessContext");
    // Should the fallback fail too, the system scales the window: blurred, but whole.
    if (!set_context || !set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) SetProcessDPIAware();
}

void release_screen_dc(HDC screen) { ReleaseDC(nullptr, screen); }
using unique_screen_dc = unique_any<HDC, release_screen_dc, nullptr>;

unsigned system_dpi() {
    const unique_screen_dc screen(GetDC(nullptr));
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 96;
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

// The scale of the monitor the window is on, where the system tells it per monitor (Windows 10
// 1607 and later); else the system's.
unsigned window_dpi(HWND window) {
    const auto get_dpi = module_function<UINT WINAPI(HWND)>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    const UINT dpi = get_dpi ? get_dpi(window) : 0;
    return dpi ? dpi : system_dpi();
}

// The system sends WM_DPICHANGED, with a rectangle of its own, and never posts it: one taken from
// the queue was posted by another program, and its LPARAM points nowhere. Every loop on the UI
// thread (the run loop, a dialog's, the system's move loop) takes posted messages through
// GetMessage or PeekMessage, and this hook sees each one before the loop does.
LRESULT CALLBACK drop_posted_dpi_change(int code, WPARAM removed, LPARAM message) {
    if (code == HC_ACTION) {
        MSG* const taken = reinterpret_cast<MSG*>(message);
        if (taken->message == WM_DPICHANGED) taken->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

HICON load_product_icon() {
    int width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
    if (width <= 0 || height <= 0) width = height = 32;
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(32512), IMAGE_ICON, width, height, 0));
}

}  // namespace

SetupWindow::SetupWindow() : channel_(std::make_shared<UiChannel>(kRunTasks)) {}

Status SetupWindow::create(const std::wstring& title, bool right_to_left) {
    become_dpi_aware();
    // For this thread only; without it the window does not follow a change of scale (below).
    posted_dpi_filter_.reset(SetWindowsHookExW(WH_GETMESSAGE, drop_posted_dpi_change, nullptr, GetCurrentThreadId()));
    background_.reset(CreateSolidBrush(kBackground));
    icon_.reset(load_product_icon());
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = icon_.get();
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background_.get();
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class);  // a failure shows as CreateWindowExW's, below

    RECT work_area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);  // the primary monitor's
    // A caption style keeps the system's shadow and minimise; WM_NCCALCSIZE below removes
    // the visible frame. No WS_THICKFRAME (resizing) and no WS_MAXIMIZEBOX. Created hidden on
    // the primary monitor, then sized at that monitor's scale and, on a screen too small for
    // that size, made as large as the monitor's work area allows, wholly inside it.
    // A right-to-left window is not mirrored (WS_EX_LAYOUTRTL): the page mirrors itself, and a
    // mirrored parent would turn the web view's picture over with it. Only its title reads so.
    const DWORD ex_style = right_to_left ? WS_EX_RTLREADING : 0;
    window_ =
        CreateWindowExW(ex_style, kWindowClass, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                        work_area.left, work_area.top, kWindowWidth, kWindowHeight, nullptr, nullptr, instance, this);
    if (!window_) return Status::failure(last_os_error());
    channel_->open(window_);
    const WindowRect work{work_area.left, work_area.top, work_area.right - work_area.left,
                          work_area.bottom - work_area.top};
    const WindowRect rect =
        fit_in_work_area(centred_window(work.x, work.y, work.width, work.height, window_dpi(window_)), work);
    const MARGINS shadow{0, 0, 0, 1};
    extend_frame_into_client_area(window_, shadow);  // without it, no shadow: nothing worse
    SetWindowPos(window_, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_FRAMECHANGED);
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);  // may be refused (the foreground lock): the taskbar button flashes instead
    return Status::success();
}

SetupWindow::~SetupWindow() {
    if (window_) DestroyWindow(window_);
}

RECT SetupWindow::client_rect() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    return rect;
}

bool SetupWindow::close(int exit_code) {
    // Through the channel: the caller (a page's call, a capture's end) finishes before the window goes.
    return channel_->post([this, exit_code] {
        exit_code_ = exit_code;
        DestroyWindow(window_);
    });
}

void SetupWindow::minimize() const { ShowWindow(window_, SW_MINIMIZE); }

void SetupWindow::start_drag() const {
    ReleaseCapture();
    SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

LRESULT CALLBACK SetupWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // The system sends it once, while the window is made. Another program can send it too,
        // with a pointer and a title of its choosing: once the window has its owner, it changes nothing.
        if (GetWindowLongPtrW(window, GWLP_USERDATA)) return TRUE;
        auto* self = static_cast<SetupWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SetupWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle_message(message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT SetupWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_NCCALCSIZE:
            if (wparam) return 0;  // the client area takes the whole window: no frame, no title bar
            break;
        case WM_NCHITTEST: {
            const LRESULT hit = DefWindowProcW(window_, message, wparam, lparam);
            return hit == HTCAPTION ? HTCAPTION : HTCLIENT;  // no edges to resize by
        }
        case WM_SIZE:
            if (on_resize_) on_resize_();
            return 0;
        case WM_SETFOCUS:
            if (on_focus_) on_focus_();
            return 0;
        case WM_MOVE:
        case WM_MOVING:
            if (on_move_) on_move_();
            break;
        case WM_DPICHANGED: {
            if (!posted_dpi_filter_) break;  // no telling the system's from a forged one
            const RECT* suggested = reinterpret_cast<RECT*>(lparam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case kRunTasks: channel_->run_queued(); return 0;
        case WM_DESTROY: PostQuitMessage(exit_code_); return 0;  // the window is the run: the run loop ends with it
        case WM_NCDESTROY: {
            // Nothing reaches the window from now on, and the tasks still queued for it are
            // freed, not run: what they would touch may go once the run loop has ended.
            channel_->close();
            const HWND window = window_;
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            return DefWindowProcW(window, message, wparam, lparam);
        }
        default: break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace gloamrift
