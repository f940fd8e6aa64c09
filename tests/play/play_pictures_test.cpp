// The play screen compared with its reference pictures at chosen moments of whole games: the
// opening reveal, the covered board, an explosion, the won and the lost end. Each game runs
// inside NewGame on the headless backend's virtual clock from a fixed seed, on the quiet copy
// of the program folder, played by a scripted user who looks at the game every 20 ms.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "game_fixture.h"
#include "game_script.h"
#include "golden/golden.h"
#include "platform/backend/key_codes.h"
#include "support/play_state.h"

namespace zv {
namespace {

using backend::kKeyX;
using testing_support::Cell;
using testing_support::GameFixture;
using testing_support::GameScript;

constexpr std::uint32_t kLookEvery = 20;
constexpr std::uint32_t kGiveUpAfter = 180000;
constexpr std::uint32_t kSeed = 20240611;

class PlayPictures : public GameFixture {
protected:
    PlayPictures() : GameFixture(800, 600, golden::QuietProgramFolder()) {}

    void Begin() {
        game->Show();
        script = std::make_unique<GameScript>(headless, app, *game);
        start = app.Now();
        context.random.Seed(kSeed);
    }

    // Runs look every kLookEvery ms until it returns false.
    void Every(const std::function<bool()>& look) {
        script->After(kLookEvery, [this, look] {
            if (ElapsedMs(app.Now(), start) > static_cast<std::int32_t>(kGiveUpAfter)) {
                ADD_FAILURE() << "the game did not end";
                script->Key(kKeyX);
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

    // The screen as the player sees it now.
    const gdi::OwnedSurface& Screen() {
        app.Refresh();
        return headless.LastScreen();
    }

    std::int32_t PlayTime() const { return ElapsedMs(app.Now(), start); }
    bool RevealOver() const {
        return PlayTime() > context.records.levelParams.RevealTime.ToNumber() &&
               game->board.Reveal(0, 0) <= 0;
    }
    // A throw can start, and no ball bounces or drops.
    bool Settled() const {
        return game->player.BallReady && !game->thrown.BallFlying && !game->thrown.Bouncing &&
               !game->thrown.Dropping && RevealOver();
    }
    int BallsLeft() const { return testing_support::BallsLeft(context.records); }
    bool AnyExploding() const {
        return testing_support::AnyExploding(*game, context.records.levelParams.BoardSize);
    }
    std::optional<Cell> Target(bool matching) const {
        return testing_support::FirstCoveredBall(*game, context.records.levelParams.BoardSize,
                                                 matching);
    }
    void ThrowAt(Cell cell) {
        const auto [x, y] = script->CellCentre(cell.c, cell.r);
        script->Release(x, y);
    }
    // The pointer over cell (c, r), as a player aims.
    void AimAt(Cell cell) {
        const auto [x, y] = script->CellCentre(cell.c, cell.r);
        const gdi::Point p = script->ScreenPoint(x, y);
        headless.At(app.Now(), backend::MouseMove{p.x, p.y, 0, 0});
    }

    std::unique_ptr<GameScript> script;
    std::uint32_t start = 0;
};

// Every throw a hit. Two seconds in, the balls still show; 200 ms after the reveal the board
// is covered, the ball in hand and the aim toward a cell; 300 ms after the first hit its group is
// half way through its explosion; the emptied board shows the win picture.
TEST_F(PlayPictures, AWonGameFromTheRevealToTheWinPicture) {
    Begin();
    script->After(2000, [&] {
        EXPECT_GT(game->board.Reveal(0, 0), 0) << "the reveal runs";
        EXPECT_MATCHES_REFERENCE("play_reveal", Screen());
    });
    enum class Stage { Covered, Aiming, Throw, Exploding, Win } stage = Stage::Covered;
    bool won = false;
    Every([&] {
        switch (stage) {
            case Stage::Covered:
                if (!Settled()) return true;
                // A frame is shown one frame after it is drawn, and the reveal's last frame still
                // draws the balls: a few frames on, the screen shows the covered board and aim.
                AimAt({5, 3});
                script->After(200, [&] {
                    EXPECT_FALSE(AnyExploding());
                    EXPECT_MATCHES_REFERENCE("play_covered", Screen());
                    stage = Stage::Throw;
                });
                stage = Stage::Aiming;
                return true;
            case Stage::Aiming:
                return true;
            case Stage::Throw:
                if (AnyExploding()) {
                    script->After(300, [&] {
                        EXPECT_TRUE(AnyExploding()) << "the explosion has ended";
                        EXPECT_MATCHES_REFERENCE("play_explosion", Screen());
                    });
                    stage = Stage::Exploding;
                    return true;
                }
                break;
            case Stage::Exploding:
                if (!AnyExploding()) stage = Stage::Win;
                return true;
            case Stage::Win:
                break;
        }
        if (game->winpict.Visible()) {
            won = true;
            EXPECT_EQ(BallsLeft(), 0);
            EXPECT_MATCHES_REFERENCE("play_won", Screen());
            script->Key(kKeyX);
            return false;
        }
        if (Settled() && BallsLeft() > 0 && !AnyExploding()) {
            const std::optional<Cell> target = Target(true);
            EXPECT_TRUE(target.has_value()) << "no ball of the colour in hand";
            if (target) ThrowAt(*target);
        }
        return true;
    });
    Play();
    EXPECT_TRUE(won);
    EXPECT_EQ(script->Pending(), 0u) << "the game ended before every picture was taken";
}

// Every throw a miss once the ball before it has come to rest, until the chimney is full and
// the game-over picture shows over the uncovered board.
TEST_F(PlayPictures, ALostGameEndsInTheGameOverPicture) {
    Begin();
    bool lost = false;
    Every([&] {
        if (game->losepict.Visible()) {
            lost = true;
            EXPECT_EQ(Records().counters.ChimneyCount, Records().levelParams.ChimneyCapacity);
            EXPECT_MATCHES_REFERENCE("play_lost", Screen());
            script->Key(kKeyX);
            return false;
        }
        if (Settled() && Records().counters.ChimneyCount < Records().levelParams.ChimneyCapacity) {
            if (const std::optional<Cell> target = Target(false)) ThrowAt(*target);
        }
        return true;
    });
    Play();
    EXPECT_TRUE(lost);
}

}  // namespace
}  // namespace zv
