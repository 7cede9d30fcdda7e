#include "shell/worker_threads.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace gloamrift {

WorkerThreads::~WorkerThreads() {
    join_finished();
    for (Worker& worker : workers_) worker.thread.detach();
}

Status WorkerThreads::start(Work work) {
    join_finished();
    workers_.reserve(workers_.size() + 1);  // so that a started thread always finds its place
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread([work = std::move(work), finished] {
            work();
            finished->store(true);
        });
        workers_.push_back({std::move(thread), std::move(finished)});
    } catch (const std::system_error& error) {
        return Status::failure(system_error_message(error.what()));
    }
    return Status::success();
}

bool WorkerThreads::any_running() const {
    return std::any_of(workers_.begin(), workers_.end(), [](const Worker& worker) { return !worker.finished->load(); });
}

void WorkerThreads::join_finished() {
    const auto running =
        std::partition(workers_.begin(), workers_.end(), [](const Worker& worker) { return !worker.finished->load(); });
    for (auto worker = running; worker != workers_.end(); ++worker) worker->thread.join();
    workers_.erase(running, workers_.end());
}

}  // namespace gloamrift
