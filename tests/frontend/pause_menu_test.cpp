#include "frontend/pause_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "golden/golden.h"
#include "options_fixture.h"
#include "platform/backend/key_codes.h"
#include "platform/picture.h"
#include "play/game.h"

namespace zv {
namespace {

using testing_support::ScreensTest;

using backend::kKeyDown;
using backend::kKeyEscape;
using backend::kKeyN;
using backend::kKeyX;

// The pause menu, 282 x 232 pixels, centred on the 1024 x 768 screen.
constexpr gdi::Rect kPauseRect = gdi::Rect::FromSize(371, 268, 282, 232);

class PauseMenuTest : public ScreensTest {
protected:
    PauseMenu& Pause() { return screens.Pause(); }
    Game& GameForm() { return screens.GameForm(); }

    /// Where a pause-menu button is on the screen once the menu is shown (24 pixels from the
    /// menu's left, tops 32, 96 and 160).
    static gdi::Point PauseButtonCentre(int index) {
        return {kPauseRect.left + 24 + 233 / 2, kPauseRect.top + 32 + 64 * (index - 1) + 41 / 2};
    }

    /// After Start: plays a game from the main menu's "New Game"; after 5 s of play Esc pauses
    /// it, a minute later the pause menu's button `index` is clicked, and `then` scripts what
    /// follows. `afterClick` runs right after the button's handler, inside the play loop.
    /// Returns when the game's play loop has ended.
    void PlayAndPause(int index, const std::function<void()>& afterClick,
                      const std::function<void()>& then) {
        headless.Idle(5000);
        headless.KeyPress(kKeyEscape);
        headless.Idle(60000);
        const gdi::Point button = PauseButtonCentre(index);
        headless.Click(button.x, button.y);
        then();
        // A game that would otherwise run on without end ends with the script, which fails
        // the test.
        headless.Idle(60000);

        ScreenButton& pressed = Pause().Butoane[index];
        const auto handler = pressed.onClick;
        pressed.onClick = [&, handler] {
            ExpectPausedByEsc();
            // The pause menu over the paused game, every ball covered. The press has moved the
            // focus to the pressed button: the picture is compared when that is the first one,
            // where the menu puts the focus when it appears.
            if (index == 1) {
                EXPECT_MATCHES_REFERENCE("paused_game", Screen());
            }
            clickSoundsFrom_ = headless.Sounds().size();
            handler();
            clickSounds = SoundsSince(clickSoundsFrom_);
            afterClick();
        };
        EXPECT_NO_THROW(screens.Menu().Butoane[1].HandleClick()) << "the loop did not end";
    }

    void ExpectPausedByEsc() {
        EXPECT_TRUE(Records().flags.Paused);
        EXPECT_TRUE(GameForm().Visible());
        EXPECT_TRUE(Pause().Visible());
        EXPECT_EQ(app.ActiveForm(), &Pause());
        EXPECT_EQ(Pause().ScreenRect(), kPauseRect);
        EXPECT_EQ(SoundsSince(0), (std::vector<std::string>{"NewGame", "beep"}));
    }

