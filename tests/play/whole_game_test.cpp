#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_fixture.h"
#include "game_script.h"
#include "platform/vb/numbers.h"

namespace zv {
namespace {

using testing_support::GameFixture;
using testing_support::GameScript;

constexpr int kX = 88;
constexpr std::uint32_t kLookEvery = 100;
constexpr std::uint32_t kGiveUpAfter = 180000;

struct Cell {
    int c;
    int r;
};

// Whole games on the headless screen, played by a scripted user who looks at the game every
// 100 ms, reads the board and throws at the ball it wants.
class WholeGame : public GameFixture {
protected:
    void Begin() {
        game->Show();
        script = std::make_unique<GameScript>(headless, app, *game);
        start = app.Now();
    }

    // Runs look every 100 ms until it returns false.
    void Every(std::function<bool()> look) {
        script->After(kLookEvery, [this, look] {
            if (ElapsedMs(app.Now(), start) > static_cast<std::int32_t>(kGiveUpAfter)) {
                ADD_FAILURE() << "the game did not end";
                headless.At(app.Now(), backend::KeyDown{kX, 0, false});
                return;
            }
            if (look()) Every(look);
        });
    }

    void Play() {
        try {
            game->NewGame();
        } catch (const forms::EndProgram&) {
            FAIL() << "the script ran out while the game waited for input";
        }
    }

