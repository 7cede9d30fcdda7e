// What get_state tells the pages: the run mode, the folders, the version, the size and
// the licence, as a JSON object whose keys keep a fixed order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift {

struct SetupState {
    std::string version;
    std::string mode;  // RunMode: "install", "update" or "uninstall"
    std::string default_dir;
    std::optional<std::string> existing_dir;
    std::optional<std::string> existing_version;
    std::string license;
    double size_mb = 0;
    std::string data_dir;
    std::string lang;  // the language the pages speak, a catalogue tag such as "de"
};

// "uninstall" in uninstall mode, else "update" when an installation exists, else "install".
std::string_view choose_run_mode(bool uninstall_mode, bool installation_found);

// The state as JSON text, keys in the order of the record.
std::string serialize_setup_state(const SetupState& state);

// The body of a progress event: {"pct": ..., "label": ...}.
std::string serialize_progress(double percentage, std::string_view label);

}  // namespace gloamrift
