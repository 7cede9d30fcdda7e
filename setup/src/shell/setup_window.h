// The frameless setup window: no title bar or border but the system's shadow, fixed size,
// centred on the primary monitor, in the pages' background colour. It owns its HWND and
// runs work handed to the UI thread from other threads.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace gloamrift {

class SetupWindow {
public:
    using UiTask = std::function<void()>;

    // Creates and shows the window; false with the system's error text in `error` otherwise.
    bool create(const std::wstring& title, std::string& error);
    ~SetupWindow();

    HWND handle() const { return window_; }
    RECT client_rect() const;

    // Called on the UI thread whenever the client area changes size.
    void on_resize(std::function<void()> handler) { on_resize_ = std::move(handler); }

    // Runs `task` on the UI thread, in the order posted; dropped when the window is gone.
    // Any thread may call it.
    void post(UiTask task) const;

    // Closes the window; the run loop then ends with `exit_code`. Any thread may call it.
    // False when the window can no longer take the request.
    bool close(int exit_code) const;

    void minimize() const;
    void start_drag() const;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    HWND window_ = nullptr;
    HBRUSH background_ = nullptr;
    int exit_code_ = 0;
    std::function<void()> on_resize_;
};

}  // namespace gloamrift
