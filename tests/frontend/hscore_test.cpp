#include "frontend/hscore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/frm_hscore.h"
#include "golden/golden.h"
#include "platform/backend/key_codes.h"
#include "platform/gdi/font.h"
#include "platform/picture.h"
#include "scores_fixture.h"

namespace zv {
namespace {

using testing_support::Row;
using testing_support::ScoresProgram;

// A table unlike the default one in every row.
void FillOddTable(ScoresProgram& program) {
    for (int k = 1; k <= 10; ++k) {
        program.SetRow(k, {"Odd" + std::to_string(k), 5000 - k, "09:59", 99, 77});
    }
}

void OpenFromTheMainMenu(ScoresProgram& program) {
    program.Click(program.Menu().Butoane[3]);
}

TEST(HscoreTest, HighscoreOnTheMainMenuOpensTheTableWithOkAndReset) {
    ScoresProgram program;
    OpenFromTheMainMenu(program);
    Hscore& table = program.TableScreen();
    EXPECT_EQ(program.headless.Sounds(), std::vector<std::string>{"buton"});
    EXPECT_TRUE(table.Visible());
    EXPECT_EQ(program.app.ActiveForm(), &table);
    EXPECT_FALSE(program.Menu().Visible());
    EXPECT_EQ(table.butok.Caption(), "Ok");
    EXPECT_EQ(table.reset.Caption(), "Reset");
    EXPECT_FALSE(program.NameEntry().Visible());
    EXPECT_MATCHES_REFERENCE("hscore_table", program.Screen());

    program.Click(table.butok);  // "Ok"
    EXPECT_EQ(program.headless.Sounds(), (std::vector<std::string>{"buton", "back"}));
    EXPECT_FALSE(table.Visible());
    EXPECT_EQ(program.app.ActiveForm(), &program.Menu());
}

TEST(HscoreTest, ButtonCaptionsFollowGameActive) {
    const struct {
        bool gameActive;
        const char* right;
        const char* left;
    } cases[] = {{true, "Play Again", "Main Menu"},
                 {false, "Ok", "Reset"},
                 {true, "Play Again", "Main Menu"}};
    ScoresProgram program;
    Hscore& table = program.TableScreen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        program.Records().flags.GameActive = c.gameActive;
        table.Show();
        EXPECT_EQ(table.butok.Caption(), c.right);
        EXPECT_EQ(table.reset.Caption(), c.left);
        table.Hide();
    }
}

TEST(HscoreTest, ResetWritesTheDefaultTableRowByRowAndStays) {
    ScoresProgram program;
    FillOddTable(program);
    OpenFromTheMainMenu(program);
    Hscore& table = program.TableScreen();
    program.headless.ClearSounds();
    const int presents = program.headless.PresentCount();

    table.reset_Click();

    EXPECT_EQ(program.headless.PresentCount() - presents, 10) << "painted again after each row";
    EXPECT_EQ(program.headless.Sounds(), std::vector<std::string>{"back"});
    EXPECT_TRUE(table.Visible());
    EXPECT_EQ(program.app.ActiveForm(), &table);
    const Row expected[] = {
        {"1st", 1000, "00:00", 10, 10}, {"2nd", 900, "00:00", 10, 9},
        {"3rd", 800, "00:00", 10, 8},   {" 4th", 700, "00:00", 10, 7},
        {" 5th", 600, "00:00", 10, 6},  {" 6th", 500, "00:00", 10, 5},
        {" 7th", 400, "00:00", 10, 4},  {" 8th", 300, "00:00", 10, 3},
        {" 9th", 200, "00:00", 10, 2},  {" 10th", 100, "00:00", 10, 1},
    };
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        EXPECT_EQ(program.GetRow(k), expected[k - 1]);
    }
    EXPECT_EQ(program.Table().HsScore(0), vb::Variant(999999999)) << "the sentinel stays";
    // The table on screen shows the new rows.
    EXPECT_EQ(table.Label[0].Caption(), " 1.     1st");
    EXPECT_EQ(table.Label1[9].Caption(), "100");
    EXPECT_EQ(table.Label4[2].Caption(), "8");
    EXPECT_MATCHES_REFERENCE("hscore_after_reset", program.Screen());
}

