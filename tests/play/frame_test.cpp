// One frame of play: the countdowns, the animation, the play clock, the flight and its
// resolution, the bounce, the drop into the chimney and the two end states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/vb/numbers.h"

namespace zv {
namespace {

using testing_support::FrameFixture;

// Adds helpers to read and set the chimney's stack and the board ball's size to the frame fixture.
class FrameTest : public FrameFixture {
protected:
    // The chimney's stack, bottom first.
    std::vector<int> Stack() {
        // The max guards reserve against a negative ChimneyCount.
        std::vector<int> balls;
        balls.reserve(static_cast<std::size_t>(std::max(0, Records().counters.ChimneyCount)));
        for (int i = 0; i < Records().counters.ChimneyCount; ++i) {
            balls.push_back(game->board.ChimneyBalls(i));
        }
        return balls;
    }
    // Sets the count first and then the slots from the bottom up; slots above the new count keep
    // their old values.
    void SetStack(const std::vector<int>& balls) {
        Records().counters.ChimneyCount = static_cast<std::int32_t>(balls.size());
        for (std::size_t i = 0; i < balls.size(); ++i) {
            game->board.ChimneyBalls(static_cast<int>(i)) = balls[i];
        }
    }
    // The height of a ball on the board, which is also the distance a bouncing ball moves per
    // frame.
    double BoardBall() { return game->geometry.CellH * game->geometry.BallScale; }
};

// Start sets RevealTick to now, so two frames 40 ms and 25 ms apart take 65 ms in all from every
// cell's reveal time.
TEST_F(FrameTest, RevealCountsDownTheTimeSinceThePreviousFrame) {
    Start(6);
    game->board.Reveal(5, 1) = 100;  // outside the board: odd rows end at column 4
    Advance(40);
    game->FrameStep();
    Advance(25);
    game->FrameStep();
    // A board of size 6 has rows 0 to 4; even rows hold 6 cells and odd rows hold 5.
    for (int row = 0; row <= 4; ++row) {
        for (int column = 0; column <= 5 - row % 2; ++column) {
            ASSERT_EQ(game->board.Reveal(column, row), RevealTime() - 65)
                << "cell " << column << "," << row;
        }
    }
    // Cells outside the board are never counted down.
    EXPECT_EQ(game->board.Reveal(5, 1), 100);
}

TEST_F(FrameTest, APausedFrameStopsTheRevealCountdownButNotTheExplosions) {
    Start(6);
    // Sets up a game that has just paused, as the pause itself would.
    game->board.Board(0, 0) = kExplodeTime;
    Records().flags.Paused = true;
    game->clock.PauseTick = app.Now();
    Advance(100);
    game->FrameStep();
    // The reveal time stays put during the pause while the explosion loses the full 100 ms.
    EXPECT_EQ(game->board.Reveal(1, 0), RevealTime());
    EXPECT_EQ(game->board.Board(0, 0), kExplodeTime - 100);

    Advance(5000);  // the pause lasts
    // The 5100 ms spent paused must not count: 30 ms after the resume the reveal has lost only 30
    // ms, and the explosion has lost 130 ms, namely the paused 100 ms plus these 30 ms.
    game->ResumeGame();
    Advance(30);
    game->FrameStep();
    EXPECT_EQ(game->board.Reveal(1, 0), RevealTime() - 30);
    EXPECT_EQ(game->board.Board(0, 0), kExplodeTime - 130);
}

TEST_F(FrameTest, AnExplosionCountsDownToAnEmptyCell) {
    Start(6);
    EndOpening();
    game->board.Board(2, 2) = kExplodeTime;
    game->clock.ExplodeTick = app.Now();
    // 600 loses 250 twice to reach 350 and then 100; the third step would give -150 and is clamped
    // to 0, an empty cell.
    for (const int expected : {350, 100, 0}) {
        Advance(250);
        game->FrameStep();
        EXPECT_EQ(game->board.Board(2, 2), expected);
        // ExplodeTick moves to now in every frame that still has an exploding cell.
        EXPECT_EQ(game->clock.ExplodeTick, app.Now());
    }
    // With nothing exploding the time base keeps the last explosion update.
    const std::uint32_t lastUpdate = app.Now();
    Advance(250);
    game->FrameStep();
    EXPECT_EQ(game->board.Board(2, 2), 0);
    EXPECT_EQ(game->clock.ExplodeTick, lastUpdate);
}

TEST_F(FrameTest, AnimationFramesAreDrawnAfreshOnlyAfterMoreThanHalfASecond) {
    Start(6);
    // 99 is outside any valid frame number, so a cell still holding it was not redrawn.
    const auto markAll = [&] {
        for (int row = 0; row < 21; ++row) {
            for (int column = 0; column < 21; ++column) game->board.AnimFrame(column, row) = 99;
        }
        game->player.BallFrame = 99;
    };
    markAll();
    // Exactly 500 ms since the last animation update is not enough, so nothing changes.
    game->clock.AnimTick = app.Now() - 500;
    game->FrameStep();
    EXPECT_EQ(game->board.AnimFrame(0, 0), 99);
    EXPECT_EQ(game->player.BallFrame, 99);

    // At 501 ms every cell and the player's ball get a new frame in the range from 0 up to
    // SetFrames.
    game->clock.AnimTick = app.Now() - 501;
    game->FrameStep();
    const double frames = Records().ballSet.SetFrames.ToNumber();
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) {
            const int frame = game->board.AnimFrame(column, row);
            ASSERT_TRUE(frame >= 0 && frame < frames) << "cell " << column << "," << row;
        }
    }
    EXPECT_TRUE(game->player.BallFrame >= 0 && game->player.BallFrame < frames);
    // The animation time base moves to now only when the frames are drawn afresh.
    EXPECT_EQ(game->clock.AnimTick, app.Now());
}

