// Runs work on the host's UI thread (the thread that created the environment). WebView2 invokes
// every handler there, so the DevTools reader thread hands each reply and event over through
// this queue: a message-only window on the UI thread drains it whenever that thread pumps
// messages.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace gloamrift::standin {

class UiThreadQueue : public std::enable_shared_from_this<UiThreadQueue> {
public:
    // Call on the UI thread. Empty when the window cannot be created.
    [[nodiscard]] static std::shared_ptr<UiThreadQueue> create();
    ~UiThreadQueue();

    // From any thread. Work posted after close() is dropped.
    void post(std::function<void()> work);

    // On the UI thread: drops pending work and the window. Work that is running finishes.
    void close();

private:
    UiThreadQueue();
    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void drain();

    HWND window_ = nullptr;
    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    bool closed_ = false;
};

}  // namespace gloamrift::standin
