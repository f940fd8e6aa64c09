/*
 * Tests what a click on an end-of-game picture does while the play loop runs. A click on the lose
 * picture always starts a new game in the same loop. A click on the win picture sends a score
 * strictly above the high-score table's last entry to name entry, and starts a new game otherwise.
 * Each test schedules actions on the virtual clock through GameScript and then calls Play, which
 * runs NewGame. The run ends when a scheduled X key leaves the loop or when the hand-over to name
 * entry returns it. Pending() of 0 confirms that every scheduled action ran.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "game_fixture.h"
#include "game_script.h"
#include "platform/backend/key_codes.h"

namespace zv {
namespace {

using testing_support::GameFixture;
using testing_support::GameScript;

using backend::kKeyN;
using backend::kKeyX;

class EndPictures : public GameFixture {
protected:
    // The form is shown before the script is built, and start keeps the virtual time so that every
    // test schedules its actions relative to it.
    EndPictures() {
        game->Show();
        script = std::make_unique<GameScript>(headless, app, *game);
        start = app.Now();
    }

    // Shows an end picture centred on the form, as the end states do, and clicks it now.
    void ShowAndClick(forms::PictureBox& box) {
        // Centres the box in the form's scale units, for example a width of 100 on a ScaleWidth of
        // 800 gives a left of 350.
        box.Move((game->ScaleWidth() - box.Width()) / 2, (game->ScaleHeight() - box.Height()) / 2,
                 box.Width(), box.Height());
        box.SetVisible(true);
        const gdi::Rect r = box.PixelBounds();
        // The click goes to the middle of the picture's pixel bounds, so it always lands inside
        // the picture whatever its size.
        script->ClickScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void Play() {
        try {
            // NewGame only returns when the loop ends; a script that has run out throws
            // EndProgram, which is turned into a test failure here.
            game->NewGame();
        } catch (const forms::EndProgram&) {
            FAIL() << "the script ran out while the game waited for input";
        }
    }

    // After a click that started a new game in the running loop.
    void ExpectNewGameInTheSameLoop(std::uint32_t clickTime) {
        EXPECT_TRUE(game->LoopRunning());
        // A ClockBase equal to the click time shows that the new game's play clock started at the
        // click itself.
        EXPECT_EQ(game->clock.ClockBase, clickTime);
        EXPECT_EQ(Records().counters.Score, 0);
        EXPECT_EQ(game->Label2.Caption(), "0");
        EXPECT_FALSE(Records().flags.NamePending);
        EXPECT_FALSE(screens.table.Visible());
        EXPECT_FALSE(screens.nameEntry.Visible());
        EXPECT_TRUE(game->Visible());
    }

    std::unique_ptr<GameScript> script;
    std::uint32_t start = 0;
};

TEST_F(EndPictures, ALostGameClickStartsANewGameWhateverTheScore) {
    const std::uint32_t clickAt = start + 300;
    script->At(clickAt, [&] {
        // A score far above the table's last entry would qualify on the win picture, so this shows
        // that the lose picture ignores the score.
        Records().counters.Score = 30000;
        Records().highScores.HsScore(10) = 100;
        ShowAndClick(game->losepict);
        // Scheduled from inside the first action, this check runs only after the click has been
        // handled.
        script->At(clickAt, [&] {
            EXPECT_FALSE(game->losepict.Visible());
            ExpectNewGameInTheSameLoop(clickAt);
            // The X key 100 ms later leaves the loop, so Play returns.
            headless.At(app.Now() + 100, backend::KeyDown{kKeyX, 0, false});
        });
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
}

// One win-picture case: the score at the click, the table's last entry, and whether the click is
// expected to lead to name entry.
struct WinCase {
    const char* name;
    int score;
    int tableScore;  // HsScore(10)
    bool qualifies;
    // Lets gtest print the case by its name in failure messages.
    friend void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }
};

class WinPicture : public EndPictures, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinPicture, OnlyAScoreAboveTheTablesLastLeadsToNameEntry) {
    const WinCase& c = GetParam();
    const std::uint32_t clickAt = start + 300;
    script->At(clickAt, [&] {
        // The cast is needed because Score is 16-bit.
        Records().counters.Score = static_cast<std::int16_t>(c.score);
        Records().highScores.HsScore(10) = c.tableScore;
        ShowAndClick(game->winpict);
        // A qualifying click ends the loop by itself, so no follow-up check or X key is scheduled.
        if (c.qualifies) return;
        script->At(clickAt, [&] {
            EXPECT_FALSE(game->winpict.Visible());
            ExpectNewGameInTheSameLoop(clickAt);
            headless.At(app.Now() + 100, backend::KeyDown{kKeyX, 0, false});
        });
    });
    Play();
    EXPECT_FALSE(game->winpict.Visible());
    if (c.qualifies) {
        // The loop has ended and NewGame returned right after the click's pumping.
        EXPECT_LE(ElapsedMs(app.Now(), clickAt), Records().settings.FrameDelay + 1);
        EXPECT_TRUE(Records().flags.NamePending);
        EXPECT_TRUE(Records().flags.GameActive);
        EXPECT_TRUE(screens.table.Visible());
        EXPECT_TRUE(screens.nameEntry.Visible());
        EXPECT_EQ(app.ActiveForm(), &screens.nameEntry);
        EXPECT_FALSE(game->Visible());
        // The score is kept for the table rather than reset by a new game.
        EXPECT_EQ(Records().counters.Score, c.score);
    } else {
        EXPECT_FALSE(Records().flags.GameActive);  // left with X
    }
    EXPECT_FALSE(game->LoopRunning());
    EXPECT_EQ(script->Pending(), 0u);
}

// Equal does not qualify, so the comparison is strict. Negative scores compare as numbers, and a 0
// entry on an empty table still needs a score of at least 1.
INSTANTIATE_TEST_SUITE_P(Scores, WinPicture,
                         ::testing::Values(WinCase{"Equal", 100, 100, false},
                                           WinCase{"OneAbove", 101, 100, true},
                                           WinCase{"Below", 99, 100, false},
                                           WinCase{"NegativeAboveNegative", -4, -5, true},
                                           WinCase{"AboveAnEmptyTable", 1, 0, true},
                                           WinCase{"ZeroOnAnEmptyTable", 0, 0, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(EndPictures, TheWinPictureTestsTheScoreOfTheGameAtItsClick) {
    // The win picture stays shown across a new game started with N; its click then reads the
    // new game's score.
    const std::uint32_t t = start + 300;
    script->At(t, [&] {
        Records().counters.Score = 500;
        Records().highScores.HsScore(10) = 100;
        // The picture is made visible without a click, and then N starts a new game while it stays
        // shown. The later click therefore reads the new game's score of 0, which is not above
        // 100, and a new game starts instead of name entry.
        game->winpict.SetVisible(true);
        script->Key(kKeyN);
        script->At(t, [&] {
            EXPECT_TRUE(game->winpict.Visible());
            ShowAndClick(game->winpict);
            script->At(t, [&] {
                ExpectNewGameInTheSameLoop(t);
                headless.At(app.Now() + 100, backend::KeyDown{kKeyX, 0, false});
            });
        });
    });
    Play();
    EXPECT_FALSE(screens.table.Visible());
    EXPECT_EQ(script->Pending(), 0u);
}

TEST_F(EndPictures, AfterTheHandOverTheNextGameRunsItsOwnLoop) {
    script->At(start + 300, [&] {
        Records().counters.Score = 5000;
        Records().highScores.HsScore(10) = 100;
        ShowAndClick(game->winpict);
    });
    // The win click with 5000 above 100 hands over to name entry and ends this first loop.
    Play();
    ASSERT_TRUE(Records().flags.NamePending);
    // The table's "Play Again": the play form is shown and NewGame runs a loop of its own.
    screens.table.Hide();
    game->Show();
    // After is relative to the current virtual time, so the check runs 50 ms into the second loop.
    script->After(50, [&] {
        EXPECT_TRUE(game->LoopRunning());
        EXPECT_FALSE(Records().flags.NamePending);
        EXPECT_FALSE(game->winpict.Visible());
        headless.At(app.Now(), backend::KeyDown{kKeyX, 0, false});
    });
    Play();
    EXPECT_EQ(script->Pending(), 0u);
}

}  // namespace
}  // namespace zv
