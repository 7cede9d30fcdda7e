#include "app/road.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

TEST(ChooseRoad, FollowsTheSilentAndUninstallSwitches) {
    struct Case {
        ArgList args;
        Road road;
    };
    const Case cases[] = {
        {{"setup.exe"}, Road::kInteractive},
        {{"setup.exe", "/S"}, Road::kSilentInstall},
        {{"setup.exe", "--silent", "/D=C:\\Games"}, Road::kSilentInstall},
        {{"Uninstall Gloamrift.exe", "--uninstall", "/s"}, Road::kSilentUninstall},
        {{"Uninstall Gloamrift.exe", "--uninstall"}, Road::kHandOver},
        {{"Gloamrift-Uninstall.exe", "--uninstall", "--from-temp"}, Road::kInteractive},
        {{"setup.exe", "--UNINSTALL"}, Road::kInteractive},  // switches are matched exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_road(parse_command_line(c.args)), c.road) << c.args.back();
    }
}

TEST(ParseCommandLine, KeepsTheArgumentsItWasGiven) {
    const CommandLine line = parse_command_line({"setup.exe", "--uninstall", "--from-temp", "--remove-data"});
    EXPECT_TRUE(line.uninstall);
    EXPECT_TRUE(line.from_temp);
    EXPECT_FALSE(line.silent);
    EXPECT_EQ(line.args, (ArgList{"setup.exe", "--uninstall", "--from-temp", "--remove-data"}));
}

}  // namespace
}  // namespace gloamrift
