/*
 * Starts the real main menu against program folders written fresh by each test, then checks what
 * start-up read, lowered, loaded and, through "Exit", saved. ProgramFolder writes a complete small
 * folder that each test spoils or changes before a Startup is built on it. Startup wires the
 * headless backend, application, context and screens the way the program does, and either runs
 * only the menu's load step or runs the whole program through RunProgram. The failure cases are
 * parameterised: each spoils one file, then expects one error message, the fatal exit code, no
 * screen shown and no byte of the folder changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/difficulty_level.h"
#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/folder_writer.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// A program folder of small but complete files, written fresh for each test. Pictures are tiny
// and of distinct sizes, so a test can tell which one was loaded.
class ProgramFolder : public testing_support::FolderWriter {
public:
    explicit ProgramFolder(const std::string& name)
        : FolderWriter(testing_support::TestFolder() / name) {
        // Every fixed picture is 4x4, so none of them can be confused with a brick or a background
        // picture.
        for (const char* picture :
             {"menu.png", "icon.png", "balls.png", "balls_mask.png", "aimdot.png",
              "aimdot_mask.png", "explosion.png", "explosion_mask.png", "chimney.png",
              "gameover.png", "win.png", "target.png", "target_mask.png"}) {
            Picture(std::string("Pictures/") + picture, 4, 4);
        }
        // Brick1 to Brick6 are 101 to 106 pixels wide, so the width of the loaded brick picture
        // tells which cover number was used.
        for (int n = 1; n <= 6; ++n)
            Picture("Graphics/Brick" + std::to_string(n) + ".gif", 100 + n, 52);
        // Defaults: the first ball set, cover 1, the first background and difficulty 1.
        Settings(1, 1, 1, 1);
        Lines(std::string(kHighScoreFile), DefaultTable());
        // Four records of seven values, one per difficulty 1 to 4. The tests read the first value
        // as BoardSize, the second as RevealTime and the seventh as MissPenalty.
        Lines(std::string(kLevelFile), {"6",  "5000",  "1500", "12", "3", "10", "5",   //
                                        "8",  "6000",  "1200", "10", "4", "10", "10",  //
                                        "11", "8000",  "800",  "9",  "5", "10", "15",  //
                                        "14", "10000", "500",  "8",  "6", "10", "20"});
        Backgrounds({{"bg1.jpg", 800, 600}, {"bg2.jpg", 640, 480}});
        // Only the list is written, not the set pictures; start-up is expected to get past this
        // with just the paths it builds.
        Sets({{"a.png", "a_mask.png", 7, 1, 0, 63, 63}, {"b.png", "b_mask.png", 8, 4, 0, 63, 63}});
    }

    // The four leading numbers come from the caller; the last four are always FrameDelay 15, two
    // fixed numbers, and sound on.
    void Settings(int setIndex, int brickCover, int bgIndex, int difficulty) {
        Lines(std::string(kSettingsFile),
              {std::to_string(setIndex), std::to_string(brickCover), std::to_string(bgIndex),
               std::to_string(difficulty), "15", "600", "3000", "#TRUE#"});
    }
    struct Background {
        std::string file;
        double width;
        double height;
    };
    // The list is its count followed by three lines per entry: the quoted file name, the width and
    // the height. The numbers go through a stream so fractional sizes such as 1024.7 keep their
    // fraction.
    void Backgrounds(const std::vector<Background>& list) {
        std::vector<std::string> lines{std::to_string(list.size())};
        for (const Background& b : list) {
            lines.push_back("\"" + b.file + "\"");
            std::ostringstream w, h;
            w << b.width;
            h << b.height;
            lines.push_back(w.str());
            lines.push_back(h.str());
            // The picture itself is a tenth of the listed size, so 800x600 gives an 80x60 picture.
            // A test can tell which background was loaded from its width.
            Picture(std::string(kBackgroundFolder) + b.file, static_cast<int>(b.width) / 10,
                    static_cast<int>(b.height) / 10);
        }
        Lines(std::string(kBackgroundList), lines);
    }
    struct Set {
        std::string picture;
        std::string mask;
        int colors, frames, layout, ballW, ballH;
    };
    // A count of zero or more is written instead of the real number of entries, so the list can
    // promise more or fewer sets than it holds. The default of -1 writes the true size.
    void Sets(const std::vector<Set>& sets, int count = -1) {
        const std::size_t listed = count < 0 ? sets.size() : static_cast<std::size_t>(count);
        std::vector<std::string> lines{std::to_string(listed)};
        for (const Set& s : sets) {
            for (const std::string& v :
                 {"\"" + s.picture + "\"", "\"" + s.mask + "\"", std::to_string(s.colors),
                  std::to_string(s.frames), std::to_string(s.layout), std::to_string(s.ballW),
                  std::to_string(s.ballH)}) {
                lines.push_back(v);
            }
        }
        Lines(std::string(kBallSetList), lines);
    }
    // Fifty values: for row k, the quoted name "Player k", score 1100-100k, time "00:00", 10 moves
    // and 11-k matches. Row 1 scores 1000, and row 10 scores 100 with 1 match; row 10's values sit
    // at indices 45 to 49.
    static std::vector<std::string> DefaultTable() {
        std::vector<std::string> lines;
        for (int k = 1; k <= 10; ++k) {
            for (const std::string& v :
                 {"\"Player " + std::to_string(k) + "\"", std::to_string(1100 - 100 * k),
                  std::string("\"00:00\""), std::string("10"), std::to_string(11 - k)}) {
                lines.push_back(v);
            }
        }
        return lines;
    }
    /// Every file of the folder with its bytes, to show that nothing was written.
    std::map<fs::path, std::string> Snapshot() const {
        std::map<fs::path, std::string> files;
        // The walk is recursive and keeps only regular files, keyed by full path. A file reached
        // through a symbolic link is read through the link.
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[entry.path()] = bytes.str();
        }
        return files;
    }
};

// The program started on a headless screen of the given size, up to the end of the main
// menu's load step.
class Startup {
public:
    // The members are built in declaration order, each from the one before, so headless, app,
    // context and screens must stay declared in that order.
    Startup(const ProgramFolder& folder, int width = 1024, int height = 768)
        : headless(width, height), app(headless), context(app, folder.Root()), screens(context) {}

    // Runs only the main menu's load step: nothing is shown and no events are dispatched.
    void Load() { screens.Menu().Load(); }
    /// Runs the program as main does: the exit code, and any error shown.
    int Run() {
        // The quit is requested before the run starts. A failing start-up is expected to return
        // the fatal exit code before reaching it.
        headless.Quit();
        return RunProgram(app, [&]() -> forms::Form& { return screens.Menu(); });
    }
    /// Presses the main menu's "Exit": saves and ends.
    void Exit() { EXPECT_THROW(screens.Menu().Butoane[5].HandleClick(), forms::EndProgram); }

    SharedRecords& Records() { return context.records; }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

TEST(StartupTest, ReadsEveryFileAndPreparesThePlayScreen) {
    ProgramFolder folder("all");
    Startup program(folder);
    program.Load();
    const SharedRecords& r = program.Records();
    EXPECT_EQ(r.highScores.HsName(1), vb::Variant("Player 1"));
    EXPECT_EQ(r.highScores.HsScore(10), vb::Variant(100));
    // Row 0 is not in the file, yet the table is expected to hold 999999999 there after loading.
    EXPECT_EQ(r.highScores.HsScore(0), vb::Variant(999999999));
    EXPECT_EQ(r.settings.FrameDelay, 15);
    EXPECT_TRUE(r.settings.SoundOn);
    EXPECT_EQ(r.levelParams.BoardSize, 6);
    EXPECT_EQ(r.backgrounds.BgCount, 2);
    EXPECT_EQ(r.ballSet.SetCount, 2);
    EXPECT_EQ(r.ballSet.BallSetFile, (folder.Root() / "Graphics" / "sets" / "a.png").string());
    EXPECT_EQ(r.ballSet.BallSetMaskFile,
              (folder.Root() / "Graphics" / "sets" / "a_mask.png").string());
    // Loading marks the background as changed and leaves no name pending.
    EXPECT_TRUE(r.flags.BgChanged);
    EXPECT_FALSE(r.flags.NamePending);

    Game& game = program.screens.GameForm();
    EXPECT_TRUE(game.Loaded());
    EXPECT_FALSE(game.Visible());
    // The background control covers the whole 1024x768 screen, whatever the picture size; the next
    // line checks which picture it holds.
    EXPECT_EQ(game.background.PixelBounds().Width(), 1024);
    EXPECT_EQ(game.background.PixelBounds().Height(), 768);
    EXPECT_EQ(game.background.PictureSize().width, 80) << "background 1 is loaded";
    EXPECT_EQ(game.Brick.PictureSize().width, 101) << "cover 1 is loaded";
    // The menu picture reaches past the screen: 15/14 of it.
    EXPECT_NEAR(program.screens.Menu().Image1.Width(), 1024 * 15 / 14.0, 1e-9);
    // The icon is icon.png, which is 4x4 like every fixed picture.
    EXPECT_EQ(program.headless.IconSize(), (gdi::Point{4, 4})) << "the program's icon is set";
}

TEST(StartupTest, TheBackgroundNumberIsLoweredToTheListAndSavedSo) {
    ProgramFolder folder("bgindex");
    // Background number 7 against a list of five.
    folder.Settings(1, 1, 7, 1);
    folder.Backgrounds({{"a.jpg", 800, 600},
                        {"b.jpg", 810, 600},
                        {"c.jpg", 820, 600},
                        {"d.jpg", 830, 600},
                        {"e.jpg", 840, 600}});
    {
        Startup program(folder);
        program.Load();
        // Lowered to the last entry, 5. e.jpg is listed at 840 wide, so its picture is 84 wide.
        EXPECT_EQ(program.Records().settings.BgIndex, 5);
        EXPECT_EQ(program.screens.GameForm().background.PictureSize().width, 84);
        // The lowered number is saved on exit, so the second start-up below reads 5 straight from
        // the file.
        program.Exit();
    }
    Startup again(folder);
    again.Load();
    EXPECT_EQ(again.Records().settings.BgIndex, 5);
}

TEST(StartupTest, TheBallSetNumberIsLoweredToTheListWhichMayEndThere) {
    ProgramFolder folder("setindex");
    // Set number 4 against two sets.
    folder.Settings(4, 1, 1, 1);
    folder.Sets(
        {{"a.png", "a_mask.png", 7, 1, 0, 63, 63}, {"b.png", "b_mask.png", 8, 4, 1, 48, 50}});
    Startup program(folder);
    program.Load();
    const SharedRecords& r = program.Records();
    // Lowered to 2, the last set, and every value of the set is then read from that second record.
    EXPECT_EQ(r.settings.SetIndex, vb::Variant(2));
    EXPECT_EQ(r.ballSet.SetColors, vb::Variant(8));
    EXPECT_EQ(r.ballSet.SetFrames, vb::Variant(4));
    EXPECT_EQ(r.ballSet.SetLayout, vb::Variant(1));
    EXPECT_EQ(r.ballSet.SetBallW, vb::Variant(48));
    EXPECT_EQ(r.ballSet.SetBallH, vb::Variant(50));
    EXPECT_TRUE(r.ballSet.BallSetFile.ends_with("b.png"));
}

TEST(StartupTest, BackgroundSizesAreLoweredToTheScreen) {
    ProgramFolder folder("sizes");
    // From the top: larger than the 1024x768 screen, a width whose whole part equals the screen's,
    // and a picture that fits.
    folder.Backgrounds(
        {{"big.jpg", 1600, 1200}, {"edge.jpg", 1024.7, 700}, {"small.jpg", 640, 480}});
    Startup program(folder, 1024, 768);
    program.Load();
    const Backgrounds& b = program.Records().backgrounds;
    // Cell(row, 2) is a width and Cell(row, 3) a height: 1600x1200 is lowered to exactly the
    // screen size.
    EXPECT_EQ(b.Cell(0, 2), vb::Variant(1024));
    EXPECT_EQ(b.Cell(0, 3), vb::Variant(768));
    EXPECT_EQ(b.Cell(1, 2), vb::Variant(1024.7)) << "its whole part is not greater";
    EXPECT_EQ(b.Cell(2, 2), vb::Variant(640));
    EXPECT_EQ(b.Cell(2, 3), vb::Variant(480));
}

TEST(StartupTest, TheDifficultysRecordIsInForceAndReadAgainBySetDiff) {
    ProgramFolder folder("difficulty");
    // Difficulty 3 selects the third level record: board size 11 and miss penalty 15.
    folder.Settings(1, 1, 1, 3);
    Startup program(folder);
    program.Load();
    EXPECT_EQ(program.Records().levelParams.BoardSize, 11);
    EXPECT_EQ(program.Records().levelParams.MissPenalty, 15);
    // Changing Difficulty alone does nothing; SetDiff reads the level file again and takes the
    // fourth record, board 14 and reveal time 10000.
    program.Records().settings.Difficulty = 4;
    program.screens.Difficulty().SetDiff();
    EXPECT_EQ(program.Records().levelParams.BoardSize, 14);
    EXPECT_EQ(program.Records().levelParams.RevealTime, vb::Variant(10000));
}

TEST(StartupTest, CoverTwelveLoadsBrick12) {
    ProgramFolder folder("cover12");
    // A cover number past 9 is expected to name the file with both digits, so Brick12.gif (112
    // wide) is written for it.
    folder.Settings(1, 12, 1, 1);
    folder.Picture("Graphics/Brick12.gif", 112, 52);
    Startup program(folder);
    program.Load();
    EXPECT_EQ(program.screens.GameForm().Brick.PictureSize().width, 112);
}

TEST(StartupTest, TheTableReadsBackUnchangedAfterExitANameWithACommaIncluded) {
    ProgramFolder folder("roundtrip");
    {
        Startup program(folder);
        program.Load();
        HighScores& table = program.Records().highScores;
        // The comma must not split the name into two values when the table is read back.
        table.HsName(1) = "Smith, J";
        table.HsScore(1) = 1234;
        table.HsTime(1) = "07:05";
        table.HsName(2) = "Say \"hi\"";  // the format has no escape for a double quote
        program.Records().settings.SoundOn = false;
        program.Exit();
    }
    Startup again(folder);
    again.Load();
    const HighScores& table = again.Records().highScores;
    EXPECT_EQ(table.HsName(1), vb::Variant("Smith, J"));
    EXPECT_EQ(table.HsScore(1), vb::Variant(1234));
    EXPECT_EQ(table.HsTime(1), vb::Variant("07:05"));
    // The double quotes come back as single quotes, and the rows after it keep their places.
    EXPECT_EQ(table.HsName(2), vb::Variant("Say 'hi'"));
    EXPECT_EQ(table.HsName(3), vb::Variant("Player 3")) << "the rows after it are in place";
    EXPECT_EQ(table.HsMatches(10), vb::Variant(1));
    EXPECT_FALSE(again.Records().settings.SoundOn);
}

// Values of variable kind that the game takes as numbers convert, as the run time converts
// them, and are read as they stand, kind and all; values that are only shown (names, times,
// moves, matches) may be any text; and only the level and the ball set in force are played
// with, so the records before them may hold anything.
TEST(StartupTest, ValuesThatConvertOrAreOnlyShownAreReadAsTheyStand) {
    ProgramFolder folder("read_as_they_stand");
    std::vector<std::string> table = ProgramFolder::DefaultTable();
    // Index 0 is row 1's name, written unquoted so that it reads back as the number 123.
    table[0] = "123";         // a name that is a number
    table[46] = "\" 100 \"";  // row 10's score, as a quoted number
    table[47] = "12:34";      // a time without quotes
    table[48] = "many";       // moves, only shown
    table[49] = "\"\"";       // matches, an empty text
    folder.Lines(std::string(kHighScoreFile), table);
    // The set number is quoted and is kept as the text "2"; the seventh value is #FALSE#, which
    // reads as EndDelay false.
    folder.Lines(std::string(kSettingsFile),
                 {"\"2\"", "1", "1", "2", "15", "600", "#FALSE#", "#TRUE#"});
    // Only records 1 and 2 are written. Record 1 has a word for its reveal time, but difficulty 2
    // plays record 2, so RevealTime comes out as 6000.
    folder.Lines(std::string(kLevelFile), {"6", "\"soon\"", "1500", "12", "3", "10", "5",  //
                                           "8", "6000", "1200", "10", "4", "10", "10"});
    // Set 1's colour count is a word, but set 2 is the one in force, so SetColors comes out as 8.
    folder.Lines(std::string(kBallSetList),
                 {"2", "\"a.png\"", "\"a_mask.png\"", "lots", "1", "0", "63", "63",  //
                  "\"b.png\"", "\"b_mask.png\"", "8", "4", "0", "63", "63"});
    const auto before = folder.Snapshot();
    {
        Startup program(folder);
        program.Load();
        const SharedRecords& r = program.Records();
        EXPECT_EQ(r.highScores.HsName(1), vb::Variant(123));
        EXPECT_EQ(r.highScores.HsScore(10), vb::Variant(" 100 "));
        EXPECT_EQ(r.highScores.HsTime(10), vb::Variant("12:34"));
        EXPECT_EQ(r.highScores.HsMoves(10), vb::Variant("many"));
        EXPECT_EQ(r.highScores.HsMatches(10), vb::Variant(""));
        EXPECT_EQ(r.settings.SetIndex, vb::Variant("2"));
        EXPECT_EQ(r.settings.EndDelay, vb::Variant(false));
        EXPECT_EQ(r.levelParams.RevealTime, vb::Variant(6000));
        EXPECT_EQ(r.ballSet.SetColors, vb::Variant(8));
    }
    // Loading alone wrote nothing, even where it read values of an unusual kind.
    EXPECT_EQ(folder.Snapshot(), before);
}

// A UTF-8 byte-order mark, which some editors write at the start of a file, is skipped in every
// data file alike: each reads as it does without one.
TEST(StartupTest, AByteOrderMarkAtTheStartOfAnyDataFileIsSkipped) {
    // Everything read, as the game's writers put it.
    const auto contents = [](const ProgramFolder& folder) {
        // Loads the folder and turns every record back into file text with the program's own
        // writers, so two folders can be compared as strings.
        Startup program(folder);
        program.Load();
        const SharedRecords& r = program.Records();
        const LevelParams level[] = {r.levelParams};
        BallSet set[] = {r.ballSet};  // its files by name: the folders differ
        // Only the file names are kept, because each folder has its own root.
        set[0].BallSetFile = fs::path(set[0].BallSetFile).filename().string();
        set[0].BallSetMaskFile = fs::path(set[0].BallSetMaskFile).filename().string();
        return SettingsFileText(r.settings) + HighScoreFileText(r.highScores) +
               LevelFileText(level) + BackgroundListText(r.backgrounds) + BallSetListText(set);
    };
    ProgramFolder plain("byte_order_mark_none");
    // Non-default choices, so a file misread after its mark would change the numbers that show.
    plain.Settings(2, 1, 2, 2);  // values that show: the second set, background and level
    const std::string expected = contents(plain);
    for (const std::string_view file :
         {kSettingsFile, kHighScoreFile, kLevelFile, kBackgroundList, kBallSetList}) {
        SCOPED_TRACE(file);
        ProgramFolder folder("byte_order_mark_" + fs::path(file).stem().string());
        folder.Settings(2, 1, 2, 2);
        // Reads the freshly written file whole and writes it back with the three mark bytes in
        // front, one file at a time.
        const fs::path path = folder.Root() / file;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        folder.Text(std::string(file), "\xEF\xBB\xBF" + text.str());
        std::string read;
        ASSERT_NO_THROW(read = contents(folder));
        EXPECT_EQ(read, expected);
    }
}

// A saved file that is a symbolic link stays one: "Exit" replaces the file the link leads to,
// in that file's own folder, and the next start-up reads the new table through the link.
TEST(StartupTest, ExitSavesThroughALinkWhichStaysALink) {
    ProgramFolder folder("linked_table");
    // The high-score file is moved into a subfolder and replaced by a relative link to it.
    const fs::path link = folder.Root() / kHighScoreFile;
    const fs::path elsewhere = folder.Root() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::rename(link, elsewhere / "scores.hs");
    fs::create_symlink("elsewhere/scores.hs", link);
    {
        Startup program(folder);
        program.Load();
        program.Records().highScores.HsName(1) = "Linked";
        program.Exit();
    }
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "elsewhere/scores.hs");
    // Exactly one entry remains in the link's target folder: the replaced file.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1)
        << "no temporary file left beside it";
    Startup again(folder);
    again.Load();
    EXPECT_EQ(again.Records().highScores.HsName(1), vb::Variant("Linked"));
}

// One way to spoil the folder, the error number start-up must report, and a file name the error
// message must contain.
struct FailureCase {
    const char* name;
    std::function<void(ProgramFolder&)> spoil;
    vb::ErrorNumber error;
    const char* file;  // the file the error names
    // gtest prints a case by its name alone instead of dumping the function object.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class StartupFailureTest : public testing::TestWithParam<FailureCase> {};

// Every failure ends the program before any screen, names its error and the file, and writes
// nothing.
TEST_P(StartupFailureTest, EndsBeforeAnyScreenAndWritesNothing) {
    const FailureCase& c = GetParam();
    ProgramFolder folder(c.name);
    c.spoil(folder);
    const auto before = folder.Snapshot();
    Startup program(folder);
    // Output to the standard error stream is captured and thrown away, so the test log stays
    // clean.
    testing::internal::CaptureStderr();
    EXPECT_EQ(program.Run(), kFatalErrorExitCode);
    testing::internal::GetCapturedStderr();
    // Exactly one message is expected, holding the error number in single quotes and the file
    // name. An empty file name is found in any text, so those cases check only the number.
    ASSERT_EQ(program.headless.Messages().size(), 1u);
    const std::string& text = program.headless.Messages()[0].text;
    EXPECT_NE(text.find("'" + std::to_string(static_cast<int>(c.error)) + "'"), std::string::npos)
        << text;
    EXPECT_NE(text.find(c.file), std::string::npos) << text;
    EXPECT_FALSE(program.screens.Menu().Visible());
    EXPECT_EQ(folder.Snapshot(), before);
}

// Each case name also names its folder and its test, through the name generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupFailureTest,
    testing::Values(
        FailureCase{"missing_settings",
                    [](ProgramFolder& f) { fs::remove(f.Root() / kSettingsFile); },
                    vb::ErrorNumber::FileNotFound, "Zarvellion.cfg"},
        FailureCase{"short_table",
                    [](ProgramFolder& f) {
                        auto lines = ProgramFolder::DefaultTable();
                        // Forty-nine values: the last row lacks its matches, so reading runs past
                        // the end of the file.
                        lines.pop_back();  // 49 values
                        f.Lines(std::string(kHighScoreFile), lines);
                    },
                    vb::ErrorNumber::InputPastEndOfFile, "Zarvellion.hs"},
        FailureCase{"no_backgrounds", [](ProgramFolder& f) { f.Backgrounds({}); },
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        FailureCase{"ten_backgrounds",
                    [](ProgramFolder& f) {
                        // Ten backgrounds fail with the same subscript error as the ten-promised
                        // case below.
                        f.Backgrounds(std::vector<ProgramFolder::Background>(
                            10, ProgramFolder::Background{"x.jpg", 800, 600}));
                    },
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        FailureCase{"ten_promised_nine_listed",
                    [](ProgramFolder& f) {
                        // The tenth row lies outside the table: error 9 before the reader
                        // finds the file at its end.
                        std::vector<std::string> lines{"10"};
                        // Nine entries of three lines each follow a count of ten.
                        for (int k = 1; k <= 9; ++k) {
                            lines.insert(lines.end(), {"\"bg1.jpg\"", "800", "600"});
                        }
                        f.Lines(std::string(kBackgroundList), lines);
                    },
                    vb::ErrorNumber::SubscriptOutOfRange, ""},
        FailureCase{"difficulty_beyond_levels", [](ProgramFolder& f) { f.Settings(1, 1, 1, 5); },
                    vb::ErrorNumber::InputPastEndOfFile, "Level.cfg"},
        FailureCase{"overflowing_frame_delay",
                    [](ProgramFolder& f) {
                        // A frame delay of 40000 in the fifth slot is expected to overflow while
                        // the settings file is read.
                        f.Lines(std::string(kSettingsFile),
                                {"1", "1", "1", "1", "40000", "600", "3000", "#TRUE#"});
                    },
                    vb::ErrorNumber::Overflow, "Zarvellion.cfg"},
        FailureCase{"missing_cover", [](ProgramFolder& f) { f.Settings(1, 9, 1, 1); },
                    vb::ErrorNumber::FileNotFound, "Brick9.gif"},
        FailureCase{"background_no_picture",
                    [](ProgramFolder& f) {
                        // The background file exists but holds text, so loading it as a picture
                        // fails.
                        f.Text(std::string(kBackgroundFolder) + "bg1.jpg", "not a picture");
                    },
                    vb::ErrorNumber::InvalidPicture, "bg1.jpg"},
        FailureCase{"missing_sets", [](ProgramFolder& f) { fs::remove(f.Root() / kBallSetList); },
                    vb::ErrorNumber::FileNotFound, "Sets.cfg"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

// Even though loading fails, the background index is lowered first, to the count of zero.
TEST(StartupTest, ABackgroundCountOfZeroLowersTheIndexToZeroBeforeFailing) {
    ProgramFolder folder("bgcount0");
    folder.Backgrounds({});
    Startup program(folder);
    try {
        program.Load();
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::ErrorNumber::SubscriptOutOfRange);
    }
    EXPECT_EQ(program.Records().settings.BgIndex, 0);
}

TEST(StartupTest, AFailedSaveKeepsTheOldFilesWholeAndReadable) {
    ProgramFolder folder("failedsave");
    const auto before = folder.Snapshot();
    Startup program(folder);
    program.Load();
    program.Records().highScores.HsName(1) = "Changed";
    program.Records().settings.Difficulty = 2;
    // The high-score file cannot be replaced: its temporary file's place is taken by a folder.
    fs::create_directories(folder.Root() / "Zarvellion.hs.tmp");
    // "Exit" is pressed directly rather than through Exit(), because here it must throw a run-time
    // error instead of EndProgram.
    try {
        program.screens.Menu().Butoane[5].HandleClick();
        FAIL() << "the save did not fail";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::ErrorNumber::PathFileAccessError);
    }
    // The blocking folder is removed again before the comparison and the second start-up.
    fs::remove(folder.Root() / "Zarvellion.hs.tmp");
    // The new Difficulty value was never written either, since saving stopped at the high-score
    // file.
    EXPECT_EQ(folder.Snapshot(), before) << "neither file changed, the settings not even tried";
    Startup again(folder);
    again.Load();
    EXPECT_EQ(again.Records().highScores.HsName(1), vb::Variant("Player 1"));
}

}  // namespace
}  // namespace zv