TEST_F(FrameTest, ThePlayClockShowsMinutesAndSeconds) {
    struct Case {
        std::uint32_t played;
        const char* text;
    };
    Start(6);
    // The seconds are truncated, so 59999 ms shows 00:59, and the minutes are not capped at two
    // digits, so 123 minutes shows 123:04.
    for (const Case c :
         {Case{0, "00:00"}, Case{59900, "00:59"}, Case{59999, "00:59"}, Case{60000, "01:00"},
          Case{7 * 60000 + 5900, "07:05"}, Case{123 * 60000 + 4000, "123:04"}}) {
        SCOPED_TRACE(c.text);
        // Setting ClockBase back by the played time makes the frame see exactly that much play.
        game->clock.ClockBase = app.Now() - c.played;
        game->FrameStep();
        EXPECT_EQ(game->Label4.Caption(), c.text);
        EXPECT_EQ(game->clock.FrameTime, c.played);
    }
}

// One flight case: the offset of the target point from the ball's centre and whether the ball is
// expected to arrive in that frame.
struct FlightCase {
    const char* name;
    double dx;  // target point relative to the ball's centre
    double dy;
    bool arrives;
    friend void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }
};

class FlightTest : public FrameFixture, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, TheBallHalvesTheDistanceAndArrivesWithinFourPixels) {
    const FlightCase& c = GetParam();
    Start(6);
    // Every target is colour 1, so the colour 2 ball misses wherever it lands.
    SetBoard({"111111", "11111", "111111", "11111", "111111"});
    game->player.BallX = 400;
    game->player.BallY = 500;
    game->player.BallColor = 2;  // a miss wherever it arrives
    const PlayerBall before = game->player;
    game->thrown.TargetCol = 0;
    game->thrown.TargetRow = 0;
    game->thrown.TargetX = static_cast<float>(before.BallX + c.dx);
    game->thrown.TargetY = static_cast<float>(before.BallY + c.dy);
    game->thrown.BallFlying = true;
    game->FrameStep();

    // A single frame is enough to tell an arrival from a flight that goes on.
    EXPECT_EQ(game->thrown.BallFlying, !c.arrives);
    if (c.arrives) {
        // The arrival put the next ball at rest; the bounce starts where the flight ended.
        EXPECT_EQ(game->thrown.DropX, vb::CLng(400 + c.dx / 2));
        EXPECT_EQ(game->thrown.DropY, vb::CLng(500 + c.dy / 2));
        return;
    }
    // In flight the ball's size halves its distance to the board ball's height, 0.9 of a cell.
    const double boardBall = game->geometry.CellH * 0.9;
    EXPECT_DOUBLE_EQ(game->player.BallX, 400 + c.dx / 2);
    EXPECT_DOUBLE_EQ(game->player.BallY, 500 + c.dy / 2);
    EXPECT_DOUBLE_EQ(game->player.BallH, boardBall + (before.BallH - boardBall) / 2);
    EXPECT_DOUBLE_EQ(game->player.BallW, game->player.BallH);  // the classic set is square
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightTest,
                         ::testing::ValuesIn(std::vector<FlightCase>{
                             {"JustInsideEightPixels", 7.5, -7.5, true},
                             {"EightPixelsAcross", 8, 0, false},
                             {"EightPixelsAbove", 0, -8, false},
                             {"FarAboveAndLeft", -300, -200, false},
                             {"BelowTheBallArrivesAtOnce", 0, 300, true},
                             {"AlmostEightLeftAndFarBelow", -7.9, 50, true},
                         }),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FrameTest, AFlightOfManyFramesEndsOnItsTarget) {
    Start(6);
    EndOpening();
    // The only colour 1 ball is at cell (2,1), the target, so the arrival is a hit of a group of
    // one.
    SetBoard({"333333", "33133", "333333", "33333", "333333"});
    game->player.BallColor = 1;
    game->thrown.TargetCol = 2;
    game->thrown.TargetRow = 1;
    game->thrown.TargetX = 300;
    game->thrown.TargetY = 100;
    game->thrown.BallFlying = true;
    int frames = 0;
    // The 50-frame cap keeps a flight that never arrives from looping forever.
    while (game->thrown.BallFlying && frames < 50) {
        game->FrameStep();
        ++frames;
    }
    // From the bottom centre, about 490 pixels below the target: below 4 pixels in 7 steps.
    EXPECT_EQ(frames, 7);
    EXPECT_NEAR(game->thrown.DropX, 300, 4);
    EXPECT_NEAR(game->thrown.DropY, 100, 4);
    // Matches counts the balls taken in the hit, one here.
    EXPECT_EQ(Records().counters.Matches, 1);
}

