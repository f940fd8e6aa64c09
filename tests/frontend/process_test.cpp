// The game as a player's desktop runs it: the real program on a virtual X display, ended by
// SIGTERM or SIGINT on the main menu and while its error message shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/program_copy.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing_support::Child;
using testing_support::Clock;
using testing_support::ReadBytes;
using testing_support::VirtualDisplay;

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry);
    }
    return files;
}

class ProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "scripts/setup.sh installs Xvfb (xvfb)";
        display_ = new VirtualDisplay();
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    // A program folder of the test's own with the game in it: the game's folder is its own.
    static fs::path CopyProgram() {
        fs::path root = testing_support::CopyProgramFolder(
            testing_support::TestFolder() / "Zarvellion", ZV_GAME);
        std::ofstream(root / "Zarvellion.cfg", std::ios::binary | std::ios::trunc)
            << "1,1,1,1,15,600,3000,#TRUE#\r\n";
        return root;
    }

    static Child StartGame(const fs::path& folder) {
        return Child({(folder / "zarvellion").string()},
                     {"DISPLAY=" + display_->Name(), "SDL_AUDIODRIVER=dummy"});
    }

    static VirtualDisplay* display_;
};

VirtualDisplay* ProcessTest::display_ = nullptr;

struct SignalCase {
    const char* name;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class SignalTest : public ProcessTest, public testing::WithParamInterface<SignalCase> {};

// On the main menu the signal is a close request: both files saved, status 0.
TEST_P(SignalTest, OnTheMainMenuSavesAndEndsWithStatusZero) {
    const fs::path folder = CopyProgram();
    Child game = StartGame(folder);
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (!game.Catches(GetParam().signal) && !game.Ended() && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(game.Catches(GetParam().signal)) << game.WaitForStderr("", {});
    ::kill(game.Pid(), GetParam().signal);

    const std::optional<int> status = game.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.WaitForStderr("", {});
    EXPECT_EQ(ReadBytes(folder / "Zarvellion.cfg"),
              "1\r\n1\r\n1\r\n1\r\n15\r\n600\r\n3000\r\n#TRUE#\r\n")
        << "saved, one value per line";
}

// While the run-time error's message shows, the signal ends the program as closing the box
// would: status 1, nothing saved.
TEST_P(SignalTest, WhileAnErrorShowsEndsWithItsStatusAndSavesNothing) {
    const fs::path folder = CopyProgram();
    fs::remove(folder / "Level.cfg");
    const auto before = FilesIn(folder);
    Child game = StartGame(folder);
    const std::string line = "zarvellion: Run-time error '53': File not found";
    ASSERT_NE(game.WaitForStderr(line, std::chrono::seconds(10)).find(line), std::string::npos);
    EXPECT_FALSE(game.WaitForEnd(std::chrono::milliseconds(500))) << "the message waits";
    ::kill(game.Pid(), GetParam().signal);

    const std::optional<int> status = game.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "the signal did not end the program";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_EQ(FilesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(SignalCase{"Sigterm", SIGTERM},
                                         SignalCase{"Sigint", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zv
