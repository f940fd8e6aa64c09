// How the program ends and what it keeps: the main menu's "Exit", a close request from the
// window manager on any screen, and files the player may not write. The whole program runs on
// the headless backend, from the real start-up, on a copy of the generated program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/frm_hscore.h"
#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "frontend/pause_menu.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "support/control_centre.h"
#include "support/file_bytes.h"
#include "support/program_copy.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

using backend::kKeyEscape;

// Every file directly in a folder with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry);
    }
    return files;
}

// The whole program on a 1024 x 768 headless screen, on its own copy of the program folder.
// The copy's settings file is written with commas on one line, as a player might edit it, so
// that a save shows: the program writes one value per line.
class ExitTest : public ::testing::Test {
protected:
    ExitTest()
        : folder_(CopyProgramFolder()),
          headless(1024, 768),
          app(headless),
          context(app, folder_),
          screens(context) {}

    static fs::path CopyProgramFolder() {
        fs::path root =
            testing_support::CopyProgramFolder(testing_support::TestFolder() / "Zarvellion");
        WriteBytes(root / "Zarvellion.cfg", "1,1,1,1,15,600,3000,#TRUE#\r\n");
        return root;
    }

    fs::path HighScoreFile() const { return folder_ / "Zarvellion.hs"; }
    fs::path SettingsFile() const { return folder_ / "Zarvellion.cfg"; }

    /// The start-up as main runs it, up to the main menu shown and laid out.
    void Start() {
        screens.Menu().Show();
        app.DoEvents();
    }

    /// Runs the program as main does, through what is scripted: its exit code.
    int Run() {
        return RunProgram(app, [&]() -> forms::Form& { return screens.Menu(); });
    }

    /// A click in the middle of a control, dispatched at once.
    void ClickNow(const forms::Control& control) {
        const gdi::Point p = testing_support::ControlCentre(control);
        headless.Click(p.x, p.y);
        app.DoEvents();
    }
    /// A click in the middle of a control at the script time, dispatched by Run.
    void ScriptClick(const forms::Control& control) {
        const gdi::Point p = testing_support::ControlCentre(control);
        headless.Click(p.x, p.y);
    }

    /// The settings and the table as the files hold them now.
    Settings SavedSettings() const {
        Settings settings;
        ReadSettingsFile(SettingsFile(), settings);
        return settings;
    }
    HighScores SavedTable() const {
        HighScores table;
        ReadHighScoreFile(HighScoreFile(), table);
        return table;
    }
    /// The file's text as the program writes it: one value per line.
    static std::string FileText(const Settings& settings) { return SettingsFileText(settings); }
    static std::string FileText(const HighScores& table) { return HighScoreFileText(table); }

    SharedRecords& Records() { return context.records; }

    fs::path folder_;
    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

// ---- A close request on any screen saves as "Exit" does -----------------------------------

class CloseRequestTest;

struct CloseCase {
    const char* name;
    // Brings the program to the screen the window is closed on; the close request follows.
    std::function<void(CloseRequestTest&)> reach;
    bool soundOnSaved;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseRequestTest : public ExitTest, public testing::WithParamInterface<CloseCase> {
public:
    void SwitchSoundOffOnTheOptionsScreen() {
        ClickNow(screens.Menu().Butoane[2]);     // Options
        ClickNow(screens.Options().Butoane[2]);  // Sound On -> Sound Off
        ASSERT_FALSE(Records().settings.SoundOn);
    }
    void BackToTheMainMenu() { ClickNow(screens.Options().Butoane[6]); }
    void StartAGame() {
        ScriptClick(screens.Menu().Butoane[1]);  // New Game: the game runs inside Run
        headless.Idle(3000);
    }
    void PauseWithEsc() {
        headless.KeyPress(kKeyEscape);
        headless.Idle(1000);
    }
};

TEST_P(CloseRequestTest, SavesBothFilesAndEndsWithStatusZero) {
    const CloseCase& c = GetParam();
    Start();
    const HighScores tableBefore = Records().highScores;
    c.reach(*this);
    headless.Quit();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless.Messages().empty());

