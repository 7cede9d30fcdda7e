// A clock for tests whose time moves only when something sleeps on it (or the test moves it),
// and which keeps one timeline of every sleep and of every report sent to its sink, each with
// the time it happened. Runs are then exact: no wall-clock bounds, no real sleeping.
#pragma once

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/progress_sink.h"

namespace gloamrift {

struct TimelineEvent {
    enum class Kind { kReport, kSleep };
    Kind kind = Kind::kReport;
    std::chrono::milliseconds at{0};     // time since the clock's start
    std::chrono::milliseconds until{0};  // sleeps: the time slept until
    double percentage = 0;               // reports
    std::string label;                   // reports

    bool operator==(const TimelineEvent&) const = default;
};

inline TimelineEvent report_at(std::chrono::milliseconds at, double percentage, std::string_view label) {
    return {.kind = TimelineEvent::Kind::kReport, .at = at, .percentage = percentage, .label = std::string(label)};
}

inline TimelineEvent sleep_at(std::chrono::milliseconds at, std::chrono::milliseconds until) {
    return {.kind = TimelineEvent::Kind::kSleep, .at = at, .until = until, .percentage = 0, .label = {}};
}

inline void PrintTo(const TimelineEvent& event, std::ostream* out) {
    *out << "at " << event.at.count() << " ms: ";
    if (event.kind == TimelineEvent::Kind::kSleep) {
        *out << "sleep until " << event.until.count() << " ms";
    } else {
        *out << "report " << event.percentage << " \"" << event.label << '"';
    }
}

class FakeClock final : public Clock {
public:
    TimePoint now() override { return TimePoint(elapsed_); }

    // Records the sleep; time moves to `target` unless it is already past.
    void sleep_until(TimePoint target) override {
        const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(target.time_since_epoch());
        timeline_.push_back(sleep_at(elapsed_, until));
        elapsed_ = std::max(elapsed_, until);
    }

    // Work that takes time.
    void advance(std::chrono::milliseconds length) { elapsed_ += length; }

    // A sink that writes each report into the timeline.
    ProgressSink sink() {
        return [this](double percentage, std::string_view label) {
            timeline_.push_back(report_at(elapsed_, percentage, label));
        };
    }

    std::chrono::milliseconds elapsed() const { return elapsed_; }
    const std::vector<TimelineEvent>& timeline() const { return timeline_; }

private:
    std::chrono::milliseconds elapsed_{0};
    std::vector<TimelineEvent> timeline_;
};

}  // namespace gloamrift
