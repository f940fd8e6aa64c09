// Damaged and unusual data files, run through the whole program as main runs it, on the
// headless backend: every one ends the program with a named run-time error, exit code 1 and
// nothing written, never with a crash or a hang. Values that only fail in play are played from
// the main menu's "New Game" by a scripted player until they fail. A hang fails the case: a
// game still running after a minute of virtual time is ended by a watchdog, and a program that
// no longer pumps events (so that virtual time stands still) by a limit on real time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/frm_hscore.h"
#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "platform/vb/runtime_error.h"
#include "play/board_cells.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/control_centre.h"
#include "support/folder_writer.h"
#include "support/play_state.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
using backend::kKeySpace;

// The value lines of the data files, as the fixture writes them (one value per line).
constexpr int kExplodeTimeLine = 5;  // Zarvellion.cfg
constexpr int kBoardSizeLine = 0;    // Level.cfg, record 1
constexpr int kSetColorsLine = 3;    // Sets.cfg, record 1 (after the count and two names)
constexpr int kSetFramesLine = 4;
constexpr int kSetBallWLine = 6;

// A small but complete program folder, written fresh for each case: one level in force, one
// background, one ball set of two colours (so that groups of one colour are large).
class ProgramFolder : public testing_support::FolderWriter {
public:
    explicit ProgramFolder(const std::string& name)
        : FolderWriter(testing_support::TestFolder() / name) {
        for (const char* picture :
             {"menu.png", "icon.png", "balls.png", "balls_mask.png", "aimdot.png",
              "aimdot_mask.png", "explosion.png", "explosion_mask.png", "chimney.png",
              "gameover.png", "win.png", "target.png", "target_mask.png", "hstitle.png",
              "hstitle_mask.png", "wall.png"}) {
            Picture(std::string("Pictures/") + picture, 4, 4);
        }
        Picture("Graphics/Brick1.gif", 100, 52);
        Lines(std::string(kSettingsFile), {"1", "1", "1", "1", "15", "600", "3000", "#FALSE#"});
        std::vector<std::string> table;
        for (int k = 1; k <= 10; ++k) {
            table.insert(table.end(), {"\"Player " + std::to_string(k) + "\"",
                                       std::to_string(1100 - 100 * k), "\"00:00\"", "10", "5"});
        }
        Lines(std::string(kHighScoreFile), table);
        Lines(std::string(kLevelFile), {"6", "300", "1500", "12", "3", "10", "5"});
        Lines(std::string(kBackgroundList), {"1", "\"bg1.jpg\"", "800", "600"});
        Picture("Graphics/Backgrounds/bg1.jpg", 80, 60);
        Lines(std::string(kBallSetList),
              {"1", "\"a.png\"", "\"a_mask.png\"", "2", "1", "0", "63", "63"});
        Picture("Graphics/sets/a.png", 126, 63);
        Picture("Graphics/sets/a_mask.png", 126, 63);
    }
    /// Replaces the value on line `index` (from 0) of a data file the fixture wrote.
    void SetValue(const std::string& relative, int index, const std::string& value) {
        std::vector<std::string> lines;
        std::ifstream in(root_ / relative, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        lines.at(static_cast<std::size_t>(index)) = value;
        Lines(relative, lines);
    }
    /// The file becomes a named pipe that nobody writes: opening it to read would wait for a
    /// writer, reading it for data, forever.
    void Fifo(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    }
    /// The file becomes a symbolic link to target.
    void Link(const std::string& relative, const fs::path& target) {
        const fs::path path = root_ / relative;
        fs::remove(path);
        fs::create_symlink(target, path);
    }
    /// The file becomes a folder.
    void Folder(const std::string& relative) {
        const fs::path path = root_ / relative;
        fs::remove(path);
        fs::create_directories(path);
    }
    /// The file grows to size bytes, a hole after its text: no disk space, nothing to read.
    void Grow(const std::string& relative, std::uintmax_t size) {
        fs::resize_file(root_ / relative, size);
    }

    /// Every entry of the folder: a regular file with its bytes, anything else with its kind
    /// (pipes and links are never opened), so that any file written, replaced or added shows.
    std::map<fs::path, std::string> Snapshot() const {
        std::map<fs::path, std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            const fs::file_status status = entry.symlink_status();
            if (fs::is_symlink(status)) {
                entries[entry.path()] = "link to " + fs::read_symlink(entry.path()).string();
            } else if (fs::is_regular_file(status)) {
                // The grown file keeps its size; its hole is not read.
                entries[entry.path()] = "file of " + std::to_string(entry.file_size()) +
                                        " bytes: " + Head(entry.path());
            } else {
                entries[entry.path()] = "kind " + std::to_string(static_cast<int>(status.type()));
            }
        }
        return entries;
    }

private:
    static std::string Head(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes(4096, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        return bytes;
    }
};

// Ends the test process when the case has not finished after a real-time limit: a program
// caught in a loop that never pumps events moves no virtual clock, so only the real one can
// tell. The test then fails (the process ends with status 3) instead of hanging the run.
class RealTimeLimit {
public:
    RealTimeLimit(std::chrono::seconds limit, std::string what)
        : thread_([this, limit, what = std::move(what)] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "%s: still running after %lld s of real time: a hang\n",
                               what.c_str(), static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~RealTimeLimit() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    RealTimeLimit(const RealTimeLimit&) = delete;
    RealTimeLimit& operator=(const RealTimeLimit&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;  // last: starts once the members it uses exist
};

// The program on a headless 640 x 480 screen, run as main runs it, with a scripted player who
// starts a game from the main menu and throws at balls of the colour in hand.
//
// The player looks at the game every 100 ms of virtual time: a press and release marked by a
// shift state no user has, low on the play field, where a release throws nothing; the field's
// MouseDown, which the game leaves alone, runs the look. A look that comes more than
// kWatchdogMs after the start ends the program with kStillRunning: the game neither failed nor
// ended, which on this backend's virtual clock is how a hang shows.
class Program {
public:
    static constexpr int kMarker = backend::kShiftMask | backend::kCtrlMask | backend::kAltMask;
    static constexpr int kStillRunning = 2;
    static constexpr std::uint32_t kLookEvery = 100;
    static constexpr std::uint32_t kWatchdogMs = 60 * 1000;

    explicit Program(const ProgramFolder& folder)
        : headless(kScreenW, kScreenH),
          app(headless),
          context(app, folder.Root()),
          screens(context) {}

    /// Runs the program through what is scripted: its exit code.
    int Run() {
        return RunProgram(app, [&]() -> forms::Form& { return screens.Menu(); });
    }

    /// Scripts "New Game" (Space on the menu's focused first button) and the player's looks.
    void PlayFromTheMenu() {
        // The play form is made now rather than by the start-up's first step, which then finds
        // it made, so that the player can watch its field.
        Game& game = screens.GameForm();
        game.field.onMouseDown = [this](const forms::MouseArgs& e) {
            if (e.shift == kMarker) Look();
        };
        headless.Idle(200);
        headless.KeyPress(kKeySpace);
        start_ = 200;
        LookAt(start_ + kLookEvery);
    }

    bool WatchdogFired() const { return watchdogFired_; }
    bool WinShown() const { return winShown_; }
    int Throws() const { return throws_; }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;

private:
    // Low on the field, below the board, whatever the chimney's width.
    static gdi::Point ProbePoint() { return {kScreenW * 35 / 100, kScreenH * 90 / 100}; }

    void LookAt(std::uint32_t time) {
        const gdi::Point p = ProbePoint();
        headless.At(time, backend::MouseDown{p.x, p.y, backend::kLeftButton, kMarker, 1});
        headless.At(time, backend::MouseUp{p.x, p.y, backend::kLeftButton, kMarker});
    }

    void Look() {
        if (ElapsedMs(app.Now(), start_) > static_cast<std::int32_t>(kWatchdogMs)) {
            watchdogFired_ = true;
            app.End(kStillRunning);
        }
        Game& game = screens.GameForm();
        if (game.winpict.Visible()) {
            // A won game: its picture's click leads on (a new game, or the name entry).
            winShown_ = true;
            Click(testing_support::ControlCentre(game.winpict));
        } else if (CanThrow(game)) {
            if (const std::optional<gdi::Point> target = Target(game)) {
                Click(*target);
                ++throws_;
            }
        }
        LookAt(app.Now() + kLookEvery);
    }

    // The user points at screen pixel p and clicks there, now.
    void Click(gdi::Point p) {
        const std::uint32_t now = app.Now();
        headless.At(now, backend::MouseMove{p.x, p.y, 0, 0});
        headless.At(now, backend::MouseDown{p.x, p.y, backend::kLeftButton, 0, 1});
        headless.At(now, backend::MouseUp{p.x, p.y, backend::kLeftButton, 0});
    }

    bool CanThrow(const Game& game) const { return game.ThrowCanStart(); }

    // A covered ball of the colour in hand, one with a neighbour of that colour first: the
    // screen point of its centre. The top-left cell comes last: while it shows after a miss,
    // nothing can be thrown.
    std::optional<gdi::Point> Target(const Game& game) const {
        const int n = context.records.levelParams.BoardSize;
        const std::vector<testing_support::Cell> cells =
            testing_support::CoveredBalls(game, n, /*matching=*/true);
        if (cells.empty()) return std::nullopt;
        const auto matches = [&](int c, int r) {
            const std::int32_t code = game.board.Board(c, r);
            return HoldsBall(code) && BallColorOf(code) == game.player.BallColor;
        };
        const auto joined = std::find_if(cells.begin(), cells.end(), [&](const auto& cell) {
            const auto [c, r] = cell;
            return !(c == 0 && r == 0) &&
                   ((c > 0 && matches(c - 1, r)) || (c < n - 1 - r % 2 && matches(c + 1, r)));
        });
        const auto [c, r] = joined != cells.end() ? *joined : cells.front();
        const auto [x, y] = game.geometry.CellCentre(c, r);
        return testing_support::FieldScreenPoint(game, x, y);
    }

    std::uint32_t start_ = 0;
    bool watchdogFired_ = false;
    bool winShown_ = false;
    int throws_ = 0;
};

struct BadDataCase {
    const char* name;
    std::function<void(ProgramFolder&)> spoil;
    bool inPlay;  // fails only once a game is played
    vb::ErrorNumber error;
    const char* file;  // the end of the path the message names, or "" when it names none
    friend void PrintTo(const BadDataCase& c, std::ostream* os) {
        *os << c.name << " -> error " << static_cast<int>(c.error);
    }
};

class BadDataTest : public testing::TestWithParam<BadDataCase> {};

// The program ends with the case's error in one message box, naming the file or none, exit
// code 1, nothing written, and no hang: neither a game still running on the virtual clock nor
// a program caught on the real one.
TEST_P(BadDataTest, EndsWithItsNamedErrorAndWritesNothing) {
    const BadDataCase& c = GetParam();
    const RealTimeLimit limit(std::chrono::seconds(120), c.name);
    ProgramFolder folder(c.name);
    c.spoil(folder);
    const auto before = folder.Snapshot();

    Program program(folder);
    if (c.inPlay) program.PlayFromTheMenu();
    testing::internal::CaptureStderr();
    const int exitCode = program.Run();
    const std::string stderrText = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(program.WatchdogFired())
        << "the game was still running after " << Program::kWatchdogMs / 1000 << " s of play";
    EXPECT_EQ(exitCode, kFatalErrorExitCode) << stderrText;
    ASSERT_EQ(program.headless.Messages().size(), 1u) << stderrText;
    const std::string& text = program.headless.Messages()[0].text;
    const vb::RuntimeError expected(c.error);
    const std::string heading = "Run-time error '" + std::to_string(expected.Code()) + "':\n\n" +
                                std::string(expected.Description());
    if (std::string_view(c.file).empty()) {
        EXPECT_EQ(text, heading) << "no file is named";
    } else {
        EXPECT_TRUE(text.starts_with(heading + "\n\n" + folder.Root().string())) << text;
        EXPECT_TRUE(text.ends_with(c.file)) << text;
    }
    EXPECT_TRUE(stderrText.starts_with(std::string(kProgramName) + ": Run-time error '" +
                                       std::to_string(expected.Code()) +
                                       "': " + std::string(expected.Description())))
        << stderrText;
    if (c.inPlay) {
        EXPECT_TRUE(program.screens.GameForm().Visible()) << "the game had been started";
    }
    EXPECT_EQ(folder.Snapshot(), before) << "nothing is written";
}

const std::string kSettings(kSettingsFile);
const std::string kScores(kHighScoreFile);
const std::string kLevels(kLevelFile);
const std::string kBackgrounds(kBackgroundList);
const std::string kSets(kBallSetList);

// Files that are no ordinary files, or far too large: refused before they are read, each
// naming the file; a folder in a data file's place stays "File not found".
INSTANTIATE_TEST_SUITE_P(
    StartUp, BadDataTest,
    testing::Values(
        BadDataCase{"settings_fifo", [](ProgramFolder& f) { f.Fifo(kSettings); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Zarvellion.cfg"},
        BadDataCase{"scores_fifo", [](ProgramFolder& f) { f.Fifo(kScores); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Zarvellion.hs"},
        BadDataCase{"level_fifo", [](ProgramFolder& f) { f.Fifo(kLevels); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Level.cfg"},
        BadDataCase{"backgrounds_fifo", [](ProgramFolder& f) { f.Fifo(kBackgrounds); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Backgrounds.cfg"},
        BadDataCase{"sets_fifo", [](ProgramFolder& f) { f.Fifo(kSets); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Sets.cfg"},
        BadDataCase{"settings_dev_zero", [](ProgramFolder& f) { f.Link(kSettings, "/dev/zero"); },
                    false, vb::ErrorNumber::PathFileAccessError, "/Zarvellion.cfg"},
        BadDataCase{"scores_dev_urandom", [](ProgramFolder& f) { f.Link(kScores, "/dev/urandom"); },
                    false, vb::ErrorNumber::PathFileAccessError, "/Zarvellion.hs"},
        BadDataCase{"level_dev_zero", [](ProgramFolder& f) { f.Link(kLevels, "/dev/zero"); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Level.cfg"},
        BadDataCase{"backgrounds_dev_urandom",
                    [](ProgramFolder& f) { f.Link(kBackgrounds, "/dev/urandom"); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Backgrounds.cfg"},
        BadDataCase{"sets_dev_zero", [](ProgramFolder& f) { f.Link(kSets, "/dev/zero"); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Sets.cfg"},
        BadDataCase{"sets_of_2_gib",
                    [](ProgramFolder& f) { f.Grow(kSets, std::uintmax_t{2} << 30); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Sets.cfg"},
        BadDataCase{"settings_a_folder", [](ProgramFolder& f) { f.Folder(kSettings); }, false,
                    vb::ErrorNumber::FileNotFound, "/Zarvellion.cfg"},
        BadDataCase{"cover_fifo", [](ProgramFolder& f) { f.Fifo("Graphics/Brick1.gif"); }, false,
                    vb::ErrorNumber::PathFileAccessError, "/Brick1.gif"},
        BadDataCase{"background_dev_zero",
                    [](ProgramFolder& f) { f.Link("Graphics/Backgrounds/bg1.jpg", "/dev/zero"); },
                    false, vb::ErrorNumber::PathFileAccessError, "/bg1.jpg"}),
    [](const testing::TestParamInfo<BadDataCase>& param) { return std::string(param.param.name); });

// Values of variable kind that the game takes as numbers but that are no numbers: the start-up
// stops at the file, naming it, before a game could be played and lost with everything the
// session changed. Values only shown, and records not in force, are read as they stand (see the
// start-up tests).
constexpr int kEndDelayLine = 6;           // Zarvellion.cfg
constexpr int kLastScoreLine = 5 * 9 + 1;  // Zarvellion.hs, row 10's score

BadDataCase NotANumber(const char* name, const std::string& file, int line, const char* value,
                       const char* named, vb::ErrorNumber error = vb::ErrorNumber::TypeMismatch) {
    return {name, [file, line, value](ProgramFolder& f) { f.SetValue(file, line, value); }, false,
            error, named};
}

INSTANTIATE_TEST_SUITE_P(
    NotANumber, BadDataTest,
    testing::Values(
        NotANumber("first_score_word", kScores, 1, "lots", "/Zarvellion.hs"),
        NotANumber("last_score_quoted_word", kScores, kLastScoreLine, "\"many\"", "/Zarvellion.hs"),
        NotANumber("last_score_quoted_1e999", kScores, kLastScoreLine, "\"1E999\"",
                   "/Zarvellion.hs", vb::ErrorNumber::Overflow),
        NotANumber("set_index_word", kSettings, 0, "first", "/Zarvellion.cfg"),
        NotANumber("end_delay_quoted_word", kSettings, kEndDelayLine, "\"soon\"",
                   "/Zarvellion.cfg"),
        NotANumber("reveal_time_word", kLevels, 1, "long", "/Level.cfg"),
        NotANumber("background_width_word", kBackgrounds, 2, "wide", "/Backgrounds.cfg"),
        NotANumber("background_height_quoted_word", kBackgrounds, 3, "\"tall\"",
                   "/Backgrounds.cfg"),
        NotANumber("set_colors_word", kSets, kSetColorsLine, "seven", "/Sets.cfg"),
        NotANumber("set_frames_word", kSets, kSetFramesLine, "\"one\"", "/Sets.cfg"),
        NotANumber("set_layout_word", kSets, kSetFramesLine + 1, "rows", "/Sets.cfg"),
        NotANumber("set_ball_w_word", kSets, kSetBallWLine, "wide", "/Sets.cfg"),
        NotANumber("set_ball_h_word", kSets, kSetBallWLine + 1, "tall", "/Sets.cfg")),
    [](const testing::TestParamInfo<BadDataCase>& param) { return std::string(param.param.name); });

// Values read as they stand, which fail once a game is played: where they fail.
INSTANTIATE_TEST_SUITE_P(
    InPlay, BadDataTest,
    testing::Values(
        // Marked balls still read as balls of the thrown colour (-1: colour 1; the set has
        // colours 0 and 1): the group marking would enter them without end.
        BadDataCase{"explode_time_minus_1",
                    [](ProgramFolder& f) { f.SetValue(kSettings, kExplodeTimeLine, "-1"); }, true,
                    vb::ErrorNumber::OutOfStackSpace, ""},
        BadDataCase{"explode_time_minus_128_one_colour",
                    [](ProgramFolder& f) {
                        f.SetValue(kSettings, kExplodeTimeLine, "-128");
                        f.SetValue(kSets, kSetColorsLine, "1");
                    },
                    true, vb::ErrorNumber::OutOfStackSpace, ""},
        // No colour to hand the player: the next ball's colour search would stop on colour 0,
        // whose count is then the total, a colour the set does not have.
        BadDataCase{"set_colors_0",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetColorsLine, "0"); }, true,
                    vb::ErrorNumber::InvalidProcedureCall, ""},
        // Beyond the colour counts' 21 entries (0 to 20): the arrays' own error.
        BadDataCase{"set_colors_21",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetColorsLine, "21"); }, true,
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        BadDataCase{"set_colors_minus_1",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetColorsLine, "-1"); }, true,
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        BadDataCase{"set_colors_1e300",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetColorsLine, "1E+300"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        // A board of no cells: no ball on it, so none to hand the player either.
        BadDataCase{"board_size_minus_3",
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "-3"); }, true,
                    vb::ErrorNumber::InvalidProcedureCall, ""},
        BadDataCase{"board_size_minus_32768",
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "-32768"); }, true,
                    vb::ErrorNumber::InvalidProcedureCall, ""},
        BadDataCase{"board_size_true",  // True is -1
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "#TRUE#"); }, true,
                    vb::ErrorNumber::InvalidProcedureCall, ""},
        BadDataCase{"board_size_false",  // False is 0: no cell width
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "#FALSE#"); }, true,
                    vb::ErrorNumber::DivisionByZero, ""},
        // Beyond the board arrays' 21 columns: their own error, where the fill reaches them.
        BadDataCase{"board_size_22",
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "22"); }, true,
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        BadDataCase{"board_size_32767",
                    [](ProgramFolder& f) { f.SetValue(kLevels, kBoardSizeLine, "32767"); }, true,
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        // Sizes and counts no whole number or single holds.
        BadDataCase{"set_ball_w_1e300",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetBallWLine, "1E+300"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        BadDataCase{"set_ball_w_1e30",  // a single, but no control is that wide
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetBallWLine, "1E+30"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        BadDataCase{"set_ball_w_1e7",  // a chimney of millions of pixels: no memory holds it
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetBallWLine, "1E+7"); }, true,
                    vb::ErrorNumber::OutOfMemory, ""},
        BadDataCase{"set_ball_size_1e12",  // in proportion, but placed beyond 32-bit pixels
                    [](ProgramFolder& f) {
                        f.SetValue(kSets, kSetBallWLine, "1E+12");
                        f.SetValue(kSets, kSetBallWLine + 1, "1E+12");
                    },
                    true, vb::ErrorNumber::Overflow, ""},
        BadDataCase{"set_frames_1e300",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetFramesLine, "1E+300"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        BadDataCase{"set_frames_minus_1e300",
                    [](ProgramFolder& f) { f.SetValue(kSets, kSetFramesLine, "-1E+300"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        BadDataCase{"background_width_minus_1e300",
                    [](ProgramFolder& f) { f.SetValue(kBackgrounds, 2, "-1E+300"); }, true,
                    vb::ErrorNumber::Overflow, ""},
        BadDataCase{"ball_set_picture_fifo",
                    [](ProgramFolder& f) { f.Fifo("Graphics/sets/a.png"); }, true,
                    vb::ErrorNumber::PathFileAccessError, "/a.png"}),
    [](const testing::TestParamInfo<BadDataCase>& param) { return std::string(param.param.name); });

// A ball set of one colour is no bad data: the whole board is one group, the first hit clears
// it and wins, and the game goes on from the win picture as any won game does (here to the
// name entry, as the score beats the table's last row).
TEST(BadDataPlay, OneColourIsWonByTheFirstHit) {
    const RealTimeLimit limit(std::chrono::seconds(120), "one_colour");
    ProgramFolder folder("one_colour");
    folder.SetValue(kSets, kSetColorsLine, "1");
    const auto before = folder.Snapshot();
    Program program(folder);
    program.PlayFromTheMenu();
    EXPECT_EQ(program.Run(), 0) << "the script ran out at the name entry";
    EXPECT_TRUE(program.headless.Messages().empty());
    EXPECT_FALSE(program.WatchdogFired());
    EXPECT_TRUE(program.WinShown());
    EXPECT_EQ(program.Throws(), 1);
    EXPECT_EQ(program.context.records.counters.Matches, 28) << "every cell of a 6-board";
    EXPECT_TRUE(program.context.records.flags.NamePending);
    EXPECT_EQ(folder.Snapshot(), before);
}

// The scripted player on sound data: it starts the game from the menu, plays it to its win
// and clicks the win picture; the script then runs out at the name entry.
TEST(BadDataPlay, ThePlayerWinsAGameOnSoundData) {
    const RealTimeLimit limit(std::chrono::seconds(120), "player");
    ProgramFolder folder("player");
    Program program(folder);
    program.PlayFromTheMenu();
    EXPECT_EQ(program.Run(), 0);
    EXPECT_TRUE(program.headless.Messages().empty());
    EXPECT_TRUE(program.WinShown());
    EXPECT_GT(program.Throws(), 1);
    EXPECT_EQ(program.context.records.counters.Matches, 28);
    EXPECT_TRUE(program.screens.NameEntry().Visible());
}

// The watchdog: a game that neither fails nor ends (its reveal never runs out, so nothing can
// be thrown) is ended by the watchdog on the virtual clock, not by the test run's timeout.
TEST(BadDataPlay, TheWatchdogEndsAGameThatNeverEnds) {
    const RealTimeLimit limit(std::chrono::seconds(120), "watchdog");
    ProgramFolder folder("watchdog");
    folder.SetValue(kLevels, 1, "2000000000");
    Program program(folder);
    program.PlayFromTheMenu();
    EXPECT_EQ(program.Run(), Program::kStillRunning);
    EXPECT_TRUE(program.WatchdogFired());
    EXPECT_EQ(program.Throws(), 0);
    EXPECT_TRUE(program.headless.Messages().empty());
}

}  // namespace
}  // namespace zv
