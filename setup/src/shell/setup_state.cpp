#include "shell/setup_state.h"

#include <nlohmann/json.hpp>

namespace gloamrift {
namespace {

nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string_view choose_run_mode(bool uninstall_mode, bool installation_found) {
    if (uninstall_mode) return "uninstall";
    return installation_found ? "update" : "install";
}

std::string serialize_setup_state(const SetupState& state) {
    nlohmann::ordered_json json;
    json["version"] = state.version;
    json["mode"] = state.mode;
    json["default_dir"] = state.default_dir;
    json["existing_dir"] = optional_text(state.existing_dir);
    json["existing_version"] = optional_text(state.existing_version);
    json["license"] = state.license;
    json["size_mb"] = state.size_mb;
    json["data_dir"] = state.data_dir;
    json["lang"] = state.lang;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string serialize_progress(double percentage, std::string_view label) {
    nlohmann::ordered_json json;
    json["pct"] = percentage;
    json["label"] = std::string(label);
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace gloamrift
