// Threads for work that blocks, such as the pipelines, owned by whoever starts them. A thread
// is joined once its work has finished. One still running when its owner goes is abandoned
// (detached): its work must hold only what it shares with the UI side, never the objects of
// the UI thread, and the process then ends without waiting for it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/product/status.h"

namespace gloamrift {

class WorkerThreads {
public:
    using Work = std::function<void()>;

    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads();

    // Runs `work` on a thread of its own. Fails with the runtime's description of the failure
    // when no thread can be started.
    Status start(Work work);

    // True while the work of any thread started here has not finished.
    bool any_running() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;  // shared: an abandoned thread still sets it
    };

    void join_finished();

    std::vector<Worker> workers_;
};

}  // namespace gloamrift