TEST(HscoreTest, RowCaptionsPadRanksOneToNineMoreThanRankTen) {
    ScoresProgram program;
    for (int k = 1; k <= 10; ++k) WriteDefaultHighScore(program.Table(), k);
    program.Table().HsScore(3) = 812.5;
    program.Table().HsTime(3) = "03:07";
    program.Table().HsMoves(3) = 21;
    program.Table().HsMatches(3) = 6;
    Hscore& table = program.TableScreen();
    table.Show();
    EXPECT_EQ(table.Label[9].Caption(), " 10.   10th");
    EXPECT_EQ(table.Label[3].Caption(), " 4.      4th");
    EXPECT_EQ(table.Label[0].Caption(), " 1.     1st");
    EXPECT_EQ(table.Label1[2].Caption(), "812.5");
    EXPECT_EQ(table.Label2[2].Caption(), "03:07");
    EXPECT_EQ(table.Label3[2].Caption(), "21");
    EXPECT_EQ(table.Label4[2].Caption(), "6");
    for (int i = 0; i <= 4; ++i) {
        const char* headers[] = {"Name", "Score", "Time", "Moves", "Matches"};
        EXPECT_EQ(table.title[i].Caption(), headers[i]);
    }
}

TEST(HscoreTest, ANameIsShownAsTyped) {
    ScoresProgram program;
    program.Table().HsName(1) = "Tom & Jerry && Co";
    Hscore& table = program.TableScreen();
    table.Show();
    const std::string shown = " 1.     Tom & Jerry && Co";
    EXPECT_EQ(table.Label[0].Caption(), shown);
    // The label is as wide as the whole text, every "&" included: no access-key prefix.
    const auto font = gdi::Font::Get({"Arial", 14.25, true});
    EXPECT_DOUBLE_EQ(table.Label[0].Width(), font->Width(shown) * 15.0);
}

// The table on a screen of 1024 x 768 pixels (15360 x 11520 twips), its rows 22 pixels high:
// the buttons at 10368 twips down, the headers at 3840, the rows from 4215 every 582.3 twips.
TEST(HscoreTest, LayoutOnA1024By768Screen) {
    ScoresProgram program;
    for (int k = 1; k <= 10; ++k) WriteDefaultHighScore(program.Table(), k);
    Hscore& table = program.TableScreen();
    table.Show();
    EXPECT_DOUBLE_EQ(table.ScaleWidth(), 15360);
    EXPECT_DOUBLE_EQ(table.ScaleHeight(), 11520);

    EXPECT_DOUBLE_EQ(table.reset.Left(), 5835);
    EXPECT_DOUBLE_EQ(table.butok.Left(), 7830);
    EXPECT_DOUBLE_EQ(table.reset.Top(), 10368);
    EXPECT_DOUBLE_EQ(table.butok.Top(), 10368);
    EXPECT_DOUBLE_EQ(table.reset.Width(), 1695);
    EXPECT_DOUBLE_EQ(table.reset.Height(), 495);

    const double headerLefts[] = {1536, 9216 - 855, 10752 - 735 / 2.0, 12288 - 975 / 2.0,
                                  13824 - 1215 / 2.0};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE("header " + std::to_string(i));
        EXPECT_DOUBLE_EQ(table.title[i].Left(), headerLefts[i]);
        EXPECT_DOUBLE_EQ(table.title[i].Top(), 3840);
        EXPECT_DOUBLE_EQ(table.title[i].Height(), 375);
    }

    for (int r = 0; r <= 9; ++r) {
        SCOPED_TRACE("row " + std::to_string(r + 1));
        ASSERT_DOUBLE_EQ(table.Label[r].Height(), 330);
        const double top = 4215 + r * 582.3;
        EXPECT_NEAR(table.Label[r].Top(), top, 1e-9);
        EXPECT_DOUBLE_EQ(table.Label[r].Left(), 1536);
        // Scores right-aligned at six tenths, the rest centred at seven, eight, nine tenths.
        EXPECT_DOUBLE_EQ(table.Label1[r].Left() + table.Label1[r].Width(), 9216);
        EXPECT_DOUBLE_EQ(table.Label2[r].Left() + table.Label2[r].Width() / 2, 10752);
        EXPECT_DOUBLE_EQ(table.Label3[r].Left() + table.Label3[r].Width() / 2, 12288);
        EXPECT_DOUBLE_EQ(table.Label4[r].Left() + table.Label4[r].Width() / 2, 13824);
        for (const forms::Label* cell :
             {&table.Label1[r], &table.Label2[r], &table.Label3[r], &table.Label4[r]}) {
            EXPECT_EQ(cell->Top(), table.Label[r].Top());
        }
    }
}