    // Whether a release now would start a throw: a ball in hand and at rest, the opening
    // reveal over.
    bool CanThrow() const {
        return game->player.BallReady && !game->thrown.BallFlying &&
               !context.records.flags.Paused && game->board.Reveal(0, 0) <= 0;
    }
    // A covered ball whose colour matches the ball in hand (or, for a miss, does not).
    std::optional<Cell> Target(bool matching) const {
        const int n = context.records.levelParams.BoardSize;
        std::optional<Cell> corner;
        for (int r = 0; r <= n - 2; ++r) {
            for (int c = 0; c <= n - 1 - r % 2; ++c) {
                const std::int32_t code = game->board.Board(c, r);
                if (code >= 0 || game->board.Reveal(c, r) > 0) continue;
                if ((((-code) & 63) == game->player.BallColor) != matching) continue;
                // A miss on the top-left cell would hold every throw while it shows.
                if (c == 0 && r == 0) {
                    corner = Cell{c, r};
                    continue;
                }
                return Cell{c, r};
            }
        }
        return corner;
    }
    void ThrowAt(Cell cell) {
        const auto [x, y] = script->CellCentre(cell.c, cell.r);
        script->Release(x, y);
    }
    void ClickCentreOf(const forms::PictureBox& box) {
        const gdi::Rect r = box.PixelBounds();
        script->ClickScreen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ExpectCentred(const forms::PictureBox& box) const {
        EXPECT_DOUBLE_EQ(box.Left(), (game->ScaleWidth() - box.Width()) / 2);
        EXPECT_DOUBLE_EQ(box.Top(), (game->ScaleHeight() - box.Height()) / 2);
    }
    long Count(const std::string& sound) const {
        return std::count(headless.Sounds().begin(), headless.Sounds().end(), sound);
    }
    void Screenshot(const char* name) const {
        headless.SaveScreenshot(std::filesystem::path(ZV_TEST_OUTPUT) / name);
    }

    std::unique_ptr<GameScript> script;
    std::uint32_t start = 0;
};

// A won game that crosses the wrap of the clock: started 2 s before it, every throw a hit.
TEST_F(WholeGame, WonGameLeadsToNameEntry) {
    app.WaitUntil(0x80000000u);
    app.WaitUntil(0xFFFFFFFFu - 1999u);
    Records().highScores.HsScore(10) = 100;
    Begin();

    int balls = 0;
    int throws = 0;
    bool winShown = false;
    script->After(1, [&] {
        balls = Records().counters.ColorCount.at(
            static_cast<std::size_t>(Records().ballSet.SetColors.ToNumber()));
    });
    Every([&] {
        if (game->winpict.Visible()) {
            winShown = true;
            ExpectCentred(game->winpict);
            Screenshot("whole_game_won.png");
            ClickCentreOf(game->winpict);
            return false;
        }
        if (CanThrow() && Records().counters.ColorCount.at(static_cast<std::size_t>(
                              Records().ballSet.SetColors.ToNumber())) > 0) {
            const std::optional<Cell> target = Target(true);
            EXPECT_TRUE(target.has_value()) << "no ball of the colour in hand";
            if (target) {
                ThrowAt(*target);
                ++throws;
            }
        }
        return true;
    });
    Play();

    ASSERT_TRUE(winShown);
    ASSERT_GT(balls, 0);
    const auto& counters = Records().counters;
    const int points = Records().levelParams.PointsPerBall;
    EXPECT_EQ(counters.Matches, balls);
    EXPECT_EQ(counters.Score, balls * points);
    EXPECT_EQ(counters.Moves, throws);
    EXPECT_EQ(counters.ChimneyCount, 0);
    EXPECT_EQ(game->Label2.Caption(), vb::Str(balls * points));
    EXPECT_EQ(game->Label9.Caption(), vb::Str(balls));
    EXPECT_EQ(game->Label6.Caption(), vb::Str(throws));
    EXPECT_NE(game->Label4.Caption(), "00:00");

    EXPECT_EQ(Count("switch"), throws);
    EXPECT_EQ(Count("explosion02"), balls);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_EQ(Count("smash01"), 0);
    EXPECT_EQ(Count("lose"), 0);
    EXPECT_EQ(Count("beep"), 0);

    // The score beats the table's last entry: table and name entry, the play form hidden.
    EXPECT_TRUE(Records().flags.NamePending);
    EXPECT_TRUE(Records().flags.GameActive);
    EXPECT_FALSE(game->winpict.Visible());
    EXPECT_FALSE(game->Visible());
    EXPECT_TRUE(screens.table.Visible());
    EXPECT_TRUE(screens.nameEntry.Visible());
    EXPECT_EQ(app.ActiveForm(), &screens.nameEntry);
    EXPECT_FALSE(game->LoopRunning());
}

// A lost game: every throw a miss until the chimney is full; the game-over picture's click
// starts the next game, and X leaves it.
TEST_F(WholeGame, LostGameStartsAgainFromTheGameOverPicture) {
    Begin();
    const int capacity = Records().levelParams.ChimneyCapacity;
    const int penalty = Records().levelParams.MissPenalty;
    int throws = 0;
    bool screenshotTaken = false;
    bool loseShown = false;
    Every([&] {
        if (game->losepict.Visible()) {
            loseShown = true;
            const auto& counters = Records().counters;
            EXPECT_EQ(counters.ChimneyCount, capacity);
            EXPECT_EQ(counters.Score, -penalty * capacity);
            EXPECT_EQ(counters.Matches, 0);
            EXPECT_EQ(counters.Moves, capacity);
            EXPECT_EQ(game->Label2.Caption(), vb::Str(-penalty * capacity));
            EXPECT_EQ(game->Label9.Caption(), " 0");
            EXPECT_EQ(game->Label6.Caption(), vb::Str(capacity));
            EXPECT_EQ(Count("smash01"), capacity);
            EXPECT_EQ(Count("switch"), capacity);
            EXPECT_EQ(Count("lose"), 1);
            EXPECT_EQ(Count("explosion02"), 0);
            EXPECT_EQ(Count("win"), 0);
            ExpectCentred(game->losepict);
            Screenshot("whole_game_lost.png");
            const std::uint32_t clickTime = app.Now();
            ClickCentreOf(game->losepict);
            script->At(clickTime, [&, clickTime] {
                EXPECT_FALSE(game->losepict.Visible());
                EXPECT_TRUE(game->LoopRunning());
                EXPECT_EQ(game->clock.ClockBase, clickTime);
                EXPECT_EQ(Records().counters.Score, 0);
                EXPECT_EQ(Records().counters.ChimneyCount, 0);
                EXPECT_EQ(game->Label2.Caption(), "0");
                EXPECT_EQ(game->Label6.Caption(), "0");
                EXPECT_EQ(game->Label4.Caption(), "00:00");
                EXPECT_FALSE(screens.table.Visible());
                headless.At(app.Now() + 500, backend::KeyDown{kX, 0, false});
            });
            return false;
        }
        const bool settled = CanThrow() && !game->thrown.Bouncing && !game->thrown.Dropping;
        if (!screenshotTaken && throws == 5 && settled) {
            // The covered board, five balls in the chimney, the aim toward the right.
            const auto [x, y] = script->CellCentre(7, 1);
            const gdi::Point p = script->ScreenPoint(x, y);
            headless.At(app.Now(), backend::MouseMove{p.x, p.y, 0, 0});
            script->After(40, [&] { Screenshot("whole_game_in_play.png"); });
            screenshotTaken = true;
            return true;
        }
        if (settled && Records().counters.ChimneyCount < capacity) {
            if (const std::optional<Cell> target = Target(false)) {
                ThrowAt(*target);
                ++throws;
            }
        }
        return true;
    });
    Play();

    EXPECT_TRUE(loseShown);
    EXPECT_TRUE(screenshotTaken);
    EXPECT_EQ(throws, capacity);
    EXPECT_FALSE(Records().flags.GameActive);
    EXPECT_FALSE(Records().flags.NamePending);
    EXPECT_TRUE(screens.mainMenu.Visible());
    EXPECT_FALSE(game->Visible());
    EXPECT_FALSE(game->LoopRunning());
}

}  // namespace
}  // namespace zv
