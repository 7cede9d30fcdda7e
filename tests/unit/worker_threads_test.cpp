#include "shell/worker_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace gloamrift {
namespace {

// Polls until `condition` holds; false after a generous deadline.
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Work that blocks until the test lets it go, then records that it ran to its end.
struct GatedWork {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);

    WorkerThreads::Work work() {
        return [opened = opened, done = done] {
            opened.wait();
            done->store(true);
        };
    }
};

TEST(WorkerThreads, RunningUntilEveryWorkHasFinished) {
    WorkerThreads workers;
    EXPECT_FALSE(workers.any_running());
    GatedWork first, second;
    ASSERT_TRUE(workers.start(first.work()).ok());
    ASSERT_TRUE(workers.start(second.work()).ok());
    EXPECT_TRUE(workers.any_running());

    first.gate.set_value();
    ASSERT_TRUE(eventually([&] { return first.done->load(); }));
    EXPECT_TRUE(workers.any_running()) << "the second work still waits";
    second.gate.set_value();
    EXPECT_TRUE(eventually([&] { return !workers.any_running(); }));
    EXPECT_TRUE(second.done->load());
}

TEST(WorkerThreads, WorkStillRunningOutlivesItsOwnerSafely) {
    GatedWork gated;
    {
        WorkerThreads workers;
        ASSERT_TRUE(workers.start(gated.work()).ok());
    }
    // The owner is gone; the abandoned work goes on and ends on its own, touching only what
    // it shares (the sanitizers would see a use of the owner's freed memory).
    gated.gate.set_value();
    EXPECT_TRUE(eventually([&] { return gated.done.use_count() == 1; })) << "the work and its thread ended";
    EXPECT_TRUE(gated.done->load());
}

}  // namespace
}  // namespace gloamrift
