// The installer's exit codes. Callers (Apps & features, scripts, tests) rely on the numbers.
#pragma once

namespace gloamrift::exit_code {

inline constexpr int kSuccess = 0;
inline constexpr int kUninstallFailed = 1;
inline constexpr int kInstallFailed = 2;
// 3 is kept for a page capture that cannot start; no road uses it yet.
inline constexpr int kHostFailed = 101;

}  // namespace gloamrift::exit_code
