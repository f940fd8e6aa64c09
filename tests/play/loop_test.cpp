#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "game_script.h"
#include "platform/backend/key_codes.h"

namespace zv {
namespace {

using testing_support::GameFixture;
using testing_support::GameScript;

using backend::kKeyEscape;
using backend::kKeyN;
using backend::kKeyX;

// A shown play form on the headless screen, with a script of steps to run during its game.
class Loop : public GameFixture {
protected:
    Loop() {
        game->Show();
        script = std::make_unique<GameScript>(headless, app, *game);
        start = app.Now();
    }

    // Runs a game to the end of its play loop; the script must end it.
    void Play() {
        game->Show();
        try {
            game->NewGame();
        } catch (const forms::EndProgram&) {
            FAIL() << "the script ran out while the game waited for input";
        }
    }
    // Ends the game with X at time.
    void ExitAt(std::uint32_t time) { headless.At(time, backend::KeyDown{kKeyX, 0, false}); }

    long Count(const std::string& sound) const {
        return std::count(headless.Sounds().begin(), headless.Sounds().end(), sound);
    }
    std::int32_t FrameDelay() const { return Records().settings.FrameDelay; }
    const SharedRecords& Records() const { return context.records; }
    using GameFixture::Records;

    std::unique_ptr<GameScript> script;
    std::uint32_t start = 0;
};

TEST_F(Loop, ANewGameStartsFromZero) {
    game->Label2.SetCaption("x");
    game->Label4.SetCaption("x");
    script->At(start + 1, [&] {
        EXPECT_TRUE(game->LoopRunning());
        EXPECT_TRUE(Records().flags.GameActive);
        EXPECT_FALSE(Records().flags.Paused);
        EXPECT_FALSE(Records().flags.NamePending);
        EXPECT_EQ(game->Label4.Caption(), "00:00");
        // The counters read "0" without the blank of the signed form.
        EXPECT_EQ(game->Label2.Caption(), "0");
        EXPECT_EQ(game->Label6.Caption(), "0");
        EXPECT_EQ(game->Label9.Caption(), "0");
        EXPECT_EQ(Records().counters.ChimneyCount, 0);
        EXPECT_EQ(game->clock.ClockBase, start);
        EXPECT_EQ(game->clock.RevealTick, start);
        EXPECT_EQ(game->clock.AnimTick, start);
    });
    ExitAt(start + 100);
    Play();
    EXPECT_FALSE(game->LoopRunning());
    EXPECT_EQ(script->Pending(), 0u);
}

TEST_F(Loop, XEndsTheLoopWithinThePass) {
    const std::uint32_t exitTime = start + 500;
    ExitAt(exitTime);
    Play();
    // NewGame returned at the end of the wait in which X came: no later frame was run.
    EXPECT_LE(ElapsedMs(app.Now(), exitTime), FrameDelay() + 1);
    EXPECT_FALSE(Records().flags.GameActive);
    EXPECT_TRUE(screens.mainMenu.Visible());
    EXPECT_FALSE(game->Visible());
    EXPECT_EQ(app.ActiveForm(), &screens.mainMenu);
    EXPECT_EQ(headless.Sounds().back(), "beep");
    EXPECT_FALSE(game->LoopRunning());
}

class Pacing : public Loop, public ::testing::WithParamInterface<int> {};

TEST_P(Pacing, FramesStartFrameDelayPlusOneApart) {
    Records().settings.FrameDelay = static_cast<std::int16_t>(GetParam());
    const std::uint32_t period = static_cast<std::uint32_t>(GetParam()) + 1;
    script->At(start + 100, [&] {
        const std::uint32_t first = game->pacing.FrameStart;
        EXPECT_LE(ElapsedMs(app.Now(), first), static_cast<std::int32_t>(period));
        // A step in the next frame's wait sees that frame's start.
        script->At(first + period + 1, [&, first] {
            EXPECT_EQ(game->pacing.FrameStart, first + period);
            ExitAt(app.Now() + 1);
        });
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameDelays, Pacing, ::testing::Values(0, 1, 15, 40),
                         [](const auto& param) { return "Delay" + std::to_string(param.param); });

TEST_F(Loop, ANewGameComposesTheSceneOnlyForANewPicture) {
    // The pixel of the back wall's left edge line; the scene draws it black.
    ASSERT_TRUE(Records().flags.BgChanged);
    ExitAt(start + 50);
    Play();
    EXPECT_FALSE(Records().flags.BgChanged);
    const int edgeX = static_cast<int>(std::lround(game->geometry.BoardX));
    EXPECT_EQ(game->background.Image().At(edgeX, 10), gdi::kBlack);

    // A picture loaded without BgChanged: the next game keeps what the box holds.
    const gdi::Pixel red = gdi::Rgb(255, 0, 0);
    game->background.SetPicture(gdi::OwnedSurface(1024, 768, red));
    ExitAt(app.Now() + 50);
    Play();
    EXPECT_EQ(game->background.Image().At(edgeX, 10), red);

    Records().flags.BgChanged = true;
    ExitAt(app.Now() + 50);
    Play();
    EXPECT_FALSE(Records().flags.BgChanged);
    EXPECT_EQ(game->background.Image().At(edgeX, 10), gdi::kBlack);
    EXPECT_EQ(game->background.Image().At(edgeX + 20, 10), red);
}

// Esc, and Esc again 4 s later: the pause counts neither as play time nor as countdown time.
TEST_F(Loop, APauseStopsTheClockAndTheCountdowns) {
    const std::uint32_t pauseAt = start + 1000;
    const std::uint32_t pauseLength = 4000;
    const std::uint32_t resumeAt = pauseAt + pauseLength;
    const auto revealTime = static_cast<std::uint32_t>(Records().levelParams.RevealTime.ToNumber());
    const std::int32_t explodeTime = Records().settings.ExplodeTime;
    ASSERT_GT(revealTime, 2000u);
    ASSERT_EQ(explodeTime, 600);

    // A ball starts exploding 200 ms before the pause.
    script->At(pauseAt - 200, [&] {
        game->board.Board(2, 2) = explodeTime;
        game->clock.ExplodeTick = app.Now();
    });
    headless.ClearSounds();
    std::int32_t playTimeAtPause = 0;
    headless.At(pauseAt, backend::KeyDown{kKeyEscape, 0, false});
    script->At(pauseAt, [&] {
        EXPECT_TRUE(Records().flags.Paused);
        EXPECT_TRUE(screens.pauseMenu.Visible());
        EXPECT_EQ(game->clock.PauseTick, pauseAt);
        playTimeAtPause = ElapsedMs(game->clock.PauseTick, game->clock.ClockBase);
    });
    // The user comes back to the play screen and presses Esc.
    script->At(resumeAt, [&] {
        script->Key(kKeyEscape);
        script->At(app.Now(), [&] {
            EXPECT_FALSE(Records().flags.Paused);
            EXPECT_EQ(ElapsedMs(app.Now(), game->clock.ClockBase), playTimeAtPause);
            // The resume hides the pause menu: a running game never stands under it.
            EXPECT_FALSE(screens.pauseMenu.Visible());
            EXPECT_GT(game->board.Board(2, 2), 0);
        });
    });
    // The explosion had about 400 ms left when the game paused.
    script->At(resumeAt + 300, [&] { EXPECT_GT(game->board.Board(2, 2), 0); });
    script->At(resumeAt + 450, [&] { EXPECT_EQ(game->board.Board(2, 2), 0); });
    // The opening reveal ends as the play clock passes RevealTime.
    script->At(start + revealTime + pauseLength - 40,
               [&] { EXPECT_GT(game->board.Reveal(1, 0), 0); });
    script->At(start + revealTime + pauseLength + 40,
               [&] { EXPECT_LE(game->board.Reveal(1, 0), 0); });
    // 7.5 s of play.
    script->At(start + pauseLength + 7500, [&] {
        EXPECT_EQ(game->Label4.Caption(), "00:07");
        ExitAt(app.Now() + 1);
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
    EXPECT_EQ(Count("beep"), 3);
}

TEST_F(Loop, EveryNRestartsOnceAndBeepsAtOnce) {
    int beeps = 0;
    for (int k = 0; k < 5; ++k) {
        const std::uint32_t t = start + 1000 + 100 * static_cast<std::uint32_t>(k);
        script->At(t, [&, t] {
            Records().counters.Moves = 99;
            beeps = static_cast<int>(Count("beep"));
            script->Key(kKeyN);
            script->At(t, [&, t] {
                // Set up again, its beep already heard, and the same loop goes on.
                EXPECT_EQ(Records().counters.Moves, 0);
                EXPECT_EQ(game->clock.ClockBase, t);
                EXPECT_EQ(Count("beep"), beeps + 1);
                EXPECT_TRUE(game->LoopRunning());
            });
        });
    }
    // N held down for two seconds: its press restarts the game, with its beep; its repeats,
    // some 45 key-downs after the press, do nothing.
    const std::uint32_t held = start + 2000;
    script->At(held, [&] { beeps = static_cast<int>(Count("beep")); });
    headless.HoldKey(kKeyN, 2000);
    script->At(held + 2000, [&] {
        EXPECT_EQ(Count("beep"), beeps + 1);
        EXPECT_EQ(game->clock.ClockBase, held);
    });
    // Play goes on normally: the clock runs from the press.
    script->At(held + 2500, [&] {
        EXPECT_EQ(game->Label4.Caption(), "00:02");
        ExitAt(app.Now());
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
    EXPECT_EQ(Count("beep"), 5 + 1 + 1);
    EXPECT_FALSE(game->LoopRunning());
}

TEST_F(Loop, EndGameWhilePausedLeavesPausedSetUntilTheNextGame) {
    headless.At(start + 1000, backend::KeyDown{kKeyEscape, 0, false});
    // The pause menu's "End Game": it hides itself and hands the play form X.
    script->At(start + 2000, [&] {
        screens.pauseMenu.Hide();
        int key = kKeyX;
        game->Form_KeyDown(key, 0);
    });
    Play();
    EXPECT_TRUE(Records().flags.Paused);
    EXPECT_FALSE(Records().flags.GameActive);
    // The loop ended without showing the pause menu again.
    EXPECT_FALSE(screens.pauseMenu.Visible());
    EXPECT_TRUE(screens.mainMenu.Visible());
    EXPECT_EQ(app.ActiveForm(), &screens.mainMenu);

    script->After(50, [&] { EXPECT_FALSE(Records().flags.Paused); });
    ExitAt(app.Now() + 100);
    Play();
}

TEST_F(Loop, WhilePausedThePauseMenuComesBackToTheFront) {
    headless.At(start + 1000, backend::KeyDown{kKeyEscape, 0, false});
    // A click on the play screen brings it to the front; the paused loop puts the pause menu
    // back at once, so the next key goes to the pause menu and the play form does not beep.
    script->At(start + 2000, [&] { EXPECT_EQ(app.ActiveForm(), game.get()); });
    headless.At(start + 2005, backend::KeyDown{'A', 0, false});
    script->At(start + 3000, [&] { script->Key(kKeyEscape); });
    ExitAt(start + 3100);
    Play();
    EXPECT_EQ(Count("beep"), 3);  // Esc, Esc, X
}

// Our choice for a pass whose own event pumping ends the game: the loop ends at once, without a
// frame step for the game that is over.
TEST_F(Loop, APassWhosePumpingEndsTheGameComposesNoFrame) {
    headless.At(start + 1000, backend::KeyDown{kKeyEscape, 0, false});
    gdi::OwnedSurface pauseFrame;
    std::string clockText;
    script->At(start + 2000, [&] {
        pauseFrame = game->backbuf.Image();
        clockText = game->Label4.Caption();
        // Resume and leave in the same pumping: the pass that follows is not paused.
        int key = kKeyEscape;
        game->Form_KeyDown(key, 0);
        key = kKeyX;
        game->Form_KeyDown(key, 0);
    });
    Play();
    EXPECT_FALSE(game->LoopRunning());
    EXPECT_TRUE(game->backbuf.Image() == pauseFrame);
    EXPECT_EQ(game->Label4.Caption(), clockText);
}

// The same choice when the game is left in the loop's first pumping (X already waiting as the
// loop starts): the opening composes the first frame, and no pass follows.
TEST_F(Loop, AGameLeftBeforeTheFirstPassShowsNoFrame) {
    const gdi::OwnedSurface fieldBefore = game->field.Image();
    headless.At(app.Now(), backend::KeyDown{kKeyX, 0, false});
    Play();
    EXPECT_FALSE(Records().flags.GameActive);
    EXPECT_EQ(game->Label4.Caption(), "00:00");
    EXPECT_EQ(game->pacing.FrameStart, 0u);  // no frame wait ran
    EXPECT_TRUE(game->field.Image() == fieldBefore);
}

// The clock wraps from 2^32 - 1 to 0; a game started 3 s before the wrap plays as any other.
class LoopAcrossTheWrap : public Loop {
protected:
    LoopAcrossTheWrap() {
        script.reset();
        game->Hide();
        // Move the virtual clock to 3 s before the wrap, in two hops of less than 2^31 ms.
        app.WaitUntil(0x80000000u);
        app.WaitUntil(0xFFFFFFFFu - 2999u);
        start = app.Now();
        game->Show();
        script = std::make_unique<GameScript>(headless, app, *game);
    }
};

TEST_F(LoopAcrossTheWrap, FramesClockAndRevealRunAcross) {
    ASSERT_EQ(start, 0xFFFFF448u);
    const auto revealTime = static_cast<std::uint32_t>(Records().levelParams.RevealTime.ToNumber());
    const std::uint32_t period = static_cast<std::uint32_t>(FrameDelay()) + 1;
    // The first frame does not wait for the stale start mark of 0.
    script->At(start + period + 1, [&] { EXPECT_EQ(game->pacing.FrameStart, start + period); });
    // Frames keep their pace across the wrap.
    script->At(start + 2990, [&] {
        const std::uint32_t before = game->pacing.FrameStart;
        script->At(before + period + 1,
                   [&, before] { EXPECT_EQ(game->pacing.FrameStart, before + period); });
        script->At(before + 2 * period + 1,
                   [&, before] { EXPECT_EQ(game->pacing.FrameStart, before + 2 * period); });
    });
    script->At(start + revealTime - 40, [&] { EXPECT_GT(game->board.Reveal(1, 0), 0); });
    script->At(start + revealTime + 40, [&] { EXPECT_LE(game->board.Reveal(1, 0), 0); });
    script->At(start + 12500, [&] {
        EXPECT_EQ(game->Label4.Caption(), "00:12");
        ExitAt(app.Now());
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
}

}  // namespace
}  // namespace zv
