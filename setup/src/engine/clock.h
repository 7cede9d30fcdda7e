// Time as the engine sees it: one monotonic clock to read and to sleep on. Every wait and
// pause of the engine goes through it, so the schedule of a run is in one place.
#pragma once

#include <chrono>

namespace gloamrift {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual TimePoint now() = 0;

    // Returns once `target` has been reached, never earlier; at once when it already has.
    virtual void sleep_until(TimePoint target) = 0;

    // Sleeps for `length` from now.
    void sleep_for(std::chrono::milliseconds length) { sleep_until(now() + length); }
};

// The system's monotonic clock, one for the whole process; usable from any thread.
Clock& monotonic_clock();

}  // namespace gloamrift
