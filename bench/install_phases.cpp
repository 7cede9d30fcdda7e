// Times the phases of one unpaced install that are its own work, from the pipeline's own
// progress reports: writing and flushing the game and moving it into place (8 -> 82), copying
// the uninstaller (82 -> 86) and the record (94 -> 100); and the pause after stopping the game,
// the time the run spent asleep on its clock in 2 -> 8. Prints one JSON object.
// Usage: install_phases.exe FOLDER
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/payload/installer_file.h"
#include "core/product/setup_log.h"
#include "engine/install_game.h"
#include "engine/windows_machine.h"

namespace {

using Seconds = std::chrono::duration<double>;

// The system's clock, counting the time spent asleep on it.
class SleepCountingClock final : public gloamrift::Clock {
public:
    TimePoint now() override { return gloamrift::monotonic_clock().now(); }

    void sleep_until(TimePoint target) override {
        const TimePoint start = now();
        gloamrift::monotonic_clock().sleep_until(target);
        asleep_ += now() - start;
    }

    double asleep() const { return Seconds(asleep_).count(); }

private:
    std::chrono::steady_clock::duration asleep_{};
};

struct Moment {
    double elapsed;  // seconds since the start
    double asleep;   // seconds asleep on the clock since the start
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: install_phases.exe FOLDER\n", stderr);
        return 2;
    }
    SleepCountingClock clock;
    const auto start = clock.now();
    std::map<double, Moment> at;  // percentage -> when it was reported
    const auto installer = gloamrift::InstallerFile::open_running();
    gloamrift::TempFolderLog log;
    gloamrift::WindowsMachine machine(*installer, clock, log);
    const auto status = gloamrift::install_game(
        machine, argv[1], {.desktop = true, .startmenu = true}, gloamrift::Pacing::kUnpaced,
        [&](double percentage, std::string_view) {
            at.emplace(percentage, Moment{Seconds(clock.now() - start).count(), clock.asleep()});
        });
    if (!status.ok()) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 1;
    }
    const auto span = [&](double from, double to) { return at[to].elapsed - at[from].elapsed; };
    std::printf("{\"pause\": %.4f, \"payload\": %.4f, \"uninstaller\": %.4f, \"record\": %.4f}\n",
                at[8].asleep - at[2].asleep, span(8, 82), span(82, 86), span(94, 100));
    return 0;
}
