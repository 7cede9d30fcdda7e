// The hidden process runner with a stand-in powershell.exe (fake_powershell.cpp), found
// through PATH while PowerShell's fixed home holds none, or put into that home.
#include "core/process/process_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "recording_log.h"

namespace gloamrift {
namespace {

// Where Windows keeps powershell.exe; the test prefix has the PowerShell stand-in there.
std::wstring powershell_home() { return system_folder() + L"\\WindowsPowerShell\\v1.0\\powershell.exe"; }

class ProcessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        saved_path_ = environment_variable(L"PATH").value_or(L"");
        const std::wstring self = running_executable_path().value();
        fake_folder_ = join_path(self.substr(0, self.find_last_of(L'\\')), L"fake-powershell");
        use_path(fake_folder_);
        // Set aside for the test, so that the search goes on to PATH.
        home_set_aside_ = MoveFileExW(powershell_home().c_str(), (powershell_home() + L".aside").c_str(), 0);
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"PATH", saved_path_.c_str());
        if (home_set_aside_) MoveFileExW((powershell_home() + L".aside").c_str(), powershell_home().c_str(), 0);
    }
    static void use_path(const std::wstring& path) { SetEnvironmentVariableW(L"PATH", path.c_str()); }

    std::string run(std::string_view script) { return run_powershell(script, log_); }

    RecordingLog log_;
    std::wstring saved_path_;
    std::wstring fake_folder_;
    bool home_set_aside_ = false;
};

TEST_F(ProcessRunner, ScriptArrivesAsOneArgumentAndOutputComesBackTrimmed) {
    for (const std::string script : {"echo:plain", "echo:with spaces and 'single' quotes",
                                     "echo:\"double\" \\\"quotes\\\" and a trailing backslash\\",
                                     "echo:C:\\Games\\Bob\xe2\x80\x99s \xc3\xa9\xf0\x9f\x83\x8f", "echo:"}) {
        EXPECT_EQ(run(script), script.substr(5)) << script;
    }
}

TEST_F(ProcessRunner, OutputThatIsNotUtf8IsLoggedAndYieldsEmptyText) {
    EXPECT_EQ(run("raw"), "");
    EXPECT_EQ(log_.lines(), std::vector<std::string>{"ps failed: its output is not UTF-8"});
}

TEST_F(ProcessRunner, PowerShellInItsFixedHomeComesBeforePath) {
    ASSERT_TRUE(CopyFileW(join_path(fake_folder_, L"powershell.exe").c_str(), powershell_home().c_str(), FALSE));
    use_path(L"C:\\no-such-folder");
    EXPECT_EQ(run("echo:from home"), "from home");
    DeleteFileW(powershell_home().c_str());
}

TEST_F(ProcessRunner, PowerShellRunsInTheSystemFolder) {
    const std::wstring own = std::filesystem::current_path().wstring();
    ASSERT_TRUE(SetCurrentDirectoryW(temp_dir().c_str()));
    EXPECT_EQ(to_wide(run("cwd")), system_folder());
    SetCurrentDirectoryW(own.c_str());
}

TEST_F(ProcessRunner, FullErrorPipeDoesNotStallTheChild) { EXPECT_EQ(run("flood"), "flooded"); }

TEST_F(ProcessRunner, ErrorStreamHeldByAnotherProcessDoesNotHoldTheRun) {
    const std::string id = run("linger");
    ASSERT_FALSE(id.empty());
    const unique_handle lingering(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, std::stoul(id)));
    ASSERT_TRUE(lingering);
    EXPECT_EQ(WaitForSingleObject(lingering.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the run waited for it";
    TerminateProcess(lingering.get(), 0);
}

TEST_F(ProcessRunner, FailingScriptYieldsEmptyTextAndNoLogLine) {
    EXPECT_EQ(run("fail"), "");
    EXPECT_EQ(log_.lines(), std::vector<std::string>{});
}

TEST_F(ProcessRunner, MissingPowerShellIsLoggedAndYieldsEmptyText) {
    use_path(L"C:\\no-such-folder;relative");
    EXPECT_EQ(run("echo:x"), "");
    EXPECT_EQ(run("echo:y"), "");
    EXPECT_EQ(log_.lines(), std::vector<std::string>(2, "ps failed: program not found"));
}

TEST_F(ProcessRunner, StartDetachedReportsWhyItCouldNotStart) {
    const Status missing = start_detached("no-such-program.exe", {}, std::nullopt, CREATE_NO_WINDOW);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), "program not found");

    const Status nul = start_detached("cmd.exe", {{"/c"}, {std::string("a\0b", 3)}}, std::nullopt, CREATE_NO_WINDOW);
    ASSERT_FALSE(nul.ok());
    EXPECT_TRUE(nul.message().ends_with("(os error 87)")) << nul.message();

    const Status bad_folder = start_detached("cmd.exe", {{"/c"}, {"exit"}}, L"C:\\no-such-folder", CREATE_NO_WINDOW);
    ASSERT_FALSE(bad_folder.ok());
    EXPECT_TRUE(bad_folder.message().find("(os error ") != std::string::npos) << bad_folder.message();

    EXPECT_TRUE(start_detached("cmd.exe", {{"/c"}, {"exit"}}, temp_dir(), CREATE_NO_WINDOW).ok());
}

}  // namespace
}  // namespace gloamrift