// One bonus case, with the chimney's stack bottom first, the size of the hit group, and the
// expected stack, counter and bonus sound afterwards.
struct BonusCase {
    const char* name;
    std::int16_t bonusEvery;
    std::int16_t counterBefore;
    std::vector<int> stackBefore;
    int group;
    std::vector<int> stackAfter;
    std::int16_t counterAfter;
    bool bonusSound;
    friend void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.name; }
};

class HitTest : public FrameFixture, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(HitTest, AHitScoresItsGroupAndTheBonusEmptiesTheChimneysBottom) {
    const BonusCase& c = GetParam();
    SharedRecords& r = Records();
    r.levelParams.BonusEvery = c.bonusEvery;
    r.levelParams.PointsPerBall = 10;
    Start(4);
    // Row 0 of "2211" makes a group of two, and "2221" a group of three. The three rows hold 11
    // balls before the hit.
    SetBoard({c.group == 2 ? "2211" : "2221", "111", "1111"});
    r.counters.BonusCounter = c.counterBefore;
    r.counters.ChimneyCount = static_cast<std::int32_t>(c.stackBefore.size());
    for (std::size_t i = 0; i < c.stackBefore.size(); ++i) {
        game->board.ChimneyBalls(static_cast<int>(i)) = c.stackBefore[i];
    }
    game->player.BallColor = 2;
    // The throw aims at the ball's own centre, so it arrives in the next frame.
    ThrowAt(0, 0);
    headless.ClearSounds();
    Advance(10);
    game->FrameStep();

    // PointsPerBall is 10, so the score is 10 times the group.
    EXPECT_EQ(r.counters.Score, 10 * c.group);
    // A positive count is shown with a leading space in place of a sign.
    EXPECT_EQ(game->Label2.Caption(), " " + std::to_string(10 * c.group));
    EXPECT_EQ(r.counters.Matches, c.group);
    EXPECT_EQ(game->Label9.Caption(), " " + std::to_string(c.group));
    EXPECT_EQ(r.counters.ColorCount[2], 0);
    // ColorCount at the set's colour count holds the board's total, which loses the group.
    EXPECT_EQ(r.counters.ColorCount[7], 11 - c.group);
    EXPECT_TRUE(game->thrown.LastHit);
    EXPECT_EQ(r.counters.BonusCounter, c.counterAfter);
    // GroupSize holds the number of bonuses due, for example (2 + 2) / 3 = 1, and the remainder,
    // 1, stays in BonusCounter.
    EXPECT_EQ(game->thrown.GroupSize, (c.counterBefore + c.group) / c.bonusEvery);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(std::max(0, r.counters.ChimneyCount)));
    for (int i = 0; i < r.counters.ChimneyCount; ++i) stack.push_back(game->board.ChimneyBalls(i));
    EXPECT_EQ(stack, c.stackAfter);
    EXPECT_EQ(CountOf("bonus"), c.bonusSound ? 1 : 0);
    // Each ball of the group plays one explosion sound.
    EXPECT_EQ(CountOf("explosion02"), c.group);
    EXPECT_EQ(game->clock.ExplodeTick, app.Now());
}

// Bonuses take balls from the bottom. With a counter of 2 and a group of 2 at every 3, 4 / 3 gives
// one removal: {4,5,6} becomes {5,6} and the counter becomes 1. With BonusEvery 1, a group of 3 on
// two balls empties the stack and the extra removal is lost. An empty chimney plays no bonus sound
// even when bonuses are due.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::ValuesIn(std::vector<BonusCase>{
        {"FirstHitOfTwoRemovesNothing", 3, 0, {4, 5, 6}, 2, {4, 5, 6}, 2, false},
        {"SecondHitOfTwoRemovesOne", 3, 2, {4, 5, 6}, 2, {5, 6}, 1, true},
        {"TwoRemovalsFromThree", 1, 0, {4, 5, 6}, 2, {6}, 0, true},
        {"RemovalsEqualToTheCountEmptyIt", 1, 0, {4, 5}, 2, {}, 0, true},
        {"RemovalsBeyondTheCountAreLost", 1, 0, {4, 5}, 3, {}, 0, true},
        {"AnEmptyChimneyPlaysNothing", 1, 0, {}, 2, {}, 0, false},
    }),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FrameTest, GroupsOfTwoWithABonusEveryThreeRemoveOneBallOnTheSecondHit) {
    Records().levelParams.BonusEvery = 3;
    Start(4);
    // The colour 2 and colour 3 pairs make two separate groups of two for two throws.
    SetBoard({"2233", "111", "1111"});
    SetStack({4, 5});
    game->player.BallColor = 2;
    ThrowAt(0, 0);
    game->FrameStep();
    EXPECT_EQ(Records().counters.BonusCounter, 2);
    // The first hit brings the counter to 2 and removes nothing; the second brings it to 4,
    // removes the bottom ball 4 and leaves a counter of 1.
    EXPECT_EQ(Stack(), (std::vector<int>{4, 5}));

    game->player.BallColor = 3;
    ThrowAt(2, 0);
    game->FrameStep();
    EXPECT_EQ(Records().counters.BonusCounter, 1);
    EXPECT_EQ(Stack(), (std::vector<int>{5}));
}

