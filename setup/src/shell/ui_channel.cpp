#include "shell/ui_channel.h"

#include <utility>

namespace gloamrift {

void UiChannel::open(HWND window) {
    const std::lock_guard lock(lock_);
    window_ = window;
}

void UiChannel::close() {
    std::deque<UiTask> dropped;
    {
        const std::lock_guard lock(lock_);
        window_ = nullptr;
        dropped.swap(tasks_);
    }
    // Freed outside the lock: a task may hold the last reference to what posts here.
}

bool UiChannel::post(UiTask task) {
    {
        // Under the lock, so that close() waits for a post under way: once it returns, nothing
        // more is queued.
        const std::lock_guard lock(lock_);
        if (window_) {
            tasks_.push_back(std::move(task));
            // One wake-up at a time. Should the window's queue refuse it (full), the task waits
            // and the next post asks again; a poster never waits on the UI thread.
            if (!wake_posted_) wake_posted_ = PostMessageW(window_, message_, 0, 0) != FALSE;
            return true;
        }
    }
    return false;  // the task is dropped here, outside the lock
}

void UiChannel::run_queued() {
    for (;;) {
        UiTask task;
        {
            const std::lock_guard lock(lock_);
            if (tasks_.empty()) {
                wake_posted_ = false;
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();  // may close the channel (the window's close): what is left is then already freed
    }
}

}  // namespace gloamrift
