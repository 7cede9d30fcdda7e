/*
 * Moves work from any thread to the thread that called create(). post() stores an item under the
 * mutex and posts a window message; the window procedure then finds the queue through the window's
 * user data and drain() runs the items in order. close() marks the queue closed, detaches the
 * window and discards what is left.
 */
#include "ui_thread_queue.h"

#include <utility>

#include "library_location.h"
#include "standin_object.h"

namespace gloamrift::standin {
namespace {
constexpr UINT kWorkPosted = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"GloamriftWebView2StandinQueue";
}  // namespace

std::shared_ptr<UiThreadQueue> UiThreadQueue::create() {
    WNDCLASSEXW window_class_info{};
    window_class_info.cbSize = sizeof(window_class_info);
    window_class_info.lpfnWndProc = window_procedure;
    window_class_info.hInstance = this_library();
    window_class_info.lpszClassName = kWindowClass;
    // The class outlives a single queue, so a second create() finds it already registered and
    // carries on.
    if (!RegisterClassExW(&window_class_info) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;

    std::shared_ptr<UiThreadQueue> queue{new UiThreadQueue()};
    queue->window_ =
        CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, this_library(), nullptr);
    if (!queue->window_) return nullptr;
    // The window holds a bare pointer, not a reference; close() clears it before the queue is
    // gone.
    SetWindowLongPtrW(queue->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(queue.get()));
    return queue;
}

UiThreadQueue::UiThreadQueue() { ++live_standin_objects; }

UiThreadQueue::~UiThreadQueue() {
    close();
    --live_standin_objects;
}

void UiThreadQueue::post(std::function<void()> work) {
    // One message per item, so that a modal loop the host runs inside a handler keeps the
    // queue moving.
    std::lock_guard lock(mutex_);
    if (closed_) return;
    pending_.push_back(std::move(work));
    PostMessageW(window_, kWorkPosted, 0, 0);
}

void UiThreadQueue::close() {
    HWND window = nullptr;
    // Declared outside the locked block so that discarded items are destroyed after the mutex is
    // released; their destructors may call back into the queue.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        window = std::exchange(window_, nullptr);
        dropped.swap(pending_);
    }
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void UiThreadQueue::drain() {
    // The work may release the queue's owner; keep the queue itself alive until the loop ends.
    const std::shared_ptr<UiThreadQueue> self = shared_from_this();
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            // Checked before each item, so a close() made by one item stops those behind it.
            if (closed_ || pending_.empty()) return;
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        // Runs without the lock, so the work may itself call post() or close().
        work();
    }
}

LRESULT CALLBACK UiThreadQueue::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kWorkPosted) {
        if (auto* queue = reinterpret_cast<UiThreadQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA))) queue->drain();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace gloamrift::standin