struct ScreenCase {
    int width;
    int height;
    double resetLeft;
    double butokLeft;
    double buttonTop;
    int titleX;  // pixels
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height;
}

class HscoreScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The buttons and the title follow the screen; the title's x is (outer width - 7680) / 2 / 16
// twips read as pixels, to the nearest whole number with ties to the even one.
TEST_P(HscoreScreenTest, ButtonsAndTitleFollowTheScreen) {
    const ScreenCase& c = GetParam();
    ScoresProgram program(c.width, c.height);
    Hscore& table = program.TableScreen();
    table.Show();
    EXPECT_DOUBLE_EQ(table.reset.Left(), c.resetLeft);
    EXPECT_DOUBLE_EQ(table.butok.Left(), c.butokLeft);
    EXPECT_DOUBLE_EQ(table.reset.Top(), c.buttonTop);
    EXPECT_DOUBLE_EQ(table.butok.Top(), c.buttonTop);

    // The form's image: the wall stretched over the whole form, the title over it at
    // (titleX, 10): where the mask is white the title's own pixels, elsewhere the wall.
    const gdi::OwnedSurface wall = LoadPicture(program.context.PathOf("\\Pictures\\wall.png"));
    const gdi::OwnedSurface title = LoadPicture(program.context.PathOf("\\Pictures\\hstitle.png"));
    const gdi::OwnedSurface mask =
        LoadPicture(program.context.PathOf("\\Pictures\\hstitle_mask.png"));
    ASSERT_EQ(wall.Width(), 800);
    ASSERT_EQ(title.Width(), 512);
    ASSERT_EQ(mask.Height(), 256);
    const gdi::Surface image = table.Hdc().surface;
    const auto wallAt = [&](int x, int y) {
        return wall.At(x * 800 / c.width, y * 600 / c.height);
    };
    int titlePixels = 0;
    int wrong = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 512; ++x) {
            const bool inTitle = mask.At(x, y) == gdi::kWhite;
            ASSERT_TRUE(inTitle || mask.At(x, y) == gdi::kBlack);
            ASSERT_TRUE(inTitle || title.At(x, y) == gdi::kWhite) << "white around the title";
            titlePixels += inTitle;
            const int sx = c.titleX + x;
            const int sy = 10 + y;
            const gdi::Pixel expected = inTitle ? title.At(x, y) : wallAt(sx, sy);
            wrong += image.At(sx, sy) != expected;
        }
    }
    EXPECT_GT(titlePixels, 5000);
    EXPECT_EQ(wrong, 0);
    // Left and right of the title, and in the far corners, only the wall.
    for (const gdi::Point p : {gdi::Point{c.titleX - 1, 100}, gdi::Point{c.titleX + 512, 100},
                               gdi::Point{0, 0}, gdi::Point{c.width - 1, c.height - 1}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(image.At(p.x, p.y), wallAt(p.x, p.y));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HscoreScreenTest,
                         ::testing::Values(
                             // The title at x 240 on 1024 x 768, where centred it would be 256.
                             ScreenCase{1024, 768, 5835, 7830, 10368, 240},
                             ScreenCase{800, 600, 4155, 6150, 8100, 135},
                             ScreenCase{1920, 1080, 12555, 14550, 14580, 660},
                             // 262.5 and 247.5: ties go to the even neighbour.
                             ScreenCase{1072, 768, 6195, 8190, 10368, 262},
                             ScreenCase{1040, 700, 5955, 7950, 9450, 248}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) {
                             return std::to_string(screen.param.width) + "x" +
                                    std::to_string(screen.param.height);
                         });

TEST(HscoreTest, MainMenuClosesTheGameAndTheNextOpeningOffersReset) {
    ScoresProgram program;
    program.Records().flags.GameActive = true;
    Hscore& table = program.TableScreen();
    table.Show();
    program.headless.ClearSounds();
    program.Click(table.reset);  // "Main Menu"
    EXPECT_EQ(program.headless.Sounds(), std::vector<std::string>{"back"});
    EXPECT_FALSE(program.Records().flags.GameActive);
    EXPECT_FALSE(table.Visible());
    EXPECT_EQ(program.app.ActiveForm(), &program.Menu());

    OpenFromTheMainMenu(program);
    EXPECT_EQ(table.butok.Caption(), "Ok");
    EXPECT_EQ(table.reset.Caption(), "Reset");
}

TEST(HscoreTest, PlayAgainStartsANewGameOnThePlayScreen) {
    ScoresProgram program;
    program.Records().flags.GameActive = true;
    Hscore& table = program.TableScreen();
    table.Show();
    program.app.DoEvents();
    program.headless.ClearSounds();
    // The scripted player leaves the new game with X once it runs.
    const gdi::Point p = testing_support::ControlCentre(table.butok);
    program.headless.Click(p.x, p.y);
    program.headless.Idle(500);
    program.headless.KeyPress(backend::kKeyX);
    program.app.DoEvents();  // "Play Again": the whole game runs in this click
    const std::vector<std::string>& sounds = program.headless.Sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "back");
    EXPECT_EQ(sounds.back(), "beep") << "the X key reached the play screen";
    EXPECT_FALSE(table.Visible());
    EXPECT_FALSE(program.Records().flags.GameActive);
    EXPECT_EQ(program.app.ActiveForm(), &program.Menu());
}

