// What the player saved survives the build and the install. Every build runs
// cmake/ProgramFolder.cmake to bring the generated files into the program folder, and
// `cmake --install` runs it into <prefix>/lib/zarvellion: the settings and the high-score table
// that stand there stay byte for byte (a symbolic link stays the same link, its file untouched),
// the starting ones are written only where none stands, and every other file is refreshed.
// tests/played holds a played pair: another ball set, cover, background and difficulty, the
// sound off, and a new name at the top of the table.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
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
using testing_support::ReadBytes;
using testing_support::TestFolder;
using testing_support::WriteBytes;

const fs::path kGenerated = ZV_GENERATED_FOLDER;
const fs::path kPlayed = ZV_PLAYED_FILES;
// The files the game saves into its folder.
const std::vector<std::string> kSaved{"Zarvellion.cfg", "Zarvellion.hs"};

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs a command with its output in the test's folder; its exit status.
int Run(const std::string& command) {
    const fs::path log = TestFolder() / "commands.log";
    std::ofstream(log, std::ios::app) << command << "\n";
    return std::system((command + " >>" + Quoted(log) + " 2>&1").c_str());
}

// The build's step, as src/CMakeLists.txt runs it, on a program folder.
int BringGeneratedFiles(const fs::path& program) {
    return Run(Quoted(ZV_CMAKE) + " -DGENERATED=" + Quoted(kGenerated) +
               " -DPROGRAM=" + Quoted(program) + " '-DSAVED=Zarvellion.cfg;Zarvellion.hs' -P " +
               Quoted(ZV_PROGRAM_FOLDER_SCRIPT));
}

int Install(const fs::path& prefix) {
    return Run(Quoted(ZV_CMAKE) + " --install " + Quoted(ZV_BUILD_FOLDER) + " --prefix " +
               Quoted(prefix));
}

// Every generated file, by relative path, less the build's stamp.
std::vector<fs::path> GeneratedFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kGenerated)) {
        const fs::path relative = entry.path().lexically_relative(kGenerated);
        if (entry.is_regular_file() && relative != ".assetgen-stamp") files.push_back(relative);
    }
    return files;
}

bool IsSaved(const fs::path& relative) {
    return std::find(kSaved.begin(), kSaved.end(), relative.string()) != kSaved.end();
}

// Every generated file but the saved ones stands in program as generated.
void ExpectRefreshed(const fs::path& program) {
    for (const fs::path& file : GeneratedFiles()) {
        if (IsSaved(file)) continue;
        EXPECT_TRUE(fs::is_regular_file(program / file) &&
                    ReadBytes(program / file) == ReadBytes(kGenerated / file))
            << file << " is not the generated one";
    }
    EXPECT_FALSE(fs::exists(program / ".assetgen-stamp"));
}

// A program folder as a player leaves it that the generator has changed since: the level file
// and a picture differ, a cover is missing.
void MakeOutdated(const fs::path& program) {
    WriteBytes(program / "Level.cfg", "6\r\n5000\r\n");
    WriteBytes(program / "Pictures" / "menu.png", "an older picture");
    fs::remove(program / "Graphics" / "Brick2.gif");
}

// How a saved file stands: a file or a link (to what), and the bytes read through it.
struct Standing {
    bool link = false;
    fs::path target;
    std::optional<std::string> bytes;
    bool operator==(const Standing&) const = default;
    friend void PrintTo(const Standing& s, std::ostream* os) {
        *os << (s.link ? "a link to " + s.target.string() : std::string("a file"))
            << (s.bytes ? ", " + std::to_string(s.bytes->size()) + " bytes" : ", nothing there");
    }
};

std::optional<Standing> StandingAt(const fs::path& path) {
    if (!fs::exists(fs::symlink_status(path))) return std::nullopt;
    Standing s;
    s.link = fs::is_symlink(path);
    if (s.link) s.target = fs::read_symlink(path);
    if (fs::exists(path)) s.bytes = ReadBytes(path);
    return s;
}

// ---- The build's step over a program folder ------------------------------------------------

TEST(ProgramFolderStep, IntoAnEmptyFolderWritesEveryFileWithTheStartingSettingsAndTable) {
    const fs::path program = TestFolder() / "Zarvellion";
    ASSERT_EQ(BringGeneratedFiles(program), 0);
    ExpectRefreshed(program);
    for (const std::string& file : kSaved) {
        EXPECT_EQ(ReadBytes(program / file), ReadBytes(kGenerated / file)) << file;
    }
}

struct SavedCase {
    const char* name;
    // Puts the saved files of a played game into the program folder; other is a folder
    // outside it for the files a link points to.
    std::function<void(const fs::path& program, const fs::path& other)> play;
    friend void PrintTo(const SavedCase& c, std::ostream* os) { *os << c.name; }
};

void PutPlayed(const fs::path& program, const std::string& file) {
    fs::copy_file(kPlayed / file, program / file, fs::copy_options::overwrite_existing);
}

class SavedFilesTest : public testing::TestWithParam<SavedCase> {};

