/*
 * Tests of the difficulty screen, run on a headless screen against the quiet copy of the program
 * folder. Program builds the backend, application, game context and screens, loads the main menu
 * and turns sound on so every requested sound is recorded. Open sets the stored level before
 * showing the screen, pumps events, then clears the sound log so a test compares only the sounds
 * its own clicks cause. Clicks and mouse moves go through the headless backend, each followed by
 * DoEvents so handlers have run before anything is checked. ExpectCurrent and ExpectLevelRecord
 * are the shared checks for which level is shown as current and which level's parameters are in
 * force.
 */
#include "frontend/difficulty_level.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/data_files.h"
#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "golden/golden.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "shared/colors.h"
#include "shared/game_context.h"

namespace zv {
namespace {

using Sounds = std::vector<std::string>;

// Converted at compile time so it can be compared directly with pixels read from LastScreen.
constexpr gdi::Pixel kYellowPixel = gdi::ToPixel(kYellow);
// The pixel a current name is drawn in, the same green that ExpectCurrent expects as the name's
// ColorRef.
constexpr gdi::Pixel kGreen = gdi::Rgb(0, 255, 0);

// The program started on the quiet copy of the folder the build wrote (its pictures coarsened,
// its files the same), on a headless screen; the difficulty screen is opened as the options
// screen opens it.
class Program {
public:
    // Members are built in declaration order (headless, app, context, screens), and each takes the
    // one before it, so reordering the member declarations would pass an unconstructed object to a
    // constructor.
    explicit Program(int width = 1024, int height = 768)
        : headless(width, height),
          app(headless),
          context(app, golden::QuietProgramFolder()),
          screens(context) {
        screens.Menu().Load();
        context.records.settings.SoundOn = true;  // every sound asked for is recorded
    }

    // The same screen object on every call, so references returned by Open stay valid across
    // clicks and a later Open.
    DifficultyLevel& Screen() { return screens.Difficulty(); }
    // A reference into the live settings, so tests can both set the level the screen reads on
    // opening and check what clicks stored; the field is 16-bit, hence the casts at callers.
    std::int16_t& Difficulty() { return context.records.settings.Difficulty; }

    /// Opens the difficulty screen with the given level current and forgets the sounds so far.
    DifficultyLevel& Open(int level) {
        // Must come before Show, because opening the screen reads this level to pick the picture
        // to frame.
        Difficulty() = static_cast<std::int16_t>(level);
        Screen().Show();
        app.DoEvents();
        // Cleared after DoEvents so that anything played while showing is not counted against the
        // test.
        headless.ClearSounds();
        return Screen();
    }

    void ClickAt(int x, int y) {
        headless.Click(x, y);
        app.DoEvents();
    }
    /// A click in the middle of a control (the form covers the screen from its top-left corner).
    void ClickOn(const forms::Control& control) {
        const gdi::Rect b = control.PixelBounds();
        // Integer midpoint: a control at left 365 and width 70 is clicked at x 400.
        ClickAt(b.left + b.Width() / 2, b.top + b.Height() / 2);
    }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

// Exactly the name of level enlarged and green, and the frame 10 pixels outside its picture.
void ExpectCurrent(const DifficultyLevel& screen, int level) {
    // The control arrays are indexed from 1 to 4, one per level.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("name " + std::to_string(k));
        const forms::Label& name = screen.DiffLabel[k];
        // The current name is enlarged from 18 to 21 points; every other name keeps 18.
        EXPECT_EQ(name.Font().points, k == level ? 21 : 18);
        EXPECT_EQ(name.ForeColor(), gdi::ColorRef(k == level ? 0x0000FF00 : 0x0000FFFF));
    }
    const forms::Image& logo = screen.Logo[level];
    // Ten pixels on each side makes the frame 20 wider and taller than the picture, so a 70-pixel
    // picture gets the 90-pixel frame the layout test expects.
    EXPECT_EQ(screen.Selection.Left(), logo.Left() - 10);
    EXPECT_EQ(screen.Selection.Top(), logo.Top() - 10);
    EXPECT_EQ(screen.Selection.Width(), logo.Width() + 20);
    EXPECT_EQ(screen.Selection.Height(), logo.Height() + 20);
}

void ExpectLevelRecord(const GameContext& context, int level) {
    LevelParams want;
    // The expected values are read from the same Level.cfg the program uses, so the check holds
    // whatever that file contains.
    ReadLevelFile(context.PathOf("\\Level.cfg"), static_cast<std::int16_t>(level), want);
    const LevelParams& got = context.records.levelParams;
    EXPECT_EQ(got.BoardSize, want.BoardSize);
    EXPECT_EQ(got.RevealTime, want.RevealTime);
    EXPECT_EQ(got.MissReveal, want.MissReveal);
    EXPECT_EQ(got.ChimneyCapacity, want.ChimneyCapacity);
    EXPECT_EQ(got.BonusEvery, want.BonusEvery);
    EXPECT_EQ(got.PointsPerBall, want.PointsPerBall);
    EXPECT_EQ(got.MissPenalty, want.MissPenalty);
}

// Expected positions for one screen size; doubles because the layout yields fractional positions
// such as 222.75.
struct LayoutCase {
    const char* name;
    int width;
    int height;
    double textLeft;
    double nameLeft;
    std::array<double, 4> nameTops;
    double logoLeft;
    std::array<double, 4> logoTops;
    double okLeft;
    double okTop;
    double frameLeft;
    double frameTop;
    // Makes gtest print only the case name instead of dumping the struct's bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class DifficultyLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(DifficultyLayoutTest, CentresAndStacksTheControlsWithLevelOneFramed) {
    const LayoutCase& c = GetParam();
    Program program(c.width, c.height);
    const DifficultyLevel& screen = program.Open(1);
    // The screenshot is compared with the golden picture named after the case, for example
    // difficulty_s800x600.
    EXPECT_MATCHES_REFERENCE(std::string("difficulty_") + c.name, program.headless.LastScreen());

