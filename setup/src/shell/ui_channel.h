// The way from any thread to the UI thread: a task posted here runs on the UI thread, in the
// order posted. The tasks wait in the channel's own queue; the window message that wakes the UI
// thread only says "look at the queue" and carries nothing. Any program on the desktop can post
// any message to the window, so no message may carry a pointer: a forged one then runs, at
// worst, the tasks already queued a little early.
//
// A thread that can outlive the window (a pipeline still running when the user closes it) holds
// the channel, never the window: the channel is shared, and the window closes it when it is
// destroyed. A task posted after that is dropped, not run, so nothing reaches a window, or the
// objects its tasks use, that has gone.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

namespace gloamrift {

using UiTask = std::function<void()>;

class UiChannel {
public:
    // `message` wakes the window; its parameters are never read.
    explicit UiChannel(UINT message) : message_(message) {}
    UiChannel(const UiChannel&) = delete;
    UiChannel& operator=(const UiChannel&) = delete;

    // UI thread: tasks go to `window` from now on.
    void open(HWND window);
    // UI thread: no task reaches the window from now on; the tasks still queued are freed, not run.
    void close();

    // Any thread. False, and the task dropped, once the channel is closed.
    bool post(UiTask task);

    // UI thread, for each `message` the window takes, whoever posted it: runs the queued tasks in order.
    void run_queued();

private:
    std::mutex lock_;
    HWND window_ = nullptr;  // null while closed
    std::deque<UiTask> tasks_;
    bool wake_posted_ = false;  // a wake-up is in the window's queue, or the tasks are being run
    const UINT message_;
};

}  // namespace gloamrift
