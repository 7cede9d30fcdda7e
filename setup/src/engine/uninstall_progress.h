// The fixed figures of the uninstall pipeline: the progress it reports at the start of each
// stage, the labels, and the pause that a paced uninstall keeps after each stage's work, so
// that every label stays on screen a moment.
#pragma once

#include <chrono>
#include <string_view>

namespace gloamrift::uninstall_progress {

using std::chrono::milliseconds;

inline constexpr double kClosing = 10;
inline constexpr double kShortcuts = 35;
inline constexpr double kGameFiles = 60;
inline constexpr double kSavedData = 75;  // only when the saved progress is erased
inline constexpr double kUnregistering = 90;
inline constexpr double kRemoved = 100;

inline constexpr std::string_view kClosingLabel = "Closing Gloamrift";
inline constexpr std::string_view kShortcutsLabel = "Removing shortcuts";
inline constexpr std::string_view kGameFilesLabel = "Removing game files";
inline constexpr std::string_view kSavedDataLabel = "Erasing saved progress";
inline constexpr std::string_view kUnregisteringLabel = "Unregistering";
inline constexpr std::string_view kRemovedLabel = "Gloamrift has been removed";

inline constexpr milliseconds kClosingPause{500};
inline constexpr milliseconds kShortcutsPause{500};
inline constexpr milliseconds kGameFilesPause{500};
inline constexpr milliseconds kSavedDataPause{400};
inline constexpr milliseconds kUnregisteringPause{400};

}  // namespace gloamrift::uninstall_progress
