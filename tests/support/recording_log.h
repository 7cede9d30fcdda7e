// A setup log that keeps its lines in memory, for tests that read what a run logged.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/product/setup_log.h"

namespace gloamrift {

class RecordingLog final : public SetupLog {
public:
    void append(std::string_view message) override {
        const std::lock_guard lock(lock_);
        lines_.emplace_back(message);
    }

    std::vector<std::string> lines() const {
        const std::lock_guard lock(lock_);
        return lines_;
    }

    void clear() {
        const std::lock_guard lock(lock_);
        lines_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> lines_;
};

}  // namespace gloamrift