// Whatever stands in a saved file's place stays exactly as it was; a missing one is written
// with the starting file; the generator's other files are refreshed.
TEST_P(SavedFilesTest, StayAsTheyStandWhileTheRestIsRefreshed) {
    const fs::path program = testing_support::CopyProgramFolder(TestFolder() / "Zarvellion");
    const fs::path other = TestFolder() / "elsewhere";
    fs::create_directories(other);
    MakeOutdated(program);
    GetParam().play(program, other);
    std::vector<std::optional<Standing>> before;
    before.reserve(kSaved.size());
    for (const std::string& file : kSaved) before.push_back(StandingAt(program / file));
    const std::string otherBefore = ReadBytes(other / "Zarvellion.hs");

    ASSERT_EQ(BringGeneratedFiles(program), 0);

    ExpectRefreshed(program);
    for (std::size_t i = 0; i < kSaved.size(); ++i) {
        SCOPED_TRACE(kSaved[i]);
        const std::optional<Standing> after = StandingAt(program / kSaved[i]);
        ASSERT_TRUE(after.has_value());
        if (before[i]) {
            EXPECT_EQ(*after, *before[i]) << "kept";
        } else {
            EXPECT_EQ(*after, (Standing{false, {}, ReadBytes(kGenerated / kSaved[i])}))
                << "the starting file";
        }
    }
    EXPECT_EQ(ReadBytes(other / "Zarvellion.hs"), otherBefore) << "the linked file untouched";
    EXPECT_FALSE(fs::exists(other / "Zarvellion.cfg")) << "nothing written through a link";
}

INSTANTIATE_TEST_SUITE_P(
    Played, SavedFilesTest,
    testing::Values(SavedCase{"BothFiles",
                              [](const fs::path& program, const fs::path&) {
                                  PutPlayed(program, "Zarvellion.cfg");
                                  PutPlayed(program, "Zarvellion.hs");
                              }},
                    SavedCase{"TableLinkedToAFileElsewhere",
                              [](const fs::path& program, const fs::path& other) {
                                  PutPlayed(program, "Zarvellion.cfg");
                                  PutPlayed(other, "Zarvellion.hs");
                                  fs::remove(program / "Zarvellion.hs");
                                  fs::create_symlink(other / "Zarvellion.hs",
                                                     program / "Zarvellion.hs");
                              }},
                    SavedCase{"SettingsLinkedToNothing",
                              [](const fs::path& program, const fs::path& other) {
                                  PutPlayed(program, "Zarvellion.hs");
                                  fs::remove(program / "Zarvellion.cfg");
                                  fs::create_symlink(other / "Zarvellion.cfg",
                                                     program / "Zarvellion.cfg");
                              }},
                    SavedCase{"NoTable",
                              [](const fs::path& program, const fs::path&) {
                                  PutPlayed(program, "Zarvellion.cfg");
                                  fs::remove(program / "Zarvellion.hs");
                              }},
                    SavedCase{"NeitherFile",
                              [](const fs::path& program, const fs::path&) {
                                  fs::remove(program / "Zarvellion.cfg");
                                  fs::remove(program / "Zarvellion.hs");
                              }}),
    [](const testing::TestParamInfo<SavedCase>& param) { return std::string(param.param.name); });

// ---- `cmake --install` over an installed, played game --------------------------------------

// Installs twice into a prefix of the test's own, a played game between the two: the played
// files stay, the rest is refreshed, and <prefix>/bin/zarvellion starts the installed game,
// which finds its files beside its executable. (`cmake --install` also writes the build's
// install_manifest.txt; this is the suite's only test that installs.)
TEST(Install, OverAPlayedGameKeepsWhatThePlayerSavedAndRefreshesTheRest) {
    const fs::path prefix = TestFolder() / "prefix";
    const fs::path installed = prefix / "lib" / "zarvellion";
    const fs::path link = prefix / "bin" / "zarvellion";
    ASSERT_EQ(Install(prefix), 0);
    ExpectRefreshed(installed);
    for (const std::string& file : kSaved) {
        EXPECT_EQ(ReadBytes(installed / file), ReadBytes(kGenerated / file)) << file;
    }
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), fs::path("../lib/zarvellion/zarvellion"));
    EXPECT_TRUE(fs::equivalent(link, installed / "zarvellion"));
    EXPECT_EQ(fs::file_size(installed / "zarvellion"), fs::file_size(ZV_GAME));

    for (const std::string& file : kSaved) PutPlayed(installed, file);
    MakeOutdated(installed);
    ASSERT_EQ(Install(prefix), 0);
    ExpectRefreshed(installed);
    for (const std::string& file : kSaved) {
        EXPECT_EQ(ReadBytes(installed / file), ReadBytes(kPlayed / file)) << file << " kept";
    }

    // The game started through the link saves into its installed folder when a SIGTERM closes
    // it on the main menu: the settings, written here with commas, come back one per line.
    ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "scripts/setup.sh installs Xvfb (xvfb)";
    testing_support::VirtualDisplay display;
    WriteBytes(installed / "Zarvellion.cfg", "3,4,5,3,15,600,3000,#FALSE#\r\n");
    testing_support::Child game({link.string()},
                                {"DISPLAY=" + display.Name(), "SDL_AUDIODRIVER=dummy"});
    const auto until = testing_support::Clock::now() + std::chrono::seconds(10);
    while (!game.Catches(SIGTERM) && !game.Ended() && testing_support::Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(game.Catches(SIGTERM)) << game.WaitForStderr("", {});
    ::kill(game.Pid(), SIGTERM);
    const std::optional<int> status = game.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(status) << "still running";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal: " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.WaitForStderr("", {});
    EXPECT_EQ(ReadBytes(installed / "Zarvellion.cfg"), ReadBytes(kPlayed / "Zarvellion.cfg"));
    EXPECT_EQ(ReadBytes(installed / "Zarvellion.hs"), ReadBytes(kPlayed / "Zarvellion.hs"));
}

}  // namespace
}  // namespace zv