    std::vector<std::string> clickSounds;

private:
    std::size_t clickSoundsFrom_ = 0;
};

TEST_F(PauseMenuTest, DesignAWallInAYellowFrameWithThreeButtons) {
    Start();
    Pause().Show();
    EXPECT_EQ(Pause().ScreenRect(), kPauseRect);
    EXPECT_EQ(Pause().ScaleWidth(), 4230);
    EXPECT_EQ(Pause().ScaleHeight(), 3480);
    const char* captions[] = {"Resume Game", "New Game", "End Game"};
    for (int index = 1; index <= 3; ++index) {
        SCOPED_TRACE(testing::Message() << "Butoane(" << index << ")");
        const ScreenButton& button = Pause().Butoane[index];
        EXPECT_EQ(button.Caption(), captions[index - 1]);
        EXPECT_EQ(button.Left(), 360);
        EXPECT_EQ(button.Top(), 480 + 960 * (index - 1));
        EXPECT_EQ(button.PixelBounds(), gdi::Rect::FromSize(24, 32 + 64 * (index - 1), 233, 41));
    }
    EXPECT_MATCHES_REFERENCE("pause_menu", Screen());

    // On the screen: the wall at its own size from the menu's corner, a 5-pixel yellow frame
    // 281 x 233 pixels (its right edge one pixel in, its bottom edge one pixel cut off).
    gdi::OwnedSurface wall = LoadPicture(context.PathOf("\\Pictures\\wall.png"));
    const gdi::Surface screen = app.Screen().Subregion(kPauseRect);
    const gdi::Pixel yellow = gdi::Rgb(255, 255, 0);
    for (const gdi::Point p :
         {gdi::Point{0, 0}, {4, 4}, {140, 0}, {276, 100}, {280, 231}, {0, 227}, {140, 231}}) {
        SCOPED_TRACE(testing::Message() << "frame at " << p.x << ", " << p.y);
        EXPECT_EQ(screen.At(p.x, p.y), yellow);
    }
    // The wall between the frame and the first button, and the column right of the frame.
    int differing = 0;
    for (int y = 5; y < 32; ++y) {
        for (int x = 5; x < 276; ++x) differing += screen.At(x, y) != wall.View().At(x, y);
    }
    for (int y = 0; y < 232; ++y) differing += screen.At(281, y) != wall.View().At(281, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(screen.At(140, 226), yellow) << "the bottom border starts at row 228";
}

TEST_F(PauseMenuTest, ResumeGameGoesOnWithoutCountingThePause) {
    Start();
    PlayAndPause(
        1,
        [&] {
            EXPECT_EQ(clickSounds, (std::vector<std::string>{"buton", "beep"}));
            EXPECT_FALSE(Records().flags.Paused);
            EXPECT_FALSE(Pause().Visible());
            EXPECT_EQ(app.ActiveForm(), &GameForm()) << "the play screen takes the keys again";
            EXPECT_MATCHES_REFERENCE("pause_menu_resumed", Screen());
        },
        [&] {
            headless.Idle(300);
            headless.KeyPress(kKeyX);
        });
    // Five seconds and a little played; the minute paused is not counted.
    EXPECT_EQ(GameForm().Label4.Caption(), "00:05");
    EXPECT_FALSE(Records().flags.GameActive);
    EXPECT_TRUE(screens.Menu().Visible());
}

TEST_F(PauseMenuTest, NewGameStartsAgainUnpausedInTheRunningLoop) {
    Start();
    PlayAndPause(
        2,
        [&] {
            EXPECT_EQ(clickSounds, std::vector<std::string>{"NewGame"});
            EXPECT_FALSE(Records().flags.Paused);
            EXPECT_TRUE(Records().flags.GameActive);
            EXPECT_FALSE(Pause().Visible());
            EXPECT_TRUE(GameForm().Visible());
            EXPECT_EQ(app.ActiveForm(), &GameForm());
            EXPECT_TRUE(GameForm().LoopRunning());
            EXPECT_EQ(GameForm().Label4.Caption(), "00:00");
            EXPECT_EQ(Records().counters.Moves, 0);
        },
        [&] {
            headless.Idle(2500);
            headless.KeyPress(kKeyX);
        });
    // The new game's clock ran from the click: two seconds, not the first game's five.
    EXPECT_EQ(GameForm().Label4.Caption(), "00:02");
    EXPECT_FALSE(Records().flags.Paused);
}

TEST_F(PauseMenuTest, EndGameReturnsToTheMainMenuLaidOutAndStaysPaused) {
    Start();
    MeniuPrincipal& menu = screens.Menu();
    // Moved away before the game: only a new layout puts them back.
    for (auto [index, button] : menu.Butoane) button.Move(0, 0, 233, 41);
    PlayAndPause(
        3,
        [&] {
            EXPECT_EQ(clickSounds, (std::vector<std::string>{"buton", "beep"}));
            EXPECT_FALSE(Pause().Visible());
            EXPECT_FALSE(GameForm().Visible());
            EXPECT_TRUE(menu.Visible());
            EXPECT_EQ(app.ActiveForm(), &menu);
            EXPECT_FALSE(Records().flags.GameActive);
        },
        [] {});
    EXPECT_TRUE(Records().flags.Paused) << "until the next new game";
    EXPECT_FALSE(Pause().Visible()) << "the ended loop does not show it again";
    EXPECT_EQ(app.ActiveForm(), &menu);
    EXPECT_EQ(SoundsSince(0), (std::vector<std::string>{"NewGame", "beep", "buton", "beep"}));
    EXPECT_NEAR(menu.Butoane[1].Left(), 139.5, 1e-3);
    EXPECT_NEAR(menu.Butoane[1].Top(), 534.1667, 1e-3);
    EXPECT_NEAR(menu.Butoane[5].Left(), 395.5, 1e-3);
    EXPECT_NEAR(menu.Butoane[5].Top(), 704.8333, 1e-3);
}

// ---- Esc, N and X while the pause menu has the focus -----------------------------------------

// Runs checks at a chosen time of a game that plays inside NewGame: a mouse move over the play
// field's top-left part, marked by a shift state no player uses, hands over to the check.
// A move activates no form and moves no focus, so the pause menu keeps the keys.
class ProbeScript {
public:
    static constexpr int kMarker = backend::kShiftMask | backend::kCtrlMask | backend::kAltMask;

    ProbeScript(backend::HeadlessBackend& headless, Game& game) : headless_(headless), game_(game) {
        original_ = game_.field.onMouseMove;
        game_.field.onMouseMove = [this](const forms::MouseArgs& e) {
            if (e.shift != kMarker) {
                original_(e);
            } else if (!checks_.empty()) {
                std::function<void()> check = std::move(checks_.front());
                checks_.erase(checks_.begin());
                check();
            }
        };
    }
    ~ProbeScript() { game_.field.onMouseMove = original_; }
    ProbeScript(const ProbeScript&) = delete;
    ProbeScript& operator=(const ProbeScript&) = delete;

    /// Runs check at the script time (checks run in the order they were added).
    void Check(std::function<void()> check) {
        checks_.push_back(std::move(check));
        headless_.After(0, backend::MouseMove{100, 150, 0, kMarker});
    }
    std::size_t Pending() const { return checks_.size(); }

private:
    backend::HeadlessBackend& headless_;
    Game& game_;
    std::function<void(const forms::MouseArgs&)> original_;
    std::vector<std::function<void()>> checks_;
};

struct PausedKeyCase {
    const char* name;
    int key;
    int focusMoves;  // Down-arrow presses on the pause menu before the key
    friend void PrintTo(const PausedKeyCase& c, std::ostream* os) { *os << c.name; }
};

class PausedKeyTest : public PauseMenuTest, public testing::WithParamInterface<PausedKeyCase> {};

// Five seconds of play, Esc, a minute paused with the focus on one of the pause menu's buttons,
// then the key: it acts as on the play screen, and the pause menu goes whenever the game is no
// longer paused.
TEST_P(PausedKeyTest, ActsAsOnThePlayScreenAndTheMenuGoes) {
    const PausedKeyCase& c = GetParam();
    Start();
    ProbeScript probe(headless, GameForm());
    headless.Idle(5000);
    headless.KeyPress(kKeyEscape);
    headless.Idle(1000);
    for (int i = 0; i < c.focusMoves; ++i) headless.KeyPress(kKeyDown);
    headless.Idle(59000);
    probe.Check([&] {
        EXPECT_TRUE(Records().flags.Paused);
        EXPECT_EQ(app.ActiveForm(), &Pause());
        ASSERT_NE(Pause().FocusedControl(), nullptr);
        EXPECT_EQ(Pause().FocusedControl(), &Pause().Butoane[1 + c.focusMoves]);
        EXPECT_EQ(SoundsSince(0).back(), "beep") << "the Esc that paused";
    });
    headless.KeyPress(c.key);
    // X ends the loop at once; the checks after it are the test's last ones.
    if (c.key != kKeyX) {
        probe.Check([&] {
            EXPECT_FALSE(Records().flags.Paused);
            EXPECT_FALSE(Pause().Visible());
            EXPECT_TRUE(GameForm().Visible());
            EXPECT_EQ(app.ActiveForm(), &GameForm()) << "the play screen takes the keys again";
        });
    }
    headless.Idle(2500);
    headless.KeyPress(kKeyX);  // ends a game that goes on

    EXPECT_NO_THROW(screens.Menu().Butoane[1].HandleClick()) << "the loop did not end";
    EXPECT_EQ(probe.Pending(), 0u) << "the game ended before every check ran";
    EXPECT_FALSE(Pause().Visible());
    EXPECT_TRUE(screens.Menu().Visible());
    EXPECT_EQ(app.ActiveForm(), &screens.Menu());
    EXPECT_FALSE(Records().flags.GameActive);
    const std::vector<std::string> sounds = SoundsSince(0);
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds.front(), "NewGame");
    // The key beeps as it does on the play screen; X beeps once more at the end.
    if (c.key != kKeyX) {
        EXPECT_EQ(sounds.back(), "beep");
    }
    const std::string expectedClock = c.key == kKeyEscape ? "00:07"
                                      : c.key == kKeyN    ? "00:02"
                                                          : "00:05";
    EXPECT_EQ(GameForm().Label4.Caption(), expectedClock)
        << "Esc resumes without counting the pause; N starts a new clock; X ends at 5 s";
}

INSTANTIATE_TEST_SUITE_P(Keys, PausedKeyTest,
                         testing::Values(PausedKeyCase{"EscResumes", kKeyEscape, 0},
                                         PausedKeyCase{"EscResumesFromEndGame", kKeyEscape, 2},
                                         PausedKeyCase{"NStartsANewGame", kKeyN, 1},
                                         PausedKeyCase{"XLeavesTheGame", kKeyX, 0},
                                         PausedKeyCase{"XLeavesFromNewGame", kKeyX, 1}),
                         [](const testing::TestParamInfo<PausedKeyCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- A key held down --------------------------------------------------------------------------

// Where a held key goes down, and what it did once it is up again.
enum class HeldOn { PlayScreen, PauseMenu };
enum class Outcome { Paused, Playing, MainMenu };

struct HeldKeyCase {
    const char* name;
    HeldOn on;
    int key;
    Outcome outcome;
    // The play clock when the game ended: by X, 1.25 s after the release, or by the held key.
    const char* clock;
    friend void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }
};

class HeldKeyTest : public PauseMenuTest, public testing::WithParamInterface<HeldKeyCase> {};

// 5.5 s of play (and for the pause menu, Esc and a second paused), then the key held down for
// two seconds: some 45 repeats after its press. It acts once, when it goes down, and beeps
// once; its repeats do nothing, on either screen.
TEST_P(HeldKeyTest, ActsOnceWhenItGoesDown) {
    const HeldKeyCase& c = GetParam();
    Start();
    ProbeScript probe(headless, GameForm());
    headless.Idle(5500);
    if (c.on == HeldOn::PauseMenu) {
        headless.KeyPress(kKeyEscape);
        headless.Idle(1000);
    }
    std::size_t soundsBefore = 0;
    probe.Check([&] {
        EXPECT_EQ(Records().flags.Paused, c.on == HeldOn::PauseMenu);
        EXPECT_EQ(app.ActiveForm(),
                  c.on == HeldOn::PauseMenu ? static_cast<forms::Form*>(&Pause()) : &GameForm());
        soundsBefore = headless.Sounds().size();
    });
    headless.HoldKey(c.key, 2000);
    headless.Idle(1250);
    const auto expectOutcome = [&] {
        const GameFlags& flags = Records().flags;
        EXPECT_EQ(SoundsSince(soundsBefore), std::vector<std::string>{"beep"})
            << "one beep for the key, however long it was held";
        EXPECT_EQ(flags.GameActive, c.outcome != Outcome::MainMenu);
        if (c.outcome == Outcome::MainMenu) {
            EXPECT_EQ(app.ActiveForm(), &screens.Menu());
            EXPECT_FALSE(GameForm().Visible());
            return;
        }
        EXPECT_EQ(flags.Paused, c.outcome == Outcome::Paused);
        EXPECT_EQ(Pause().Visible(), c.outcome == Outcome::Paused);
        EXPECT_EQ(app.ActiveForm(),
                  c.outcome == Outcome::Paused ? static_cast<forms::Form*>(&Pause()) : &GameForm());
    };
    if (c.outcome != Outcome::MainMenu) probe.Check(expectOutcome);
    headless.KeyPress(kKeyX);  // ends a game that goes on, paused or not

    EXPECT_NO_THROW(screens.Menu().Butoane[1].HandleClick()) << "the loop did not end";
    EXPECT_EQ(probe.Pending(), 0u) << "the game ended before every check ran";
    if (c.outcome == Outcome::MainMenu) expectOutcome();
    EXPECT_EQ(GameForm().Label4.Caption(), c.clock);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldKeyTest,
    testing::Values(
        // Paused once, after 5.5 s of play, and it stays so.
        HeldKeyCase{"EscPausesOnce", HeldOn::PlayScreen, kKeyEscape, Outcome::Paused, "00:05"},
        // One new game at the press: 3.25 s of it when X ends it.
        HeldKeyCase{"NStartsOneGame", HeldOn::PlayScreen, kKeyN, Outcome::Playing, "00:03"},
        HeldKeyCase{"XLeavesOnce", HeldOn::PlayScreen, kKeyX, Outcome::MainMenu, "00:05"},
        // A key bound to nothing beeps once, and play goes on: 8.75 s when X ends it.
        HeldKeyCase{"OtherKeyBeepsOnce", HeldOn::PlayScreen, backend::kKeyP, Outcome::Playing,
                    "00:08"},
        // Resumed once at the press, a second after the pause: 5.5 + 3.25 s of play.
        HeldKeyCase{"EscResumesOnce", HeldOn::PauseMenu, kKeyEscape, Outcome::Playing, "00:08"},
        HeldKeyCase{"NStartsOneGameFromThePause", HeldOn::PauseMenu, kKeyN, Outcome::Playing,
                    "00:03"},
        HeldKeyCase{"XLeavesOnceFromThePause", HeldOn::PauseMenu, kKeyX, Outcome::MainMenu,
                    "00:05"}),
    [](const testing::TestParamInfo<HeldKeyCase>& param) { return std::string(param.param.name); });

// The repeats of a key the pause menu does not take still reach its buttons: a held arrow key
// moves the focus once for its press and once for each repeat.
TEST_F(PauseMenuTest, AHeldArrowKeyMovesTheFocusAtEveryRepeat) {
    Start();
    ProbeScript probe(headless, GameForm());
    headless.Idle(5000);
    headless.KeyPress(kKeyEscape);
    headless.Idle(1000);
    probe.Check([&] { EXPECT_EQ(Pause().FocusedControl(), &Pause().Butoane[1]); });
    // The press and repeats at 500, 533, 566 and 599 ms: five moves round three buttons.
    headless.HoldKey(kKeyDown, 600);
    probe.Check([&] { EXPECT_EQ(Pause().FocusedControl(), &Pause().Butoane[3]); });
    headless.HoldKey(backend::kKeyUp, 540);  // three moves back: round to the same button
    probe.Check([&] {
        EXPECT_EQ(Pause().FocusedControl(), &Pause().Butoane[3]);
        EXPECT_TRUE(Records().flags.Paused);
    });
    headless.KeyPress(kKeyX);

    EXPECT_NO_THROW(screens.Menu().Butoane[1].HandleClick()) << "the loop did not end";
    EXPECT_EQ(probe.Pending(), 0u) << "the game ended before every check ran";
}

}  // namespace
}  // namespace zv
