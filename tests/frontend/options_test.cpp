/*
 * Drives the main menu and the options screen through the ScreensTest fixture: each test calls
 * Start to show the menu and drop its start-up sounds, then clicks button centres or presses keys,
 * with DoEvents dispatching them. Checks then read which form is visible and active, button
 * captions and places, the focused control and the sounds requested. The options screen is always
 * reached by the menu's "Options" button, Butoane[2], so its load and activation steps run as they
 * do in play. Two tests also compare the composed screen with reference pictures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/bg_select.h"
#include "frontend/brick_select.h"
#include "frontend/difficulty_level.h"
#include "frontend/optiuni.h"
#include "golden/golden.h"
#include "options_fixture.h"
#include "platform/backend/key_codes.h"

namespace zv {
namespace {

using testing_support::ScreensTest;

// One expected button place: its index in Butoane and its left and top edges in pixels.
struct Place {
    int index;
    double left;
    double top;
};

// The five buttons of 233 x 41 pixels laid out on a 1024 x 768 main menu: two columns centred
// at a quarter and three quarters of the width, rows centred in sixths of the bottom third,
// "Back" alone in the middle of the last row.
const std::vector<Place> kOptionsLayout = {{2, 139.5, 534.1667},
                                           {3, 139.5, 619.5},
                                           {4, 651.5, 534.1667},
                                           {5, 651.5, 619.5},
                                           {6, 395.5, 704.8333}};

// Adds access to the options screen and a layout check to the shared fixture.
class OptionsTest : public ScreensTest {
protected:
    Optiuni& Options() { return screens.Options(); }

    /// From the main menu to the options screen by its "Options" button.
    void OpenOptions() { Click(screens.Menu().Butoane[2]); }

    // Positions are fractional, so each is matched to within 1e-3. For example, left 139.5 is 1024
    // / 4 - 233 / 2, and top 534.1667 is 512 + 256 / 6 - 41 / 2, which puts the button's centre
    // one sixth into the bottom third.
    void ExpectOptionsLaidOut() {
        for (const Place& place : kOptionsLayout) {
            SCOPED_TRACE(testing::Message() << "Butoane(" << place.index << ")");
            EXPECT_NEAR(Options().Butoane[place.index].Left(), place.left, 1e-3);
            EXPECT_NEAR(Options().Butoane[place.index].Top(), place.top, 1e-3);
        }
    }
};

class MainMenuTest : public ScreensTest {};

// As the program starts: the menu picture over the whole screen and the five buttons, the
// first one focused.
TEST_F(MainMenuTest, ShowsTheMenuPictureAndItsFiveButtons) {
    Start();
    MeniuPrincipal& menu = screens.Menu();
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(app.ActiveForm(), &menu);
    const char* captions[] = {"New Game", "Options", "Highscore", "Help", "Exit"};
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(testing::Message() << "Butoane(" << index << ")");
        EXPECT_EQ(menu.Butoane[index].Caption(), captions[index - 1]);
        EXPECT_TRUE(menu.Butoane[index].Visible());
    }
    EXPECT_EQ(menu.FocusedControl(), &menu.Butoane[1]);
    EXPECT_MATCHES_REFERENCE("main_menu", Screen());
}

// Start cleared the start-up sounds, so the click's "buton" is the only sound expected.
TEST_F(OptionsTest, OptionsButtonShowsTheScreenLaidOutAndHidesTheMenu) {
    Start();
    OpenOptions();
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"buton"});
    EXPECT_TRUE(Options().Visible());
    EXPECT_EQ(app.ActiveForm(), &Options());
    EXPECT_FALSE(screens.Menu().Visible());
    ExpectOptionsLaidOut();
    // The menu picture is placed as the main menu's: 15/14 of the screen.
    EXPECT_EQ(Options().Image1.Left(), 0);
    EXPECT_EQ(Options().Image1.Top(), 0);
    // Both sides are scaled by 15/14, so the width is about 1097.14 against a screen of 1024.
    EXPECT_NEAR(Options().Image1.Width(), kWidth * 15 / 14.0, 1e-9);
    EXPECT_NEAR(Options().Image1.Height(), kHeight * 15 / 14.0, 1e-9);
    EXPECT_MATCHES_REFERENCE("options_screen", Screen());
}

// Two buttons are moved by hand, then the test leaves the screen and returns. Passing shows that
// the layout is redone on each activation, not only once at load.
TEST_F(OptionsTest, ButtonsAreLaidOutAgainAtEveryActivation) {
    Start();
    OpenOptions();
    Options().Butoane[6].SetLeft(0);
    Options().Butoane[2].SetTop(0);
    Click(Options().Butoane[6]);  // back to the main menu, and again to the options
    Click(screens.Menu().Butoane[2]);
    ExpectOptionsLaidOut();
}

class SoundCaptionTest : public OptionsTest, public testing::WithParamInterface<bool> {};

// SoundOn is set by Start before the options screen opens, so the caption reflects the state when
// the screen loads.
TEST_P(SoundCaptionTest, TheLoadStepCaptionsTheToggleWithTheCurrentState) {
    Start(GetParam());
    OpenOptions();
    EXPECT_EQ(Options().Butoane[2].Caption(), GetParam() ? "Sound On" : "Sound Off");
}

// Names the two instances by their parameter, "On" and "Off".
INSTANTIATE_TEST_SUITE_P(SoundOn, SoundCaptionTest, testing::Bool(),
                         [](const auto& p) { return p.param ? "On" : "Off"; });

// The first click switches the sound off before its own sound is requested, so nothing is
// recorded. The second click switches it on, so "soundonoff" is heard.
TEST_F(OptionsTest, TogglingTwiceRestoresTheSoundAndTheCaptionAndSoundsOnlyWhenSwitchedOn) {
    Start(true);
    OpenOptions();
    // Drops the "buton" of the Options click, so only the toggle's sounds are counted.
    headless.ClearSounds();
    ScreenButton& toggle = Options().Butoane[2];

    Click(toggle);
    EXPECT_FALSE(Records().settings.SoundOn);
    EXPECT_EQ(toggle.Caption(), "Sound Off");
    EXPECT_TRUE(headless.Sounds().empty()) << "played after switching off: not heard";

    Click(toggle);
    EXPECT_TRUE(Records().settings.SoundOn);
    EXPECT_EQ(toggle.Caption(), "Sound On");
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"soundonoff"});

    EXPECT_EQ(app.ActiveForm(), &Options()) << "the screen stays";
}

// One options button under test: a name for printing, its index, a function that picks the form it
// should bring up, and the sound it should request. PrintTo makes gtest print the name in place of
// raw bytes.
struct Target {
    const char* name;
    int index;
    std::function<forms::Form&(GameScreens&)> screen;
    const char* sound;
    friend void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
};

class OptionTargetTest : public OptionsTest, public testing::WithParamInterface<Target> {};

TEST_P(OptionTargetTest, ShowsItsScreenAndHidesTheOptions) {
    const Target& target = GetParam();
    Start();
    OpenOptions();
    // Leaves only the target button's sound to be compared.
    headless.ClearSounds();
    Click(Options().Butoane[target.index]);
    forms::Form& shown = target.screen(screens);
    EXPECT_TRUE(shown.Visible());
    EXPECT_EQ(app.ActiveForm(), &shown);
    EXPECT_FALSE(Options().Visible());
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{target.sound});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OptionTargetTest,
    testing::Values(
        Target{"Difficulty", 3, [](GameScreens& s) -> forms::Form& { return s.Difficulty(); },
               "buton"},
        Target{"Cover", 4, [](GameScreens& s) -> forms::Form& { return s.CoverPicker(); }, "buton"},
        Target{"Background", 5, [](GameScreens& s) -> forms::Form& { return s.BackgroundPicker(); },
               "buton"},
        Target{"Back", 6, [](GameScreens& s) -> forms::Form& { return s.Menu(); }, "back"}),
    [](const testing::TestParamInfo<Target>& param) { return std::string(param.param.name); });

// Every menu button is moved to the corner while the menu is hidden. Only a fresh layout on return
// can bring them back to the expected places.
TEST_F(OptionsTest, BackReturnsToTheMainMenuWithItsButtonsLaidOutAgain) {
    Start();
    MeniuPrincipal& menu = screens.Menu();
    OpenOptions();
    // Moved while the menu is hidden: only a new layout puts them back.
    for (auto [index, button] : menu.Butoane) button.Move(0, 0, 233, 41);
    Click(Options().Butoane[6]);
    ASSERT_EQ(app.ActiveForm(), &menu);
    // These are the same places as the options layout, with the indices shifted down by one.
    const std::vector<Place> menuLayout = {{1, 139.5, 534.1667},
                                           {2, 139.5, 619.5},
                                           {3, 651.5, 534.1667},
                                           {4, 651.5, 619.5},
                                           {5, 395.5, 704.8333}};
    for (const Place& place : menuLayout) {
        SCOPED_TRACE(testing::Message() << "menu Butoane(" << place.index << ")");
        EXPECT_NEAR(menu.Butoane[place.index].Left(), place.left, 1e-3);
        EXPECT_NEAR(menu.Butoane[place.index].Top(), place.top, 1e-3);
    }
}

// Six focus readings: the starting focus and one after each of five Tabs. The expected order
// visits Butoane[5] before Butoane[4], and the last reading equals the first, which shows the
// order wraps round.
TEST_F(OptionsTest, TabRunsSoundDifficultyBackgroundCoverBack) {
    Start();
    OpenOptions();
    std::vector<const forms::Control*> order{Options().FocusedControl()};
    for (int i = 0; i < 5; ++i) {
        headless.KeyPress(backend::kKeyTab);
        app.DoEvents();
        order.push_back(Options().FocusedControl());
    }
    const std::vector<const forms::Control*> expected = {
        &Options().Butoane[2], &Options().Butoane[3], &Options().Butoane[5],
        &Options().Butoane[4], &Options().Butoane[6], &Options().Butoane[2]};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace zv
