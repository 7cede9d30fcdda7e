// The way from any thread to the UI thread: a task posted here runs on the UI thread, in the
// order posted, through the setup window's message queue.
//
// A thread that can outlive the window (a pipeline still running when the user closes it) holds
// the channel, never the window: the channel is shared, and the window closes it when it is
// destroyed. A task posted after that is dropped, not run, so nothing reaches a window, or the
// objects its tasks use, that has gone.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

namespace gloamrift {

using UiTask = std::function<void()>;

class UiChannel {
public:
    // Tasks travel as `message`, with the task in LPARAM.
    explicit UiChannel(UINT message) : message_(message) {}
    UiChannel(const UiChannel&) = delete;
    UiChannel& operator=(const UiChannel&) = delete;

    // UI thread: tasks go to `window` from now on.
    void open(HWND window);
    // UI thread: no task reaches the window from now on. The tasks already queued stay in its
    // queue; the window frees them (discard) when it is destroyed.
    void close();

    // Any thread. Dropped when the channel is closed or the queue refuses the message.
    void post(UiTask task);

    // UI thread, for a `message` taken from the queue: runs the task it carries, or only frees it.
    static void run(LPARAM task);
    static void discard(LPARAM task);

private:
    std::mutex lock_;
    HWND window_ = nullptr;  // null while closed
    const UINT message_;
};

}  // namespace gloamrift
