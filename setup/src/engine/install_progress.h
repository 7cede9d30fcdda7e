// The fixed figures of the install pipeline: the progress it reports, the labels, and the
// times that a paced install waits for, all measured from the pipeline's start.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace gloamrift::install_progress {

using std::chrono::milliseconds;

inline constexpr uint64_t kChunkSize = 1048576;

inline constexpr double kPreparing = 2;
inline constexpr double kUnsealing = 8;
inline constexpr double kUninstallRune = 82;
inline constexpr double kShortcuts = 86;
inline constexpr double kRegistering = 94;
inline constexpr double kReady = 100;

inline constexpr std::string_view kPreparingLabel = "Preparing the arcane circle";
inline constexpr std::string_view kUnsealingLabel = "Unsealing Veyloria";
inline constexpr std::string_view kBindingLabel = "Binding the cards";
inline constexpr std::string_view kAwakeningLabel = "Awakening the Starborn";
inline constexpr std::string_view kUninstallRuneLabel = "Writing the uninstall rune";
inline constexpr std::string_view kShortcutsLabel = "Carving shortcuts";
inline constexpr std::string_view kRegisteringLabel = "Registering with Windows";
inline constexpr std::string_view kReadyLabel = "Gloamrift is ready";

inline constexpr milliseconds kUnsealingAt{270};
inline constexpr milliseconds kShortcutsAt{3780};
inline constexpr milliseconds kRegisteringAt{4140};
inline constexpr milliseconds kReadyAt{4500};

// 8 + 72 * written / total: the product is exact in integers, the division in doubles.
inline double chunk_percentage(uint64_t written, uint64_t total) {
    return 8.0 + static_cast<double>(written * 72) / static_cast<double>(total);
}

// The label that goes with a chunk report's percentage.
inline std::string_view chunk_label(double percentage) {
    if (percentage < 30) return kUnsealingLabel;
    if (percentage < 55) return kBindingLabel;
    return kAwakeningLabel;
}

// A paced install waits after each chunk until percentage x 45 ms, truncated.
inline milliseconds chunk_wait_target(double percentage) {
    return milliseconds(static_cast<int64_t>(percentage * 45.0));
}

}  // namespace gloamrift::install_progress