    // The cases show centring: every left edge moves by 112, half of 1024 minus 800; the frame
    // sits at the logo's left minus 10 (477 to 467) and top minus 10 (126 to 116).
    EXPECT_EQ(screen.Text.Left(), c.textLeft);
    EXPECT_EQ(screen.Text.Top(), 16);
    EXPECT_EQ(screen.Text.Height(), 57);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        const auto i = static_cast<std::size_t>(k - 1);
        EXPECT_EQ(screen.DiffLabel[k].Left(), c.nameLeft);
        // Names are stacked 149.75 apart at 768 high and 113 apart at 600; each picture top is its
        // name's top plus 53.
        EXPECT_EQ(screen.DiffLabel[k].Top(), c.nameTops[i]);
        EXPECT_EQ(screen.Logo[k].Left(), c.logoLeft);
        EXPECT_EQ(screen.Logo[k].Top(), c.logoTops[i]);
        EXPECT_EQ(screen.Logo[k].Width(), 70);
    }
    EXPECT_EQ(screen.GoBack.Left(), c.okLeft);
    EXPECT_EQ(screen.GoBack.Top(), c.okTop);
    EXPECT_EQ(screen.Selection.Left(), c.frameLeft);
    EXPECT_EQ(screen.Selection.Top(), c.frameTop);
    EXPECT_EQ(screen.Selection.Width(), 90);
    EXPECT_EQ(screen.Selection.Height(), 90);
    ExpectCurrent(screen, 1);
    // The wall reaches past the screen by a fourteenth, from the top-left corner.
    EXPECT_EQ(screen.Image1.Left(), 0);
    EXPECT_EQ(screen.Image1.Top(), 0);
    // The wall is 15/14 of the screen, 1024 giving about 1097.14, which is not whole, hence the
    // tolerance.
    EXPECT_NEAR(screen.Image1.Width(), c.width * 15 / 14.0, 1e-9);
    EXPECT_NEAR(screen.Image1.Height(), c.height * 15 / 14.0, 1e-9);
    EXPECT_TRUE(screen.Image1.Visible());
    EXPECT_TRUE(screen.GoBack.HasFocus()) << "nothing else on the screen takes the focus";
}

// The lambda turns each case's name into the test's name, so results read as
// Screens/DifficultyLayoutTest.CentresAndStacksTheControlsWithLevelOneFramed/s1024x768.
INSTANTIATE_TEST_SUITE_P(
    Screens, DifficultyLayoutTest,
    testing::Values(LayoutCase{"s1024x768",
                               1024,
                               768,
                               267.5,
                               395.5,
                               {73, 222.75, 372.5, 522.25},
                               477,
                               {126, 275.75, 425.5, 575.25},
                               395.5,
                               672,
                               467,
                               116},
                    // The fourth picture (bottom 535) reaches under the "Ok" button (top 525).
                    LayoutCase{"s800x600",
                               800,
                               600,
                               155.5,
                               283.5,
                               {73, 186, 299, 412},
                               365,
                               {126, 239, 352, 465},
                               283.5,
                               525,
                               355,
                               116}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(DifficultyLevelTest, OpeningFramesAndHighlightsTheCurrentLevelWhicheverItIs) {
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("Difficulty " + std::to_string(level));
        // A fresh program for each level, so nothing from an earlier level carries over.
        Program program(800, 600);
        ExpectCurrent(program.Open(level), level);
    }
}

struct QuietClickCase {
    const char* name;
    bool onPicture;  // else on the name
    int level;
    Sounds sounds;
    friend void PrintTo(const QuietClickCase& c, std::ostream* os) { *os << c.name; }
};

class DifficultyQuietClickTest : public testing::TestWithParam<QuietClickCase> {};

// With level 2 current: the current picture only plays "diff"; a name is not clickable.
TEST_P(DifficultyQuietClickTest, ChangesNothing) {
    const QuietClickCase& c = GetParam();
    Program program;
    DifficultyLevel& screen = program.Open(2);
    program.context.records.levelParams.BoardSize = 0;  // shows whether the level file is read
    // The cast gives both branches the common base type; an Image and a Label alone would not form
    // one conditional expression.
    const forms::Control& target = c.onPicture
                                       ? static_cast<const forms::Control&>(screen.Logo[c.level])
                                       : screen.DiffLabel[c.level];
    program.ClickOn(target);
    EXPECT_EQ(program.headless.Sounds(), c.sounds);
    EXPECT_EQ(program.Difficulty(), 2);
    ExpectCurrent(screen, 2);
    // Still 0 proves that the click did not read the level file.
    EXPECT_EQ(program.context.records.levelParams.BoardSize, 0);
    EXPECT_TRUE(screen.Visible());
}

INSTANTIATE_TEST_SUITE_P(Clicks, DifficultyQuietClickTest,
                         testing::Values(QuietClickCase{"current_picture", true, 2, {"diff"}},
                                         QuietClickCase{"current_name", false, 2, {}},
                                         QuietClickCase{"other_name", false, 3, {}}),
                         [](const testing::TestParamInfo<QuietClickCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(DifficultyLevelTest, LevelThreeThenOneLeavesOnlyEasyHighlightedAlsoOnReopening) {
    Program program;
    DifficultyLevel& screen = program.Open(1);
    // A picture click plays "diff" and stores the level immediately, as the sound log checked
    // below shows.
    program.ClickOn(screen.Logo[3]);
    EXPECT_EQ(program.Difficulty(), 3) << "a picture makes its level current at once";
    ExpectCurrent(screen, 3);
    ExpectLevelRecord(program.context, 1);  // the parameters change only at "Ok"
    program.ClickOn(screen.Logo[1]);
    EXPECT_EQ(program.Difficulty(), 1);
    ExpectCurrent(screen, 1);
    EXPECT_EQ(program.headless.Sounds(), (Sounds{"diff", "diff"}));

    // "Ok" hides the screen; reopening with the stored level checks that the highlight is rebuilt
    // from that level, not left over from the clicks.
    program.ClickOn(screen.GoBack);
    program.Open(program.Difficulty());
    ExpectCurrent(screen, 1);
}

struct OkCase {
    const char* name;
    std::vector<int> pictures;  // clicked before "Ok"
    int level;                  // whose record is then in force
    Sounds sounds;
    friend void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }
};

class DifficultyOkTest : public testing::TestWithParam<OkCase> {};

TEST_P(DifficultyOkTest, ReadsTheLevelFileAgainAndReturnsToTheOptions) {
    const OkCase& c = GetParam();
    Program program;
    DifficultyLevel& screen = program.Open(1);
    for (int level : c.pictures) program.ClickOn(screen.Logo[level]);
    // Blanking the record after the picture clicks shows that what is checked next was read again
    // by "Ok".
    program.context.records.levelParams = LevelParams{};
    program.ClickOn(screen.GoBack);
    EXPECT_EQ(program.headless.Sounds(), c.sounds);
    EXPECT_EQ(program.Difficulty(), c.level);
    ExpectLevelRecord(program.context, c.level);
    EXPECT_FALSE(screen.Visible());
    EXPECT_TRUE(program.screens.Options().Visible());
    // Returning must also hand activation back to the options screen, not just make it visible.
    EXPECT_EQ(program.app.ActiveForm(), &program.screens.Options());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, DifficultyOkTest,
    testing::Values(OkCase{"unchanged", {}, 1, {"back"}},
                    OkCase{"super_hard", {4}, 4, {"diff", "back"}},
                    OkCase{"medium_then_hard", {2, 3}, 3, {"diff", "diff", "back"}}),
    [](const testing::TestParamInfo<OkCase>& param) { return std::string(param.param.name); });

TEST(DifficultyLevelTest, OkIsInFrontOfTheFourthPictureWhereTheyOverlap) {
    Program program(800, 600);
    const DifficultyLevel& screen = program.Open(1);
    // At 800x600 the fourth picture spans 365 to 435 across and 465 to 535 down, and "Ok" starts
    // at 525, so (400, 530) lies in both; the assertions guard that premise before the click.
    ASSERT_TRUE(screen.Logo[4].PixelBounds().Contains(400, 530));
    ASSERT_TRUE(screen.GoBack.PixelBounds().Contains(400, 530));
    program.ClickAt(400, 530);
    // Only "back" and an unchanged level show that the click reached "Ok" and not the picture
    // beneath it.
    EXPECT_EQ(program.headless.Sounds(), Sounds{"back"});
    EXPECT_EQ(program.Difficulty(), 1);
}

TEST(DifficultyLevelTest, PicturesShowTheTargetPointerAndNamesTheArrow) {
    Program program;
    const DifficultyLevel& screen = program.Open(1);
    const gdi::Rect logo = screen.Logo[2].PixelBounds();
    // Five pixels inside the corner keeps the pointer within the control, away from its edge.
    program.headless.MoveMouse(logo.left + 5, logo.top + 5);
    program.app.DoEvents();
    EXPECT_EQ(program.headless.Cursor(), program.context.TargetCursor().get());
    const gdi::Rect name = screen.DiffLabel[2].PixelBounds();
    program.headless.MoveMouse(name.left + 5, name.top + 5);
    program.app.DoEvents();
    // Over a name no custom cursor is set, which reads as null.
    EXPECT_EQ(program.headless.Cursor(), nullptr);
}

class DifficultyOutOfRangeTest : public testing::TestWithParam<int> {};

// Only a hand-edited settings file holds such a level: no picture, no name, error 340.
TEST_P(DifficultyOutOfRangeTest, OpeningEndsInError340) {
    Program program;
    program.Difficulty() = static_cast<std::int16_t>(GetParam());
    try {
        // Show is called directly rather than through Open so the error it raises is caught here
        // before any events are pumped.
        program.Screen().Show();
        FAIL() << "no error";
    } catch (const vb::RuntimeError& e) {
        // The level indexes the picture and name arrays, so a level outside 1 to 4 asks for an
        // element those arrays do not have.
        EXPECT_EQ(e.Number(), vb::ErrorNumber::ControlArrayElementMissing);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DifficultyOutOfRangeTest, testing::Values(0, 5, -1),
                         [](const auto& p) {
                             // gtest test names allow only letters, digits and underscores, so -1
                             // becomes LevelMinus1.
                             return p.param < 0 ? "LevelMinus" + std::to_string(-p.param)
                                                : "Level" + std::to_string(p.param);
                         });

// The frame is yellow on every side of the current picture and only that level's name is green.
TEST(DifficultyLevelTest, DrawsTheFrameYellowAndOnlyTheCurrentNameGreen) {
    Program program;
    DifficultyLevel& screen = program.Open(1);
    program.ClickOn(screen.Logo[2]);
    const gdi::OwnedSurface& shot = program.headless.LastScreen();
    EXPECT_MATCHES_REFERENCE("difficulty_level2", shot);

    const gdi::Rect frame = screen.Selection.PixelBounds();
    // Edges are sampled 2 pixels inside on the left and top but 3 from right and bottom, because
    // right and bottom are exclusive, as the loops below use them; right minus 3 is 2 pixels in
    // from the last column.
    const int midX = frame.left + frame.Width() / 2;
    const int midY = frame.top + frame.Height() / 2;
    EXPECT_EQ(shot.At(frame.left + 2, midY), kYellowPixel);
    EXPECT_EQ(shot.At(frame.right - 3, midY), kYellowPixel);
    EXPECT_EQ(shot.At(midX, frame.top + 2), kYellowPixel);
    EXPECT_EQ(shot.At(midX, frame.bottom - 3), kYellowPixel);

    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("name " + std::to_string(k));
        const gdi::Rect b = screen.DiffLabel[k].PixelBounds();
        int green = 0;
        int yellow = 0;
        // Every pixel of each name's bounds is counted, so a single pixel of the wrong colour
        // anywhere in a name shows up.
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                green += shot.At(x, y) == kGreen;
                yellow += shot.At(x, y) == kYellowPixel;
            }
        }
        // Green appears only in the name of level 2, now current, and yellow in each other name.
        EXPECT_EQ(green > 0, k == 2);
        EXPECT_EQ(yellow > 0, k != 2);
    }
}

}  // namespace
}  // namespace zv
