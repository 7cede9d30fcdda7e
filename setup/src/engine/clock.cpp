#include "engine/clock.h"

#include <thread>

namespace gloamrift {
namespace {

class SteadyClock final : public Clock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }

    void sleep_until(TimePoint target) override {
        // A sleep can end a little early (timer granularity), so check again until it is time.
        for (TimePoint current = now(); current < target; current = now()) {
            std::this_thread::sleep_for(target - current);
        }
    }
};

}  // namespace

Clock& monotonic_clock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace gloamrift