    const Settings saved = SavedSettings();
    EXPECT_EQ(saved.SoundOn, c.soundOnSaved);
    EXPECT_EQ(ReadBytes(SettingsFile()), FileText(Records().settings)) << "written, one per line";
    EXPECT_EQ(ReadBytes(HighScoreFile()), FileText(tableBefore)) << "the table as it stands";
    EXPECT_FALSE(fs::exists(folder_ / "Zarvellion.cfg.tmp"));
    EXPECT_FALSE(fs::exists(folder_ / "Zarvellion.hs.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Screens, CloseRequestTest,
                         testing::Values(CloseCase{"MainMenu", [](CloseRequestTest&) {}, true},
                                         CloseCase{"OptionsAfterSoundOff",
                                                   [](CloseRequestTest& test) {
                                                       test.SwitchSoundOffOnTheOptionsScreen();
                                                   },
                                                   false},
                                         CloseCase{"GameInProgress",
                                                   [](CloseRequestTest& test) {
                                                       test.SwitchSoundOffOnTheOptionsScreen();
                                                       test.BackToTheMainMenu();
                                                       test.StartAGame();
                                                   },
                                                   false},
                                         CloseCase{"PausedGame",
                                                   [](CloseRequestTest& test) {
                                                       test.StartAGame();
                                                       test.PauseWithEsc();
                                                   },
                                                   true}),
                         [](const testing::TestParamInfo<CloseCase>& param) {
                             return std::string(param.param.name);
                         });

// A name entry still open when the window closes: the table is saved as it stands, without the
// entry that was being named.
TEST_F(ExitTest, CloseRequestDuringTheNameEntrySavesTheTableAsItStands) {
    Start();
    const HighScores tableBefore = Records().highScores;
    GameCounters& counters = Records().counters;
    counters.Score = 30000;  // beats every row
    counters.Moves = 12;
    counters.Matches = 40;
    Records().flags.GameActive = true;
    Game& game = screens.GameForm();
    game.Show();
    game.winpict_Click();
    app.DoEvents();
    ASSERT_TRUE(Records().flags.NamePending);
    ASSERT_TRUE(screens.NameEntry().Visible());
    headless.Type("Half a na");
    headless.Quit();

    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(headless.Messages().empty());
    EXPECT_EQ(ReadBytes(HighScoreFile()), FileText(tableBefore));
    EXPECT_EQ(ReadBytes(SettingsFile()), FileText(Records().settings));
}

// A close request whose save fails reports the error as "Exit" does: the message, status 1,
// and neither file touched.
TEST_F(ExitTest, CloseRequestWithAFailingSaveShowsTheError) {
    Start();
    const auto before = FilesIn(folder_);
    fs::permissions(HighScoreFile(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    headless.Quit();

    EXPECT_EQ(Run(), kFatalErrorExitCode);
    ASSERT_EQ(headless.Messages().size(), 1u);
    EXPECT_EQ(headless.Messages()[0].text,
              "Run-time error '75':\n\nPath/File access error\n\n" + HighScoreFile().string());
    EXPECT_EQ(FilesIn(folder_), before);
}

// ---- Files the player may not write --------------------------------------------------------

struct ReadOnlyCase {
    const char* name;
    const char* file;
    friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
};

class ReadOnlyFileTest : public ExitTest, public testing::WithParamInterface<ReadOnlyCase> {};

// A file marked read-only (no write permission for anyone) stops "Exit" with error 75 naming
// it, whoever runs the program; both files stay exactly as they were, mode included, and no
// other file is written.
TEST_P(ReadOnlyFileTest, ExitStopsWithError75AndWritesNothing) {
    const fs::path readOnly = folder_ / GetParam().file;
    Start();
    Records().settings.SoundOn = false;  // something to save
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto before = FilesIn(folder_);
    ScriptClick(screens.Menu().Butoane[5]);  // Exit

    EXPECT_EQ(Run(), kFatalErrorExitCode);
    ASSERT_EQ(headless.Messages().size(), 1u);
    EXPECT_EQ(headless.Messages()[0].text,
              "Run-time error '75':\n\nPath/File access error\n\n" + readOnly.string());
    EXPECT_EQ(FilesIn(folder_), before);
    EXPECT_EQ(fs::status(readOnly).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyFileTest,
                         testing::Values(ReadOnlyCase{"HighScores", "Zarvellion.hs"},
                                         ReadOnlyCase{"Settings", "Zarvellion.cfg"}),
                         [](const testing::TestParamInfo<ReadOnlyCase>& param) {
                             return std::string(param.param.name);
                         });

// A file that is replaced keeps its permission bits.
TEST_F(ExitTest, ExitKeepsThePermissionsOfTheFilesItReplaces) {
    const auto groupShared = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::group_write;
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(HighScoreFile(), groupShared);
    fs::permissions(SettingsFile(), ownerOnly);
    Start();
    Records().settings.SoundOn = false;
    ScriptClick(screens.Menu().Butoane[5]);  // Exit

    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(SavedSettings().SoundOn);
    EXPECT_EQ(fs::status(HighScoreFile()).permissions(), groupShared);
    EXPECT_EQ(fs::status(SettingsFile()).permissions(), ownerOnly);
}

}  // namespace
}  // namespace zv
