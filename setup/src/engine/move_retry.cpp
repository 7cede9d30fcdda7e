#include "engine/move_retry.h"

#include <algorithm>

namespace gloamrift::move_retry {

using std::chrono::milliseconds;

milliseconds pause_after(int failures) {
    constexpr milliseconds kFirst{50};
    constexpr milliseconds kLongest{1000};
    milliseconds pause = kFirst;
    for (int refused = 1; refused < failures && pause < kLongest; ++refused) pause *= 2;
    return std::min(pause, kLongest);
}

uint32_t retry_passing_refusals(const std::function<uint32_t()>& attempt, Clock& clock) {
    const Clock::TimePoint deadline = clock.now() + kPatience;
    for (int failures = 1;; ++failures) {
        const uint32_t error = attempt();
        if (error == 0 || !is_passing(error)) return error;
        const Clock::TimePoint now = clock.now();
        if (now >= deadline) return error;
        // The last pause is cut short so that the last try starts at the deadline, not later.
        clock.sleep_until(std::min(now + pause_after(failures), deadline));
    }
}

}  // namespace gloamrift::move_retry
