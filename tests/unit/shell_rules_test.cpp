#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/command_arguments.h"
#include "shell/folder_picker_rule.h"
#include "shell/page_request_rule.h"
#include "shell/setup_state.h"
#include "engine/install_space_rule.h"
#include "shell/message_json.h"

namespace gloamrift {
namespace {

TEST(FolderPicker, StartFolderIsTheParent) {
    struct Case {
        const char* current;
        const char* start;
    };
    for (const Case& c :
         {Case{"C:\\Games\\Gloamrift", "C:\\Games"}, Case{"C:\\Games\\Gloamrift\\", "C:\\Games"},
          Case{"C:\\Gloamrift", "C:\\"}, Case{"C:\\", "C:\\"}, Case{"", ""}, Case{"Gloamrift", ""},
          Case{"\\\\server\\share\\Games", "\\\\server\\share\\"}, Case{"C:/Games/Gloamrift", "C:/Games"}}) {
        EXPECT_EQ(picker_start_folder<char>(c.current), c.start) << c.current;
    }
}

TEST(FolderPicker, PickedFolderGetsTheProductName) {
    struct Case {
        const char* chosen;
        const char* folder;
    };
    for (const Case& c :
         {Case{"D:\\Play", "D:\\Play\\Gloamrift"}, Case{"D:\\Play\\GLOAMRIFT", "D:\\Play\\GLOAMRIFT"},
          Case{"D:\\Play\\gloamrift", "D:\\Play\\gloamrift"}, Case{"E:\\", "E:\\Gloamrift"},
          Case{"D:\\Gloamrift\\", "D:\\Gloamrift\\"}, Case{"D:\\Gloamrifts", "D:\\Gloamrifts\\Gloamrift"},
          Case{"D:\\Gl\xc3\xb6"
               "amrift",
               "D:\\Gl\xc3\xb6"
               "amrift\\Gloamrift"}}) {
        EXPECT_EQ(picked_install_folder<char>(c.chosen), c.folder) << c.chosen;
    }
    EXPECT_EQ(picked_install_folder<wchar_t>(L"D:\\Play\\GloamRift"), L"D:\\Play\\GloamRift");
}

TEST(SetupState, KeysInOrderAndNullsForNoInstallation) {
    SetupState state{.version = "9.8.7.6",
                     .mode = "install",
                     .default_dir = "C:\\Users\\a\\AppData\\Local\\Programs\\Gloamrift",
                     .existing_dir = std::nullopt,
                     .existing_version = std::nullopt,
                     .license = "Licence\n\n\xc2\xa9 x\n",
                     .size_mb = 124.2,
                     .data_dir = "C:\\Users\\a\\AppData\\Local\\com.kestrune.gloamrift",
                     .lang = "zh-TW"};
    EXPECT_EQ(
        serialize_setup_state(state),
        "{\"version\":\"9.8.7.6\",\"mode\":\"install\",\"default_dir\":\"C:"
        "\\\\Users\\\\a\\\\AppData\\\\Local\\\\Programs\\\\Gloamrift\","
        "\"existing_dir\":null,\"existing_version\":null,\"license\":\"Licence\\n\\n\xc2\xa9 x\\n\",\"size_mb\":124.2,"
        "\"data_dir\":\"C:\\\\Users\\\\a\\\\AppData\\\\Local\\\\com.kestrune.gloamrift\",\"lang\":\"zh-TW\"}");
    state.existing_dir = "D:\\G";
    state.existing_version = "";
    const auto json = nlohmann::json::parse(serialize_setup_state(state));
    EXPECT_EQ(json["existing_dir"], "D:\\G");
    EXPECT_EQ(json["existing_version"], "");  // a record without a version: empty, not null
}

TEST(SetupState, RunMode) {
    EXPECT_EQ(choose_run_mode(false, false), "install");
    EXPECT_EQ(choose_run_mode(false, true), "update");
    EXPECT_EQ(choose_run_mode(true, false), "uninstall");
    EXPECT_EQ(choose_run_mode(true, true), "uninstall");
}

TEST(Progress, PayloadHasBothKeysInOrder) {
    EXPECT_EQ(serialize_progress(37.6, "Binding the cards"), "{\"pct\":37.6,\"label\":\"Binding the cards\"}");
    EXPECT_EQ(serialize_progress(100, ""), "{\"pct\":100.0,\"label\":\"\"}");
}

TEST(SpaceProblem, ThePageGetsTheDriveAndTheSizesInMegabytes) {
    constexpr uint64_t kMb = 1048576;
    const auto details = [](std::string_view drive, SpaceShortfall shortfall) {
        return message_json(shortfall_message("X:\\G", drive, shortfall))["details"].dump();
    };
    EXPECT_EQ(details("X:", {.needed = 2498 * kMb / 10, .free = 599 * kMb / 10 + 1}),
              R"({"folder":"X:\\G","drive":"X:","needed":249.8,"free":59.9})");
    EXPECT_EQ(details("\\\\nas\\games", {.needed = 1243 * kMb / 10, .free = 0}),
              R"({"folder":"X:\\G","drive":"\\\\nas\\games","needed":124.3,"free":0.0})");
}

TEST(PageRequests, InstallAndUninstallOnlyInTheirModes) {
    for (const char* command : {"get_state", "check_dir", "pick_dir", "launch", "quit", "nonsense", ""}) {
        EXPECT_EQ(mode_refusal(command, false), std::nullopt) << command;
        EXPECT_EQ(mode_refusal(command, true), std::nullopt) << command;
    }
    EXPECT_EQ(mode_refusal("install", false), std::nullopt);
    EXPECT_EQ(mode_refusal("install", true)->text(), "command `install` is not allowed in uninstall mode");
    EXPECT_EQ(mode_refusal("uninstall", true), std::nullopt);
    EXPECT_EQ(mode_refusal("uninstall", false)->text(), "command `uninstall` is only allowed in uninstall mode");
    // Command names are matched exactly, as the bridge matches them.
    EXPECT_EQ(mode_refusal("Uninstall", false), std::nullopt);
}

// Windows folds letter case by the file system's upper-case table; the ASCII letters suffice here.
bool same_name_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

TEST(PageRequests, LaunchOnlyFromTheInstalledOrRecordedFolder) {
    const std::vector<std::wstring> launchable = {L"C:\\Games\\Gloamrift", L"D:\\Play\\Gloamrift\\"};
    struct Case {
        std::wstring_view folder;
        bool allowed;
    };
    const Case cases[] = {
        {L"C:\\Games\\Gloamrift", true},
        {L"c:\\GAMES\\gloamrift\\", true},
        {L"C:/Games//Gloamrift", true},
        {L"D:\\Play\\Gloamrift", true},
        {L"C:\\Games\\Gloamrift\\..\\Other", false},
        {L"C:\\Games\\Other", false},
        {L"C:\\Games", false},
        {L"C:\\Games\\Gloamrift\\Sub", false},
        {L"\\\\server\\share\\Games\\Gloamrift", false},
        {L"\\\\?\\C:\\Games\\Gloamrift", false},
        {L"Games\\Gloamrift", false},  // read against the working folder
        {L"C:Games\\Gloamrift", false},
        {L"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(may_launch_from(cases[i].folder, launchable, same_name_ignoring_ascii_case), cases[i].allowed)
            << "case " << i;
    }
    // Nothing installed and nothing recorded: nowhere; a recorded folder that is no full path matches nothing.
    EXPECT_FALSE(may_launch_from(L"C:\\Games\\Gloamrift", {}, same_name_ignoring_ascii_case));
    const std::vector<std::wstring> relative = {L"Gloamrift", L""};
    EXPECT_FALSE(may_launch_from(L"Gloamrift", relative, same_name_ignoring_ascii_case));
    EXPECT_EQ(launch_refusal("\\\\server\\share").text(),
              "command `launch` is not allowed for \\\\server\\share: Gloamrift was not installed there");
}

TEST(CommandArguments, MissingAndMistypedArgumentsAreRefused) {
    const auto args =
        nlohmann::json::parse(R"({"dir": "C:\\G", "desktop": true, "startmenu": "yes", "removeData": false})");
    EXPECT_EQ(string_argument(args, "install", "dir").value(), "C:\\G");
    EXPECT_TRUE(bool_argument(args, "install", "desktop").value());
    EXPECT_FALSE(bool_argument(args, "uninstall", "removeData").value());

    const auto mistyped = bool_argument(args, "install", "startmenu");
    ASSERT_FALSE(mistyped.ok());
    EXPECT_NE(mistyped.message().find("startmenu"), std::string::npos);
    EXPECT_NE(mistyped.message().find("boolean"), std::string::npos);
    EXPECT_FALSE(bool_argument(args, "uninstall", "removedata").ok());  // keys match exactly
    EXPECT_FALSE(string_argument(args, "pick_dir", "current").ok());
    EXPECT_FALSE(string_argument(nlohmann::json::parse("[1]"), "launch", "dir").ok());
    EXPECT_FALSE(string_argument(nlohmann::json::parse(R"({"dir": null})"), "launch", "dir").ok());
}

}  // namespace
}  // namespace gloamrift

#include "shell/page_origin.h"

namespace gloamrift {
namespace {

TEST(PageOrigin, RequestAddressesMapToPageFiles) {
    struct Case {
        const char* uri;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"https://gloamrift.localhost/", "index.html"},
        {"https://gloamrift.localhost", "index.html"},
        {"https://gloamrift.localhost/index.html?mode=install#x", "index.html"},
        {"https://GLOAMRIFT.localhost/fonts/Inter.woff2", "fonts/Inter.woff2"},
        {"https://gloamrift.localhost/art/b%67.webp", "art/bg.webp"},
        {"https://gloamrift.localhost.evil.example/index.html", std::nullopt},
        {"http://gloamrift.localhost/index.html", std::nullopt},
        {"https://example.com/", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(page_path_from_uri(c.uri), c.path) << c.uri;
    EXPECT_TRUE(is_page_origin("https://gloamrift.localhost/index.html"));
    EXPECT_FALSE(is_page_origin("https://gloamrift.localhostx/index.html"));
    EXPECT_FALSE(is_page_origin("about:blank"));
}

TEST(PageOrigin, ContentTypes) {
    EXPECT_EQ(content_type_for("index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(content_type_for("setup.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(content_type_for("setup.css"), "text/css; charset=utf-8");
    EXPECT_EQ(content_type_for("fonts/Inter.woff2"), "font/woff2");
    EXPECT_EQ(content_type_for("art/BG.WEBP"), "image/webp");
    EXPECT_EQ(content_type_for("LICENSE"), "application/octet-stream");
}

}  // namespace
}  // namespace gloamrift

#include "shell/window_rules.h"

namespace gloamrift {
namespace {

TEST(WindowRules, CentredOnTheWorkAreaAtAnyScale) {
    const WindowRect at_100 = centred_window(0, 0, 1920, 1040, 96);
    EXPECT_EQ((std::vector<int>{at_100.x, at_100.y, at_100.width, at_100.height}),
              (std::vector<int>{480, 220, 960, 600}));
    const WindowRect at_150 = centred_window(0, 0, 2560, 1392, 144);
    EXPECT_EQ((std::vector<int>{at_150.x, at_150.y, at_150.width, at_150.height}),
              (std::vector<int>{560, 246, 1440, 900}));
    const WindowRect odd = centred_window(-1920, 40, 1001, 601, 96);  // halves round toward zero
    EXPECT_EQ(odd.x, -1920 + 20);
    EXPECT_EQ(odd.y, 40);
}

TEST(WindowRules, FitsTheWorkAreaWhollyAndAsLargeAsItCan) {
    struct Case {
        const char* what;
        WindowRect window, work, expected;
    };
    const Case cases[] = {
        {"fits: unchanged", {480, 220, 960, 600}, {0, 0, 1920, 1040}, {480, 220, 960, 600}},
        {"fits exactly", {0, 0, 960, 600}, {0, 0, 960, 600}, {0, 0, 960, 600}},
        // 1366 x 768 at 125 %: the 1200 x 750 window in a 574-pixel-high work area.
        {"too high", {83, -88, 1200, 750}, {0, 0, 1366, 574}, {83, 0, 1200, 574}},
        {"too wide", {-40, 100, 1440, 900}, {0, 0, 1280, 1400}, {0, 100, 1280, 900}},
        {"too large both ways", {-200, -150, 1920, 1200}, {0, 0, 1536, 824}, {0, 0, 1536, 824}},
        {"taskbar at the top", {100, 10, 960, 600}, {0, 40, 1920, 1040}, {100, 40, 960, 600}},
        {"taskbar at the left", {20, 100, 960, 600}, {62, 0, 1858, 1080}, {62, 100, 960, 600}},
        {"off the right and bottom", {1000, 600, 960, 600}, {0, 0, 1920, 1040}, {960, 440, 960, 600}},
        {"monitor left of the primary", {-1700, 50, 960, 600}, {-1920, 0, 1920, 1040}, {-1700, 50, 960, 600}},
        {"too high on a monitor above", {10, -1300, 960, 1300}, {0, -1080, 1920, 1040}, {10, -1080, 960, 1040}},
        {"empty work area: unknown", {-10, -20, 960, 600}, {0, 0, 0, 0}, {-10, -20, 960, 600}},
    };
    for (const Case& c : cases) {
        const WindowRect got = fit_in_work_area(c.window, c.work);
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.width, got.height}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.what;
    }
}

TEST(WindowRules, BrowserArgumentsAndDataFolder) {
    const std::wstring temp = L"C:\\Temp\\";
    const std::wstring base = L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection";
    const std::wstring broken(1, wchar_t(0xD800));
    struct Case {
        std::optional<std::wstring> port, additional;
        std::wstring arguments;
        bool debug_folder;
        bool browser_tools;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, base, false, false},
        {L"9222", std::nullopt, base + L" --remote-debugging-port=9222 --remote-allow-origins=*", true, true},
        {L"", std::nullopt, base + L" --remote-debugging-port= --remote-allow-origins=*", true, true},
        {std::nullopt, L"--lang=de", base + L" --lang=de", true, false},
        {L"9222", L"--lang=de", base + L" --remote-debugging-port=9222 --remote-allow-origins=*", true, true},
        {broken, L"--lang=de", base + L" --lang=de", true, false},  // an invalid port counts as unset
        {std::nullopt, broken, base, false, false},
    };
    for (const Case& c : cases) {
        const WebViewOptions options = choose_web_view_options(c.port, c.additional, temp);
        EXPECT_EQ(options.browser_arguments, c.arguments);
        EXPECT_EQ(options.data_folder,
                  c.debug_folder ? L"C:\\Temp\\GloamriftSetup-webview-debug" : L"C:\\Temp\\GloamriftSetup-webview");
        EXPECT_EQ(options.extra.has_value(), c.debug_folder);
        EXPECT_EQ(options.browser_tools, c.browser_tools);
    }
}

}  // namespace
}  // namespace gloamrift

#include "shell/page_message.h"

namespace gloamrift {
namespace {

// What a page message asks for, as one word: ignored, minimize, drag, or "call {id} {command} {args}".
std::string outcome(std::string_view json_text) {
    const std::optional<PageMessage> message = read_page_message(json_text);
    if (!message) return "ignored";
    if (std::holds_alternative<MinimizeRequest>(*message)) return "minimize";
    if (std::holds_alternative<DragRequest>(*message)) return "drag";
    const PageCall& call = std::get<PageCall>(*message);
    return "call " + std::to_string(call.id) + " " + call.command + " " + call.args.dump();
}

TEST(PageMessages, CallsAndWindowRequestsAreReadAndEverythingElseIgnored) {
    struct Case {
        std::string_view json_text, expected;
    };
    const Case cases[] = {
        {R"({"kind":"invoke","id":2,"command":"install","args":{"dir":"C:\\G"}})", R"(call 2 install {"dir":"C:\\G"})"},
        {R"({"kind":"invoke","id":7,"command":"quit"})", "call 7 quit {}"},
        {R"({"kind":"invoke","id":3,"command":"install","args":[1]})", "call 3 install [1]"},
        {R"({"kind":"minimize"})", "minimize"},
        {R"({"kind":"drag","id":1})", "drag"},
        {R"({"kind":"invoke","id":1.5,"command":"quit"})", "ignored"},
        {R"({"kind":"invoke","id":"1","command":"quit"})", "ignored"},
        {R"({"kind":"invoke","id":1,"command":["quit"]})", "ignored"},
        {R"({"kind":"invoke","command":"quit"})", "ignored"},
        {R"({"kind":"result","id":1})", "ignored"},
        {R"({"id":1,"command":"quit"})", "ignored"},
        {R"("invoke")", "ignored"},
        {R"({"kind":"invoke",)", "ignored"},
        // A kind of another type once threw out of the web view's callback.
        {R"({"kind":1})", "ignored"},
        {R"({"kind":["invoke"],"id":1,"command":"quit"})", "ignored"},
        {R"({"kind":null})", "ignored"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(c.json_text), c.expected) << c.json_text;
}

}  // namespace
}  // namespace gloamrift