TEST_F(FrameTest, AMissCostsThePenaltyAndUncoversTheTarget) {
    SharedRecords& r = Records();
    // MissReveal becomes the target cell's reveal time, uncovering it.
    r.levelParams.MissPenalty = 5;
    r.levelParams.MissReveal = 1500;
    r.levelParams.PointsPerBall = 5;
    Start(4);
    // The throw of colour 1 at the colour 2 ball at (0,0) is a miss.
    SetBoard({"2213", "111", "1111"});
    game->player.BallColor = 1;
    ThrowAt(0, 0);
    headless.ClearSounds();
    game->FrameStep();
    EXPECT_EQ(r.counters.Score, -5);
    // A negative score takes the sign position, so it has no leading space.
    EXPECT_EQ(game->Label2.Caption(), "-5");
    EXPECT_EQ(game->Label9.Caption(), " 0");
    EXPECT_EQ(game->board.Reveal(0, 0), 1500);
    // The target keeps a negative code, which BoardText reads as a ball rather than an explosion.
    EXPECT_EQ(game->board.Board(0, 0), -130);
    EXPECT_FALSE(game->thrown.LastHit);
    // A miss plays only the smash sound.
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"smash01"});

    // A hit that brings the score back to 0 shows it with its sign position.
    game->player.BallColor = 3;
    // The single colour 3 ball at (3,0) is a hit of one at 5 points, which takes the score from -5
    // to 0.
    ThrowAt(3, 0);
    game->FrameStep();
    EXPECT_EQ(r.counters.Score, 0);
    EXPECT_EQ(game->Label2.Caption(), " 0");
}

TEST_F(FrameTest, AnArrivalStartsTheBounceAndHandsTheNextBall) {
    Start(4);
    // After the colour 2 pair goes, colour 1 is the only colour left for the next ball.
    SetBoard({"2211", "111", "1111"});
    game->player.BallColor = 2;
    const double x = game->player.BallX;
    const double y = game->player.BallY;
    ThrowAt(0, 0);
    game->FrameStep();
    EXPECT_TRUE(game->thrown.Bouncing);
    EXPECT_FALSE(game->thrown.BallFlying);
    EXPECT_EQ(game->thrown.DropColor, 2);
    // The bounce starts at the rounded position where the flight ended, and the next ball stays at
    // that same place.
    EXPECT_EQ(game->thrown.DropX, vb::CLng(x));
    EXPECT_EQ(game->thrown.DropY, vb::CLng(y));
    EXPECT_EQ(game->player.BallColor, 1) << "the only colour left";
    EXPECT_DOUBLE_EQ(game->player.BallX, x);
    EXPECT_DOUBLE_EQ(game->player.BallY, y);
}

// The parameter is true for a hit and false for a miss.
class BounceTest : public FrameFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(BounceTest, TheBallBouncesUpAndAwayThenAMissedBallsTwinDrops) {
    const bool hit = GetParam();
    Start(4);
    // Colour 2 hits the target at (0,0) while colour 1 misses it, so both throws reach the same
    // cell.
    SetBoard({"2311", "111", "1111"});
    game->player.BallColor = hit ? 2 : 1;
    ThrowAt(0, 0);
    game->FrameStep();
    const double height = game->geometry.CellH * 0.9;
    int frames = 0;
    while (game->thrown.Bouncing) {
        const std::int32_t x = game->thrown.DropX;
        const std::int32_t y = game->thrown.DropY;
        game->FrameStep();
        ++frames;
        // Each frame moves the ball one board-ball height left after a hit or right after a miss,
        // and raises it three heights while the bounce goes on.
        ASSERT_EQ(game->thrown.DropX, vb::CLng(x + (hit ? -height : height)));
        if (game->thrown.Bouncing) {
            ASSERT_EQ(game->thrown.DropY, vb::CLng(y - 3 * height));
        }
        ASSERT_LT(frames, 20);
    }
    // From the bottom of the field, three board-ball heights (about 440 pixels) a frame.
    EXPECT_EQ(frames, 2);
    // Only a miss ends its bounce in a drop into the chimney.
    EXPECT_EQ(game->thrown.Dropping, !hit);
    if (!hit) {
        EXPECT_EQ(game->thrown.DropColor, 2) << "the missed target's colour";
        // The drop starts at slot 0 at the top in the colour of the missed target.
        EXPECT_EQ(game->thrown.DropY, 0);
    }
}

