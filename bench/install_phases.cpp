// Times the phases of one unpaced install, from the pipeline's own progress reports:
// stopping the game (2 -> 8), writing and flushing the game and moving it into place
// (8 -> 82), copying the uninstaller (82 -> 86), the shortcuts (86 -> 94) and the record
// (94 -> 100). Prints one JSON object. Usage: install_phases.exe FOLDER
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "engine/install_game.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: install_phases.exe FOLDER\n", stderr);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::map<double, double> seconds_at;  // percentage -> seconds since the start
    const auto status = gloamrift::install_game(
        argv[1], {.desktop = true, .startmenu = true}, gloamrift::Pacing::kUnpaced, gloamrift::monotonic_clock(),
        [&](double percentage, std::string_view) {
            seconds_at.emplace(percentage, std::chrono::duration<double>(Clock::now() - start).count());
        });
    const double end = std::chrono::duration<double>(Clock::now() - start).count();
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 1;
    }
    std::printf(
        "{\"stop_game\": %.4f, \"payload\": %.4f, \"uninstaller\": %.4f, \"shortcuts\": %.4f, "
        "\"record\": %.4f, \"total\": %.4f}\n",
        seconds_at[8] - seconds_at[2], seconds_at[82] - seconds_at[8], seconds_at[86] - seconds_at[82],
        seconds_at[94] - seconds_at[86], seconds_at[100] - seconds_at[94], end);
    return 0;
}
