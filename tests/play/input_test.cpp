/*
 * Tests how the play form turns pointer moves into an aim, mouse releases into throws and key
 * presses into actions, by calling its handlers directly on a GameFixture built on an 800 x 600
 * headless screen. Input opens a game on a 10-cell board, and Throw builds on it with a board of
 * covered balls and target values no throw would write, so any change shows. Effects are read from
 * the game's state, its move caption and the sounds the headless backend recorded. Two tests pin
 * arithmetic edges: the move counter overflowing past 32767, and the pause clock across the 32-bit
 * wrap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/backend/key_codes.h"
#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

using backend::kKeyA;
using backend::kKeyEnter;
using backend::kKeyF1;
using backend::kKeyP;
using backend::kKeySpace;
using backend::kKeyX;
using testing_support::GameFixture;

// The game's own approximation of pi, a little above the true value; the stretch test must use it
// to match the aim exactly.
constexpr double kGamePi = 3.14159267;

// The play form on an 800 x 600 screen (field inner 636 x 506, board size 10), with a game open
// and the board left to each test.
class Input : public GameFixture {
protected:
    Input() : GameFixture(800, 600) {
        // Board size and chimney capacity are set before Form_Activate runs.
        Records().levelParams.BoardSize = 10;
        Records().levelParams.ChimneyCapacity = 10;
        game->Form_Activate();
        // Set after activation, so the aim tests start with a running game;
        // AimIsKeptWhilePausedOrWithoutAGame shows the aim is not updated without one.
        Records().flags.GameActive = true;
    }
    const BoardGeometry& G() const { return game->geometry; }
};

// ---- the aim ----

// The aim for a pointer offset u (already stretched) from the board's centre line:
// a quarter of the board's height times the cosine of the angle to the vertical.
double ExpectedAimX(double boardH, double u) {
    // Equals boardH / 4 * cos(atan(boardH / u)), with the sign of u; for example u = boardH gives
    // boardH / 4 / sqrt(2), about 0.177 * boardH.
    return boardH / 4 * u / std::sqrt(u * u + boardH * boardH);
}

TEST_F(Input, PointerOnTheCentreLineAimsStraightUp) {
    // Kept as float, the type the handler takes, so the offset from the centre is exactly zero.
    const float centre = static_cast<float>(G().BoardX + G().BoardW / 2.0);
    for (const float y : {0.0f, 100.0f, 379.5f, 500.0f}) {
        SCOPED_TRACE(y);
        // With u zero the aim is vertical whatever the height, so AimX stays at 0.
        game->field_MouseMove(1, 0, centre, y);
        EXPECT_NEAR(game->player.AimX, 0, 1e-4);
    }
}

TEST_F(Input, AimFollowsThePointerWithTheStretchOfItsHeight) {
    const double boardH = G().BoardH;
    const double centre = G().BoardX + G().BoardW / 2.0;
    // k is 1.7 on the board's bottom edge, 0.9 at the field's top, 1.5 a third of the board's
    // height below the bottom edge.
    const struct {
        const char* name;
        double v;  // height above the board's bottom edge
        // The stretch that multiplies the pointer's horizontal offset at this height.
        double k;
        // The AimY expected for this height.
        double aimY;
    } cases[] = {
        {"bottom edge", 0, 1.7, boardH / 8},
        {"top edge", boardH, 0.9, boardH / 8 + boardH / 12},
        {"middle", boardH / 2, 1.3, boardH / 24 + boardH / 8},
        {"below the board", -boardH / 3, 1.5, boardH / 8},
    };
    for (const auto& c : cases) {
        // Offsets on both sides show that AimX takes the sign of the offset.
        for (const double offset : {120.0, -40.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", offset " << offset);
            const auto x = static_cast<float>(centre + offset);
            const auto y = static_cast<float>(boardH - c.v);
            game->field_MouseMove(0, 0, x, y);
            // Built from the float x the handler received, so float rounding does not count
            // against the tolerance.
            const double u = (double{x} - centre) * c.k;
            EXPECT_NEAR(game->player.AimX, ExpectedAimX(boardH, u), 1e-5);
            EXPECT_NEAR(game->player.AimY, c.aimY, 1e-4);
        }
    }
}

TEST_F(Input, TheStretchUsesTheGamesOwnPi) {
    // With the pointer a third of the board's height below the bottom edge, k is
    // cos(3.14159267 / 3) * 0.4 + 1.3: a hair under 1.5.
    const double boardH = G().BoardH;
    const double centre = G().BoardX + G().BoardW / 2.0;
    const auto x = static_cast<float>(centre + 200);
    const auto y = static_cast<float>(boardH + boardH / 3);
    game->field_MouseMove(0, 0, x, y);
    const double v = boardH - double{y};
    // Here v is -boardH / 3, so cos(-kGamePi / 3) is a hair under 0.5 and k a hair under 1.5.
    const double k = std::cos(kGamePi * v / boardH) * 0.4 + 1.3;
    const double u = (double{x} - centre) * k;
    // Computed as cos(atan(boardH / u)), so EXPECT_DOUBLE_EQ can hold exactly; using std's pi or
    // the closed form would shift the last bits.
    const double a = std::atan(boardH / u);
    EXPECT_DOUBLE_EQ(game->player.AimX, std::cos(a) * (boardH / 4));
}

TEST_F(Input, ReachStaysUnderAQuarterOfTheBoardHeight) {
    // An offset of a million pixels drives the cosine towards 1, yet AimX must stay strictly
    // inside a quarter of the board height on both sides.
    game->field_MouseMove(0, 0, 1e6f, 10);
    EXPECT_GT(game->player.AimX, 0);
    EXPECT_LT(game->player.AimX, G().BoardH / 4);
    game->field_MouseMove(0, 0, -1e6f, 10);
    EXPECT_LT(game->player.AimX, 0);
    EXPECT_GT(game->player.AimX, -G().BoardH / 4);
}

TEST_F(Input, AimIsKeptWhilePausedOrWithoutAGame) {
    const struct {
        const char* name;
        bool active;
        bool paused;
    } cases[] = {
        {"paused", true, true}, {"no game", false, false}, {"no game, paused", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records().flags.GameActive = c.active;
        Records().flags.Paused = c.paused;
        // Values no mouse move at (10, 10) would give, so any write shows.
        game->player.AimX = 7;
        game->player.AimY = 40;
        game->field_MouseMove(0, 0, 10, 10);
        EXPECT_EQ(game->player.AimX, 7);
        EXPECT_EQ(game->player.AimY, 40);
    }
}

// ---- the throw ----

constexpr std::int32_t kBallOf0 = -128;

// A board of covered balls, a ball in hand, and target values that show any change.
class Throw : public Input {
protected:
    Throw() {
        const int n = Records().levelParams.BoardSize;
        // Rows 0 to n - 2 are filled, and odd rows hold one cell fewer: with n = 10, even rows
        // have columns 0 to 9 and odd rows 0 to 8.
        for (int r = 0; r <= n - 2; ++r) {
            for (int c = 0; c <= n - 1 - r % 2; ++c) {
                // Codes cycle through kBallOf0, kBallOf0 - 1 and kBallOf0 - 2, so neighbouring
                // cells differ.
                game->board.Board(c, r) = kBallOf0 - (c + r) % 3;
                // Reveal 0 marks the cell covered, the only state a throw may target.
                game->board.Reveal(c, r) = 0;
            }
        }
        game->player.BallReady = true;
        game->thrown = ThrowState{};
        // Column and row 77 and coordinate -1 lie off the board, so ExpectNoThrow can tell an
        // untouched target.
        game->thrown.TargetCol = 77;
        game->thrown.TargetRow = 77;
        game->thrown.TargetX = -1;
        game->thrown.TargetY = -1;
        // Drops sounds from setup, so each test sees only the sounds its own release caused.
        headless.ClearSounds();
    }

    // The centre of cell (c, r) in field pixels.
    float CellX(int c, int r) const { return static_cast<float>(G().CellCentre(c, r).x); }
    // Uses column 0 on the premise that every cell of a row shares its centre's height.
    float CellY(int r) const { return static_cast<float>(G().CellCentre(0, r).y); }

    void ExpectNoThrow() {
        EXPECT_FALSE(game->thrown.BallFlying);
        EXPECT_EQ(game->thrown.TargetCol, 77);
        EXPECT_EQ(game->thrown.TargetRow, 77);
        EXPECT_EQ(game->thrown.TargetX, -1);
        EXPECT_EQ(Records().counters.Moves, 0);
        // The untouched caption is "0"; after a throw it becomes " 1", with a leading space.
        EXPECT_EQ(game->Label6.Caption(), "0");
        EXPECT_TRUE(headless.Sounds().empty());
    }
};

TEST_F(Throw, ReleaseOverACoveredBallThrows) {
    // An offset from the centre that stays inside cell (3, 2), so the target can be told from the
    // centre.
    const float x = CellX(3, 2) + 5.5f;
    const float y = CellY(2) - 7.25f;
    game->field_MouseUp(1, 0, x, y);
    EXPECT_TRUE(game->thrown.BallFlying);
    EXPECT_EQ(game->thrown.TargetCol, 3);
    EXPECT_EQ(game->thrown.TargetRow, 2);
    // The ball flies to the release point, not to the cell's centre.
    EXPECT_EQ(game->thrown.TargetX, x);
    EXPECT_EQ(game->thrown.TargetY, y);
    EXPECT_EQ(Records().counters.Moves, 1);
    EXPECT_EQ(game->Label6.Caption(), " 1");
    // A throw records exactly one sound, "switch".
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"switch"});
}

TEST_F(Throw, CellsAreFoundFromTheirEdges) {
    // Just inside the top-left corner of a cell, and just inside the bottom-right one.
    const struct {
        int c;
        int r;
    } cells[] = {{0, 0}, {9, 0}, {0, 1}, {8, 1}, {4, 5}, {5, 8}, {9, 8}, {8, 7}};
    const double tiny = 0.01;
    for (const auto& cell : cells) {
        // 0.01 and 0.99 of a cell, just inside its top-left and bottom-right corners.
        for (const double corner : {tiny, 1 - tiny}) {
            SCOPED_TRACE(testing::Message() << cell.c << ", " << cell.r << " at " << corner);
            // Cleared each pass, since a ball in flight blocks the next throw.
            game->thrown.BallFlying = false;
            const double left = G().CellLeft(cell.c, cell.r);
            const auto x = static_cast<float>(left + corner * G().CellW);
            // Row r spans r * CellH to (r + 1) * CellH from the field's top, with no vertical
            // offset.
            const auto y = static_cast<float>((cell.r + corner) * G().CellH);
            game->field_MouseUp(1, 0, x, y);
            EXPECT_TRUE(game->thrown.BallFlying);
            EXPECT_EQ(game->thrown.TargetCol, cell.c);
            EXPECT_EQ(game->thrown.TargetRow, cell.r);
        }
    }
}

TEST_F(Throw, AnyButtonThrows) {
    // Three different button values, each of which throws.
    for (const int button : {1, 2, 4}) {
        SCOPED_TRACE(button);
        game->thrown.BallFlying = false;
        game->field_MouseUp(button, 0, CellX(1, 1), CellY(1));
        EXPECT_TRUE(game->thrown.BallFlying);
    }
    // Each of the three throws counts a move.
    EXPECT_EQ(Records().counters.Moves, 3);
    EXPECT_EQ(game->Label6.Caption(), " 3");
}

TEST_F(Throw, ReleasesOffTheBoardAreIgnored) {
    const double cellW = G().CellW;
    const double right = G().BoardX + G().BoardW;
    const struct {
        const char* name;
        double x;
        double y;
    } cases[] = {
        {"half-cell strip left of an odd row", G().BoardX + cellW / 4, CellY(1)},
        {"half-cell strip right of an odd row", right - cellW / 4, CellY(3)},
        {"left of the board", G().BoardX - 0.5, CellY(0)},
        {"right of the board", right + 0.5, CellY(2)},
        {"above the field", CellX(2, 0), -0.5},
        {"below the last row", CellX(2, 8), G().BoardH + 0.5},
        {"on the floor", CellX(2, 8), 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game->field_MouseUp(1, 0, static_cast<float>(c.x), static_cast<float>(c.y));
        ExpectNoThrow();
    }
}

TEST_F(Throw, ReleasesOverBallsThatCannotBeHitAreIgnored) {
    const struct {
        const char* name;
        std::int32_t code;
        double reveal;
    } cases[] = {
        {"uncovered ball", kBallOf0, 1},  {"empty cell", 0, 0},
        {"exploding ball", 600, 0},       {"exploding, colour bits 0", 64, 0},
        {"uncovered empty cell", 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cell (4, 3) is overwritten on each pass, so cases do not carry over.
        game->board.Board(4, 3) = c.code;
        game->board.Reveal(4, 3) = c.reveal;
        game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
        ExpectNoThrow();
    }
}

TEST_F(Throw, NothingIsThrownWhileTheTopLeftCellIsUncovered) {
    // A partly uncovered top-left cell blocks every throw, not only throws at that cell.
    game->board.Reveal(0, 0) = 0.5;
    for (const auto& [c, r] : {std::pair{4, 3}, std::pair{0, 0}, std::pair{8, 7}}) {
        game->field_MouseUp(1, 0, CellX(c, r), CellY(r));
        ExpectNoThrow();
    }
    // Covering it again lets the same release throw.
    game->board.Reveal(0, 0) = 0;
    game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
    EXPECT_TRUE(game->thrown.BallFlying);
}

TEST_F(Throw, NoThrowWhilePausedInFlightOrWithoutABall) {
    const struct {
        const char* name;
        bool paused;
        bool flying;
        bool ready;
    } cases[] = {
        {"paused", true, false, true},
        {"ball in flight", false, true, true},
        {"no ball yet", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records().flags.Paused = c.paused;
        game->thrown.BallFlying = c.flying;
        game->player.BallReady = c.ready;
        game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
        EXPECT_EQ(game->thrown.TargetCol, 77);
        EXPECT_EQ(Records().counters.Moves, 0);
        EXPECT_TRUE(headless.Sounds().empty());
    }
}

// Bouncing and Dropping from an earlier ball are not checked; only BallFlying holds a throw back.
TEST_F(Throw, APreviousBallStillBouncingOrDroppingDoesNotHoldTheThrow) {
    game->thrown.Bouncing = true;
    game->thrown.Dropping = true;
    game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
    EXPECT_TRUE(game->thrown.BallFlying);
}

TEST_F(Throw, AThrowDoesNotLookAtGameActive) {
    // After a game has been left the play form is hidden; the flag itself holds nothing back.
    Records().flags.GameActive = false;
    game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
    EXPECT_TRUE(game->thrown.BallFlying);
}

TEST_F(Throw, MovesOverflowPast32767) {
    // The caption still shows 32767; one more move overflows the counter and the handler throws
    // vb::RuntimeError with code 6.
    Records().counters.Moves = 32766;
    game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
    EXPECT_EQ(game->Label6.Caption(), " 32767");
    // Cleared so the second release passes the in-flight check and reaches the increment.
    game->thrown.BallFlying = false;
    try {
        game->field_MouseUp(1, 0, CellX(4, 3), CellY(3));
        ADD_FAILURE() << "no overflow";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Code(), 6);
    }
}

// ---- the keys that need no running game ----

TEST_F(Input, KeysWithoutAnActionOnlyBeep) {
    Records().flags.Paused = false;
    for (int key : {kKeyP, kKeyA, kKeyEnter, kKeySpace, kKeyF1}) {
        SCOPED_TRACE(key);
        headless.ClearSounds();
        // Passed by reference; the check below shows the handler leaves the key code unchanged.
        int code = key;
        game->Form_KeyDown(code, 0);
        EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"beep"});
        // Unhandled keys change neither the game's state nor its pause.
        EXPECT_TRUE(Records().flags.GameActive);
        EXPECT_FALSE(Records().flags.Paused);
        EXPECT_EQ(code, key);
    }
}

TEST_F(Input, XLeavesForTheMainMenuWithOrWithoutShift) {
    for (const int shift : {0, 1}) {
        SCOPED_TRACE(shift);
        // Shown again each pass, since the previous X press hid the form.
        game->Show();
        Records().flags.GameActive = true;
        headless.ClearSounds();
        int code = kKeyX;
        game->Form_KeyDown(code, shift);
        EXPECT_FALSE(Records().flags.GameActive);
        EXPECT_TRUE(screens.mainMenu.Visible());
        EXPECT_FALSE(game->Visible());
        EXPECT_EQ(app.ActiveForm(), &screens.mainMenu);
        EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"beep"});
    }
}

TEST_F(Input, ResumeMovesTheClockBaseByThePause) {
    Records().flags.Paused = true;
    game->clock.ClockBase = 0xFFFFFF00u;  // the base and the pause on both sides of the wrap
    game->clock.PauseTick = 0xFFFFFFF0u;
    const std::uint32_t now = app.Now();  // 1000
    // Resuming also restarts the reveal and explode timers at the current time.
    game->ResumeGame();
    EXPECT_FALSE(Records().flags.Paused);
    EXPECT_EQ(game->clock.RevealTick, now);
    EXPECT_EQ(game->clock.ExplodeTick, now);
    // The pause lasted now - PauseTick, which wraps to 1000 + 16 = 1016 ms; the base moves by that
    // and wraps to 760, so 1000 - 760 and 0xFFFFFFF0 - 0xFFFFFF00 both give 240 ms of play.
    EXPECT_EQ(game->clock.ClockBase, 0xFFFFFF00u + (now + 0x10u));
    // The play time before the pause is the play time now.
    EXPECT_EQ(ElapsedMs(now, game->clock.ClockBase), ElapsedMs(0xFFFFFFF0u, 0xFFFFFF00u));
}

}  // namespace
}  // namespace zv