// While a name is pending, every activation of the table brings the name entry back in front.
TEST(HscoreTest, APendingNameComesBackAtEveryActivationOfTheTable) {
    ScoresProgram program;
    for (int k = 1; k <= 10; ++k) WriteDefaultHighScore(program.Table(), k);
    program.FinishGame(950, 40, 60, "04:10");
    program.HandOverAWin();
    Hscore& table = program.TableScreen();
    frmHscore& entry = program.NameEntry();
    ASSERT_EQ(program.app.ActiveForm(), &entry);

    // A click on the table brings the table forward, and its activation the name entry.
    program.headless.Click(5, 5);
    program.app.DoEvents();
    EXPECT_EQ(program.app.ActiveForm(), &entry);
    const gdi::Rect r = entry.ScreenRect();
    EXPECT_EQ(program.headless.LastScreen().At(r.left + 20, r.top + 45), gdi::Rgb(0, 0, 255))
        << "the blue name entry is in front";

    // "Main Menu" before the name is confirmed: the name entry stays open, the name pending.
    table.reset_Click();
    EXPECT_EQ(program.app.ActiveForm(), &program.Menu());
    EXPECT_TRUE(entry.Visible());
    EXPECT_TRUE(program.Records().flags.NamePending);

    // "Highscore" opens the table, and the name entry comes back in front of it.
    OpenFromTheMainMenu(program);
    EXPECT_TRUE(table.Visible());
    EXPECT_EQ(program.app.ActiveForm(), &entry);

    // "Ok" then inserts the finished game's entry, and the table shows it.
    entry.txtUserName.SetText("Late");
    entry.cmdok_Click();
    program.app.DoEvents();
    EXPECT_EQ(program.app.ActiveForm(), &table);
    EXPECT_FALSE(entry.Visible());
    EXPECT_EQ(program.GetRow(2), (Row{"Late", 950, "04:10", 40, 60}));
    EXPECT_EQ(table.Label[1].Caption(), " 2.     Late");
    EXPECT_EQ(table.Label1[1].Caption(), "950");
    // Opened from the main menu: GameActive was cleared by "Main Menu".
    EXPECT_EQ(table.butok.Caption(), "Ok");
}

}  // namespace
}  // namespace zv