// Names the two instances Hit and Miss.
INSTANTIATE_TEST_SUITE_P(HitAndMiss, BounceTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Hit" : "Miss"; });

TEST_F(FrameTest, TheFallingBallPassesOneSlotPerFrameAndLandsOnTheStack) {
    Records().levelParams.ChimneyCapacity = 5;
    Start(4);
    SetStack({1, 2});
    // A drop starts at slot 0 above a stack of two.
    game->thrown.Dropping = true;
    game->thrown.DropY = 0;
    game->thrown.DropColor = 4;
    headless.ClearSounds();
    for (const int slot : {1, 2}) {
        game->FrameStep();
        // DropY moves one slot per frame, passing 1 and 2.
        EXPECT_EQ(game->thrown.DropY, slot);
        EXPECT_TRUE(game->thrown.Dropping);
    }
    game->FrameStep();
    EXPECT_FALSE(game->thrown.Dropping);
    // The third frame lands the ball on top of the stack, and a landing that does not fill the
    // chimney is silent.
    EXPECT_EQ(Stack(), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(headless.Sounds().empty());
}

TEST_F(FrameTest, TheLandingThatFillsTheChimneyLosesAfterTheEndDelay) {
    Records().levelParams.ChimneyCapacity = 5;
    Records().settings.EndDelay = 3000;
    Start(4);
    EndOpening();
    // Four balls in a chimney of capacity 5, so this landing fills it.
    SetStack({1, 2, 3, 1});
    game->thrown.Dropping = true;
    game->thrown.DropY = 0;
    game->thrown.DropColor = 4;
    headless.ClearSounds();
    game->FrameStep();
    EXPECT_EQ(Stack(), (std::vector<int>{1, 2, 3, 1, 4}));
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"lose"});
    // The lose state resets RevealTick, which starts uncovering the board.
    EXPECT_EQ(game->clock.RevealTick, app.Now());

    // The uncovered board with a running clock, until the end delay is over.
    game->thrown.BallFlying = true;  // a throw accepted after the end moves nothing
    game->thrown.TargetX = 0;
    const double ballX = game->player.BallX;
    // Clearing the caption shows whether the frame redraws the clock.
    game->Label4.SetCaption("");
    // 2999 ms into the end delay of 3000 ms the picture is not shown yet, and the clock is still
    // drawn.
    Advance(2999);
    game->FrameStep();
    EXPECT_FALSE(game->losepict.Visible());
    EXPECT_FALSE(game->Label4.Caption().empty());
    EXPECT_DOUBLE_EQ(game->player.BallX, ballX);

    // The back buffer is kept so that the picture's frame can be compared with it.
    const gdi::OwnedSurface lastFrame = game->backbuf.Image();
    game->Label4.SetCaption("");
    // At exactly 3000 ms the end delay is over.
    Advance(1);
    game->FrameStep();
    EXPECT_TRUE(game->losepict.Visible());
    EXPECT_FALSE(game->winpict.Visible());
    EXPECT_DOUBLE_EQ(game->losepict.Left(), (game->ScaleWidth() - game->losepict.Width()) / 2);
    EXPECT_DOUBLE_EQ(game->losepict.Top(), (game->ScaleHeight() - game->losepict.Height()) / 2);
    EXPECT_TRUE(game->Label4.Caption().empty()) << "the clock stops with the picture";
    EXPECT_TRUE(game->backbuf.Image() == lastFrame) << "the frame behind the picture stays";
    EXPECT_EQ(headless.Sounds(), std::vector<std::string>{"lose"});
}

TEST_F(FrameTest, AFullChimneyLosesEvenWhenTheFinalHitEmptiedTheBoard) {
    Records().levelParams.ChimneyCapacity = 5;
    Records().levelParams.BonusEvery = 100;
    Start(4);
    // A single colour 2 ball, so the throw empties the board.
    SetBoard({"2...", "...", "...."});
    SetStack({1, 1, 1, 1});
    game->thrown.Dropping = true;
    game->thrown.DropY = 0;
    game->thrown.DropColor = 3;
    game->player.BallColor = 2;
    ThrowAt(0, 0);
    headless.ClearSounds();
    // The landing fills the chimney before the hit empties the board, so the chimney's loss
    // decides the game.
    game->FrameStep();  // the drop lands, then the final hit
    EXPECT_EQ(ColorsLeft(), 0);
    EXPECT_EQ(Records().counters.ChimneyCount, 5);
    // 6000 ms, well past the end delay, with no win sound at any point.
    for (int i = 0; i < 3; ++i) {
        Advance(2000);
        game->FrameStep();
    }
    EXPECT_TRUE(game->losepict.Visible());
    EXPECT_FALSE(game->winpict.Visible());
    EXPECT_EQ(CountOf("win"), 0);
}

TEST_F(FrameTest, TheWonStateShowsTheLastExplosionsThenTheWinPicture) {
    Start(4);
    // The pair at (0,0) and (1,0) is all the board holds, so the hit wins.
    SetBoard({"22..", "...", "...."});
    game->player.BallColor = 2;
    // Setting the clock 7000 ms back makes the clock show 00:07 at the hit.
    game->clock.ClockBase = app.Now() - 7000;
    ThrowAt(0, 0);
    headless.ClearSounds();
    game->FrameStep();
    EXPECT_EQ(ColorsLeft(), 0);
    EXPECT_EQ(game->Label4.Caption(), "00:07");
    EXPECT_EQ(CountOf("win"), 0) << "the sound belongs to the first won frame";

    // Each frame takes off the whole time since the final hit.
    for (const int code : {500, 300, 0}) {
        Advance(100);
        game->FrameStep();
        EXPECT_EQ(game->board.Board(0, 0), code);
        EXPECT_EQ(game->board.Board(1, 0), code);
        EXPECT_FALSE(game->winpict.Visible());
    }
    Advance(700);  // 1000 ms after the hit: not yet
    game->FrameStep();
    EXPECT_FALSE(game->winpict.Visible());
    // 1001 ms after the hit, more than a second, the win picture shows.
    Advance(1);
    game->FrameStep();
    EXPECT_TRUE(game->winpict.Visible());
    EXPECT_FALSE(game->losepict.Visible());
    EXPECT_DOUBLE_EQ(game->winpict.Left(), (game->ScaleWidth() - game->winpict.Width()) / 2);
    EXPECT_DOUBLE_EQ(game->winpict.Top(), (game->ScaleHeight() - game->winpict.Height()) / 2);
    EXPECT_EQ(game->Label4.Caption(), "00:07") << "the clock keeps the final hit's time";
    EXPECT_EQ(CountOf("win"), 1);
    // The win sound is the last one played, in the first frame of the win picture.
    EXPECT_EQ(headless.Sounds().back(), "win");
}

