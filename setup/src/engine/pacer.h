// Minimum durations of a paced pipeline, all measured from one start time read once at
// entry, so a slow step never makes a later wait longer than the schedule asks.
#pragma once

#include <chrono>
#include <thread>

namespace gloamrift {

class Pacer {
public:
    explicit Pacer(bool paced) : paced_(paced), start_(std::chrono::steady_clock::now()) {}

    // Sleeps until `offset` after the start, when paced and not already past it.
    void wait_until(std::chrono::milliseconds offset) const {
        if (!paced_) return;
        // Sleeps can end a little early (timer granularity), so check again until it is time.
        const auto target = start_ + offset;
        for (auto now = std::chrono::steady_clock::now(); now < target; now = std::chrono::steady_clock::now()) {
            std::this_thread::sleep_for(target - now);
        }
    }

private:
    bool paced_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace gloamrift
