// The installer's exit codes. Callers (Apps & features, scripts, tests) rely on the numbers.
#pragma once

namespace gloamrift::exit_code {

inline constexpr int kSuccess = 0;
inline constexpr int kUninstallFailed = 1;
inline constexpr int kInstallFailed = 2;
inline constexpr int kCaptureFailed = 3;  // --capture= could not start its image
inline constexpr int kHostFailed = 101;

}  // namespace gloamrift::exit_code
