// The readers of what a page sends to the program: the message itself, then the arguments
// of each command, and the run's check of the call, over any text (JSON or not).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/paths/path_rules.h"
#include "core/product/status.h"
#include "core/text/text.h"
#include "shell/command_arguments.h"
#include "shell/message_json.h"
#include "shell/page_message.h"
#include "shell/page_request_rule.h"
#include "fuzz_check.h"

namespace gloamrift {
namespace {

enum class Type { kString, kBool };

struct CommandArgumentKey {
    std::string_view command;
    std::string_view key;
    Type type;
};

// Every argument that the bridge's commands read.
constexpr CommandArgumentKey kArgumentKeys[] = {
    {"check_dir", "dir", Type::kString},      {"install", "dir", Type::kString},
    {"install", "desktop", Type::kBool},      {"install", "startmenu", Type::kBool},
    {"uninstall", "removeData", Type::kBool}, {"pick_dir", "current", Type::kString},
    {"launch", "dir", Type::kString},
};

template <typename T>
void check_reading(const Result<T>& read, const nlohmann::json& args, std::string_view command, std::string_view key,
                   bool (nlohmann::json::*has_type)() const noexcept) {
    const bool present = args.is_object() && args.contains(key) && (args[std::string(key)].*has_type)();
    expect(read.ok() == present, "an argument is read exactly when it is there with its type");
    if (read.ok()) {
        expect(read.value() == args[std::string(key)].get<T>(), "an argument is read as sent");
        return;
    }
    const std::string start = "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
    expect(read.message().starts_with(start), "a refusal names the argument and the command");
    // The refusal goes back to the page inside a JSON reply.
    expect(!message_json(read.error()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty(),
           "a refusal can be sent to the page");
}

void check_arguments(const nlohmann::json& args, std::string_view command) {
    for (const CommandArgumentKey& argument : kArgumentKeys) {
        if (argument.type == Type::kString) {
            check_reading(string_argument(args, command, argument.key), args, command, argument.key,
                          &nlohmann::json::is_string);
        } else {
            check_reading(bool_argument(args, command, argument.key), args, command, argument.key,
                          &nlohmann::json::is_boolean);
        }
    }
}

bool same_name_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

// Only the mode decides install and uninstall; launch goes only to a full path of the one
// folder allowed here.
void check_request_rule(const PageCall& call) {
    for (const bool uninstall_mode : {false, true}) {
        const bool refused = mode_refusal(call.command, uninstall_mode).has_value();
        expect(refused == (call.command == (uninstall_mode ? "install" : "uninstall")),
               "install and uninstall are refused exactly outside their modes");
    }
    const auto dir = string_argument(call.args, call.command, "dir");
    if (!dir.ok()) return;
    const std::u16string units = utf16_from_utf8(dir.value());
    const std::wstring folder(units.begin(), units.end());
    const std::wstring allowed[] = {L"C:\\Games\\Gloamrift"};
    if (may_launch_from(folder, allowed, same_name_ignoring_ascii_case)) {
        expect(is_drive_path(std::wstring_view(folder)) && (folder[0] == L'C' || folder[0] == L'c'),
               "launch goes only to the allowed folder's drive");
        expect(folder.find(L"..") == std::wstring::npos, "launch never climbs out of a folder");
    }
    expect(!message_json(launch_refusal(dir.value()))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                .empty(),
           "a refusal can be sent to the page");
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gloamrift;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    const std::optional<PageMessage> message = read_page_message(text);
    expect(!message || parsed.is_object(), "only a JSON object is a message");
    if (!parsed.is_discarded()) check_arguments(parsed, "install");
    if (!message) return 0;
    const auto* call = std::get_if<PageCall>(&*message);
    const nlohmann::json kind = parsed.contains("kind") ? parsed["kind"] : nlohmann::json();
    if (!call) {
        expect(kind == "minimize" || kind == "drag", "a window request names its kind");
        return 0;
    }
    expect(kind == "invoke", "a call is an invoke message");
    expect(parsed["id"] == call->id && parsed["command"] == call->command, "a call keeps its id and command");
    expect(call->args == (parsed.contains("args") ? parsed["args"] : nlohmann::json::object()),
           "a call keeps its arguments, an empty object when it has none");
    check_arguments(call->args, call->command);
    check_request_rule(*call);
    return 0;
}