TEST_F(FrameTest, AnArrivalLandsAMissedBallStillDroppingAtOnce) {
    Start(6);
    EndOpening();
    // A hit of the colour 2 pair while a missed ball is still dropping.
    SetBoard({"221111", "11111", "111111", "11111", "111111"});
    SetStack({3});
    game->thrown.Dropping = true;
    // The earlier ball is at slot 2 above a stack of one when the throw arrives.
    game->thrown.DropY = 2;
    game->thrown.DropColor = 4;
    game->player.BallColor = 2;
    ThrowAt(0, 0);
    game->FrameStep();
    // The arrival lands the dropping ball on the stack at once and then starts its own bounce.
    EXPECT_EQ(Stack(), (std::vector<int>{3, 4}));
    EXPECT_FALSE(game->thrown.Dropping);
    EXPECT_TRUE(game->thrown.Bouncing);
    EXPECT_EQ(game->thrown.DropColor, 2) << "the new bounce has the thrown colour";
    while (game->thrown.Bouncing) game->FrameStep();
    EXPECT_FALSE(game->thrown.Dropping) << "the hit ball's bounce ends without a drop";
    EXPECT_EQ(Stack(), (std::vector<int>{3, 4}));
}

TEST_F(FrameTest, AnArrivalLandsTheBallOfAMissStillBouncingAtOnce) {
    Start(6);
    EndOpening();
    // The target at (3,0) is colour 3, so the colour 1 throw misses it.
    SetBoard({"221311", "11111", "111111", "11111", "111111"});
    game->thrown.Bouncing = true;
    game->thrown.LastHit = false;
    game->thrown.DropX = 400;
    game->thrown.DropY = 600;
    // DropColor 5 and MissedColor 4 differ, to show which of the two the landed ball takes.
    game->thrown.DropColor = 5;
    game->thrown.MissedColor = 4;
    game->player.BallColor = 1;
    ThrowAt(3, 0);  // another miss
    game->FrameStep();
    // The earlier miss's ball keeps the colour of its own target, not the new target's.
    EXPECT_EQ(Stack(), (std::vector<int>{4}));
    EXPECT_TRUE(game->thrown.Bouncing);
    // The new bounce takes the thrown ball's colour, 1.
    EXPECT_EQ(game->thrown.DropColor, 1);
}

TEST_F(FrameTest, AHitBallStillBouncingGivesWayToTheNextArrival) {
    Start(6);
    EndOpening();
    SetBoard({"221111", "11111", "111111", "11111", "111111"});
    game->thrown.Bouncing = true;
    // The bouncing ball came from a hit, so it must not reach the chimney.
    game->thrown.LastHit = true;
    game->thrown.DropX = 100;
    game->thrown.DropY = 600;
    game->player.BallColor = 2;
    const double x = game->player.BallX;
    ThrowAt(0, 0);
    game->FrameStep();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(game->thrown.Bouncing);
    // The new bounce restarts at the player's ball position, replacing the old one.
    EXPECT_EQ(game->thrown.DropX, vb::CLng(x));
}

// One clearing-hit case: how many frames pass after the miss and whether the clearing hit still
// wins.
struct ClearingHitCase {
    const char* name;
    int framesAfterMiss;  // frames between the miss and the frame of the clearing hit
    bool won;
    friend void PrintTo(const ClearingHitCase& c, std::ostream* os) { *os << c.name; }
};

class ClearingHitTest : public FrameTest, public ::testing::WithParamInterface<ClearingHitCase> {};

