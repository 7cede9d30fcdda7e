// How a pipeline reports progress: a percentage (0 to 100) and a label, called on the
// pipeline's own thread in report order. Silent runs pass a sink that does nothing.
#pragma once

#include <functional>
#include <string_view>

namespace gloamrift {

using ProgressSink = std::function<void(double percentage, std::string_view label)>;

inline void ignore_progress(double, std::string_view) {}

}  // namespace gloamrift
