// The frameless setup window: no title bar or border but the system's shadow, fixed size at
// the scale of its monitor (smaller only where the monitor's work area is), centred on the
// primary monitor, in the pages' background colour. It owns its HWND and the channel through
// which other threads hand work to the UI thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "core/product/status.h"
#include "core/win32/unique_handle.h"
#include "shell/ui_channel.h"

namespace gloamrift {

namespace gdi_close {
inline void delete_brush(HBRUSH brush) { DeleteObject(brush); }
inline void destroy_icon(HICON icon) { DestroyIcon(icon); }
}  // namespace gdi_close

using unique_hbrush = unique_any<HBRUSH, gdi_close::delete_brush, nullptr>;
using unique_hicon = unique_any<HICON, gdi_close::destroy_icon, nullptr>;

namespace hook_close {
inline void unhook(HHOOK hook) { UnhookWindowsHookEx(hook); }
}  // namespace hook_close

using unique_hhook = unique_any<HHOOK, hook_close::unhook, nullptr>;

class SetupWindow {
public:
    SetupWindow();
    SetupWindow(const SetupWindow&) = delete;
    SetupWindow& operator=(const SetupWindow&) = delete;
    ~SetupWindow();

    // Creates and shows the window; fails with the system's error text. A `right_to_left`
    // title reads from right to left wherever the system shows it (the taskbar, Alt+Tab).
    Status create(const std::wstring& title, bool right_to_left);

    HWND handle() const { return window_; }
    RECT client_rect() const;

    // Called on the UI thread whenever the client area changes size.
    void on_resize(std::function<void()> handler) { on_resize_ = std::move(handler); }

    // Called on the UI thread whenever the window takes the keyboard focus; activation (a
    // click, Alt+Tab) gives it the focus.
    void on_focus(std::function<void()> handler) { on_focus_ = std::move(handler); }

    // Called on the UI thread while the window moves and once it has moved.
    void on_move(std::function<void()> handler) { on_move_ = std::move(handler); }

    // For other threads: tasks posted here run on the UI thread until the window is destroyed.
    const std::shared_ptr<UiChannel>& ui_channel() const { return channel_; }

    // Closes the window once the caller has returned (any thread); the run loop then ends with
    // `exit_code`. False when the window can no longer take the request.
    bool close(int exit_code);

    void minimize() const;
    void start_drag() const;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;  // destroyed by the window's own close, or else by the destructor
    unique_hbrush background_;
    unique_hicon icon_;
    unique_hhook posted_dpi_filter_;  // the UI thread's hook that drops a posted WM_DPICHANGED
    int exit_code_ = 0;
    std::function<void()> on_resize_;
    std::function<void()> on_focus_;
    std::function<void()> on_move_;
    std::shared_ptr<UiChannel> channel_;
};

}  // namespace gloamrift