// A miss, then the hit that empties the board, with the chimney one ball short of full and no
// bonus to take a ball out. Only a landing by the drop step before the hit fills it.
TEST_P(ClearingHitTest, AnEarlierMissedBallStillOnItsWayNeverReachesTheChimney) {
    const ClearingHitCase& c = GetParam();
    SharedRecords& r = Records();
    // The chimney holds 5 and the stack has 4, and a BonusEvery of 100 gives no bonus in these few
    // hits.
    r.levelParams.ChimneyCapacity = 5;
    r.levelParams.BonusEvery = 100;
    Start(4);
    SetBoard({"22..", "...", "...."});
    SetStack({1, 1, 1, 1});
    game->player.BallColor = 3;
    ThrowAt(0, 0);
    game->FrameStep();  // the miss: its ball bounces from the bottom
    ASSERT_FALSE(game->thrown.LastHit);
    for (int frame = 0; frame < c.framesAfterMiss; ++frame) game->FrameStep();
    // Frame by frame the ball bounces, leaves the top (its drop starts at slot 0) and lands.
    ASSERT_EQ(game->thrown.Bouncing, c.framesAfterMiss < 2);
    ASSERT_EQ(game->thrown.Dropping, c.framesAfterMiss == 2);
    // The rise per bounce frame, three board-ball heights.
    const double rise = 3 * game->geometry.CellH * game->geometry.BallScale;
    if (c.framesAfterMiss < 2) {
        // With one frame after the miss, one more rise takes the ball past the top.
        ASSERT_EQ(game->thrown.DropY - rise < 0, c.framesAfterMiss == 1)
            << "the bounce ends in the hit's frame, before the arrival";
    }

    // The second colour 2 ball at (1,0) clears the board.
    game->player.BallColor = 2;
    ThrowAt(1, 0);
    headless.ClearSounds();
    game->FrameStep();
    ASSERT_EQ(ColorsLeft(), 0);
    // Only the ball that landed before the hit fills the chimney and turns the clearing hit into a
    // loss.
    if (!c.won) {
        EXPECT_EQ(Stack(), (std::vector<int>{1, 1, 1, 1, 2}));
        EXPECT_EQ(CountOf("lose"), 1);
        Advance(3000);
        game->FrameStep();
        EXPECT_TRUE(game->losepict.Visible());
        EXPECT_FALSE(game->winpict.Visible());
        return;
    }
    EXPECT_FALSE(game->thrown.Dropping);
    // Five frames of 100 ms; the missed ball never lands once the board is won.
    for (int frame = 0; frame < 5; ++frame) {
        Advance(100);
        game->FrameStep();
        ASSERT_EQ(Stack(), (std::vector<int>{1, 1, 1, 1})) << "frame " << frame;
    }
    EXPECT_FALSE(game->winpict.Visible());
    // 500 + 501 = 1001 ms after the hit.
    Advance(501);  // more than a second after the hit
    game->FrameStep();
    EXPECT_TRUE(game->winpict.Visible());
    EXPECT_FALSE(game->losepict.Visible());
    EXPECT_EQ(CountOf("lose"), 0);
    EXPECT_EQ(CountOf("win"), 1);
}

// With 0 or 1 frames after the miss the ball is still bouncing at the hit, and with 2 it has
// landed.
INSTANTIATE_TEST_SUITE_P(Cases, ClearingHitTest,
                         ::testing::ValuesIn(std::vector<ClearingHitCase>{
                             {"StillBouncing", 0, true},
                             {"BounceEndsInTheHitsFrame", 1, true},
                             {"LandedByTheDropBeforeTheHit", 2, false},
                         }),
                         [](const auto& param) { return std::string(param.param.name); });

// One missed-colour case: how the next throw ends, when it arrives, and the stack expected at the
// end.
struct MissedColorCase {
    const char* name;
    bool nextHits;    // the next throw hits its target (colour 3) or misses it
    bool nextAtOnce;  // it arrives while the missed ball still bounces, or after a long flight
    std::vector<int> stackAfter;
    friend void PrintTo(const MissedColorCase& c, std::ostream* os) { *os << c.name; }
};

class MissedColorTest : public FrameTest, public ::testing::WithParamInterface<MissedColorCase> {};

