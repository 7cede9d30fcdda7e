#include "shell/ui_channel.h"

#include <memory>
#include <utility>

namespace gloamrift {

void UiChannel::open(HWND window) {
    const std::lock_guard lock(lock_);
    window_ = window;
}

void UiChannel::close() {
    const std::lock_guard lock(lock_);
    window_ = nullptr;
}

void UiChannel::post(UiTask task) {
    auto owned = std::make_unique<UiTask>(std::move(task));
    // Under the lock, so that close() waits for a post under way: once it returns, nothing
    // more is queued.
    const std::lock_guard lock(lock_);
    if (window_ && PostMessageW(window_, message_, 0, reinterpret_cast<LPARAM>(owned.get()))) {
        static_cast<void>(owned.release());  // the queue owns it now
    }
    // Otherwise the task is dropped here: a poster never waits on the UI thread.
}

void UiChannel::run(LPARAM task) {
    const std::unique_ptr<UiTask> owned(reinterpret_cast<UiTask*>(task));
    (*owned)();
}

void UiChannel::discard(LPARAM task) { delete reinterpret_cast<UiTask*>(task); }

}  // namespace gloamrift