// A miss on a ball of colour 2; while its ball bounces the next throw aims at a ball of
// colour 3. The ball that goes into the chimney for the miss is of colour 2 all the same.
TEST_P(MissedColorTest, AMissedBallDropsInTheColourOfItsOwnTarget) {
    const MissedColorCase& c = GetParam();
    Records().levelParams.ChimneyCapacity = 6;
    Start(6);
    EndOpening();
    // The first target, (0,0), is colour 2, and the next, (1,0), is colour 3.
    SetBoard({"231111", "11111", "111111", "11111", "111111"});
    game->player.BallColor = 1;
    ThrowAt(0, 0);
    game->FrameStep();
    ASSERT_TRUE(game->thrown.Bouncing);
    ASSERT_FALSE(game->thrown.LastHit);

    game->player.BallColor = c.nextHits ? 3 : 1;
    ThrowAt(1, 0);
    if (!c.nextAtOnce) game->thrown.TargetY = 20;  // far above the ball: a flight of frames
    int frames = 0;
    bool droppedDuringFlight = false;
    // Runs the next throw's flight frame by frame, watching for the first miss's drop to start
    // during it.
    while (game->thrown.BallFlying) {
        game->FrameStep();
        if (game->thrown.Dropping && game->thrown.BallFlying) {
            droppedDuringFlight = true;
            ASSERT_EQ(game->thrown.DropColor, 2) << "the bounce ended during the flight";
        }
        ASSERT_LT(++frames, 50);
    }
    // A throw at the ball's own centre arrives in one frame; the raised target takes several.
    EXPECT_EQ(frames == 1, c.nextAtOnce);
    EXPECT_EQ(droppedDuringFlight, !c.nextAtOnce);
    EXPECT_EQ(game->thrown.LastHit, c.nextHits);
    ASSERT_FALSE(Stack().empty());
    // The first miss's ball always lands at the bottom in colour 2.
    EXPECT_EQ(Stack().front(), 2) << "the first miss's ball";
    // Then the next throw's own ball, after a miss, in its own target's colour.
    while ((game->thrown.Bouncing || game->thrown.Dropping) && frames < 100) {
        game->FrameStep();
        ++frames;
    }
    // A second miss adds a ball in its own target's colour, 3, and a hit adds nothing.
    EXPECT_EQ(Stack(), c.stackAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissedColorTest,
                         ::testing::ValuesIn(std::vector<MissedColorCase>{
                             {"NextMissesWhileItBounces", false, true, {2, 3}},
                             {"NextHitsWhileItBounces", true, true, {2}},
                             {"NextMissesAfterItsBounce", false, false, {2, 3}},
                             {"NextHitsAfterItsBounce", true, false, {2}},
                         }),
                         [](const auto& param) { return std::string(param.param.name); });

// One overflow case: a function that sets up the counters before the hit, and whether the hit is
// expected to overflow.
struct CounterOverflowCase {
    const char* name;
    void (*set)(GameCounters& counters);
    bool overflows;
    friend void PrintTo(const CounterOverflowCase& c, std::ostream* os) { *os << c.name; }
};

class CounterOverflowTest : public FrameFixture,
                            public ::testing::WithParamInterface<CounterOverflowCase> {};

// The counters a hit adds to are 16-bit: a group of two that takes one past 32767 is error 6.
// The bonus comes every 32767 balls, so BonusCounter keeps growing up to there.
TEST_P(CounterOverflowTest, AHitThatTakesACounterPast32767EndsWithOverflow) {
    const CounterOverflowCase& c = GetParam();
    SharedRecords& r = Records();
    // With BonusEvery at 32767 no bonus is due before the counter reaches it, and one point per
    // ball adds 2 to each counter.
    r.levelParams.BonusEvery = 32767;
    r.levelParams.PointsPerBall = 1;
    Start(4);
    SetBoard({"2211", "111", "1111"});
    c.set(r.counters);
    game->player.BallColor = 2;
    ThrowAt(0, 0);
    // An overflow surfaces from FrameStep as vb::RuntimeError.
    try {
        game->FrameStep();
        EXPECT_FALSE(c.overflows) << "no overflow";
    } catch (const vb::RuntimeError& e) {
        EXPECT_TRUE(c.overflows) << e.what();
        EXPECT_EQ(e.Number(), vb::ErrorNumber::Overflow);
    }
}

// 32766 + 2 = 32768 does not fit in 16 bits, while 32765 + 2 = 32767 fits exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterOverflowTest,
    ::testing::ValuesIn(std::vector<CounterOverflowCase>{
        {"Score", [](GameCounters& k) { k.Score = 32766; }, true},
        {"Matches", [](GameCounters& k) { k.Matches = 32766; }, true},
        {"BonusCounter", [](GameCounters& k) { k.BonusCounter = 32766; }, true},
        {"BonusCounterUpTo32767", [](GameCounters& k) { k.BonusCounter = 32765; }, false},
    }),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FrameTest, ABoardPlayedAcrossTheClocksWrapKeepsEveryCountdown) {
    // Bring the 32-bit clock to 2.5 s before it wraps, in waits of less than 2^31 ms.
    const std::uint32_t start = 0xFFFFFFFFu - 2500u;
    while (app.Now() != start) app.WaitUntil(app.Now() + std::min(start - app.Now(), 0x40000000u));
    // The game starts 2500 ms before the 32-bit clock wraps.
    Start(6);
    // A 6000 ms explosion outlasts all twelve frames, so it is still counting down when the clock
    // wraps.
    game->board.Board(0, 0) = kExplodeTime * 10;
    game->clock.ExplodeTick = app.Now();
    game->clock.AnimTick = app.Now();
    // Twelve frames of 500 ms, 6000 ms in all, cross the wrap after the fifth frame.
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (int row = 0; row < 21; ++row) game->board.AnimFrame(0, row) = 99;
        Advance(500);
        game->FrameStep();
        const int played = frame * 500;
        // FrameTime is compared as a signed count of the milliseconds played.
        EXPECT_EQ(static_cast<std::int32_t>(game->clock.FrameTime), played);
        // The reveal countdown is clamped at 0 once the reveal time is used up.
        EXPECT_EQ(game->board.Reveal(3, 2), std::max(0.0, RevealTime() - played));
        EXPECT_EQ(game->board.Board(0, 0), std::max(0, kExplodeTime * 10 - played));
        const std::string seconds = std::to_string(played / 1000);
        EXPECT_EQ(game->Label4.Caption(), "00:0" + seconds);
        // Frames come every 500 ms, and exactly 500 ms is not enough: every second frame
        // draws the animation frames afresh.
        EXPECT_EQ(game->board.AnimFrame(0, 3) == 99, frame % 2 == 1);
    }
    // start + 6000 wraps to 3499, below 5000.
    EXPECT_LT(app.Now(), 5000u) << "the clock has wrapped";
}

}  // namespace
}  // namespace zv
