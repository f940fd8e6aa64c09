#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/clock.h"
#include "platform/vb/numbers.h"
#include "play/board_cells.h"
#include "play/game.h"

namespace zv {

namespace {

constexpr std::int32_t kAnimationPeriodMs = 500;
constexpr std::int32_t kWinPictureDelayMs = 1000;
// A flight ends when the ball is this close to its target point, in field pixels.
constexpr double kArrivalDistance = 4;

// Appends the decimal digits of a non-negative number.
char* AppendNumber(char* out, char* end, std::int32_t value) {
    return std::to_chars(out, end, value).ptr;
}

}  // namespace

// One frame of play. An ended game (full chimney or empty board) only shows its end state; a
// full chimney is tested first, so it loses even when the board is empty too.
void Game::FrameStep() {
    const SharedRecords& records = context_.records;
    ReadDrawInputs();
    const bool chimneyFull = records.counters.ChimneyCount == records.levelParams.ChimneyCapacity;
    const bool boardEmpty = ColorCountOf(SetColorCount()) == 0;
    if (chimneyFull) {
        LostStateFrame();
    } else if (boardEmpty) {
        WonStateFrame();
    } else {
        PlayFrame();
    }
}

void Game::PlayFrame() {
    CopySceneToFrame();
    clock.FrameTime = context_.app.Now();
    DrawAndCountDownCells();
    RedrawAnimation(true);
    clock.RevealTick = clock.FrameTime;
    clock.ExplodeTick = clock.ExplodeNow;
    WritePlayClock();
    DrawAimLine();
    // No ball is shown before the opening reveal has run out.
    const auto playTime = static_cast<std::int32_t>(clock.FrameTime);
    if (playTime > context_.records.levelParams.RevealTime.ToNumber() && player.BallColor >= 0) {
        DrawBallSprite(draw_.frame, player.BallColor, player.BallFrame,
                       player.BallX - player.BallW / 2, player.BallY - player.BallH / 2,
                       player.BallW, player.BallH);
    }
    if (thrown.Dropping) DropStep();
    if (thrown.Bouncing) BounceStep();
    if (thrown.BallFlying) FlightStep();
}

// The draw pass with the two countdowns: every cell is drawn, then an exploding cell loses the
// time since the last explosion update and every uncovered cell the time since the last frame.
// A paused frame draws every ball covered and stops the reveal countdown.
void Game::DrawAndCountDownCells() {
    const int n = context_.records.levelParams.BoardSize;
    const bool paused = context_.records.flags.Paused;
    ForEachCell(n, [&](int column, int row) {
        std::int32_t& code = board.Board(column, row);
        double& reveal = board.Reveal(column, row);
        if (HoldsBall(code)) {
            if (paused || IsCovered(reveal)) {
                DrawCoveredCell(column, row);
            } else {
                DrawUncoveredCell(column, row);
            }
        } else if (IsExploding(code)) {
            DrawExplodingCell(column, row);
            CountDownExplosion(code, clock.ExplodeTick);
        }
        if (!paused && !IsCovered(reveal)) {
            clock.FrameTime = context_.app.Now();
            reveal -= ElapsedMs(clock.FrameTime, clock.RevealTick);
        }
    });
}

void Game::CountDownExplosion(std::int32_t& code, std::uint32_t since) {
    clock.ExplodeNow = context_.app.Now();
    const std::int64_t left = std::int64_t{code} - std::int64_t{ElapsedMs(clock.ExplodeNow, since)};
    code = left < 0 ? 0 : static_cast<std::int32_t>(left);
}

// Every half second each ball shows a new random frame of its colour: all 21 x 21 entries,
// the cells outside the board included, then the player's ball.
void Game::RedrawAnimation(bool withBallFrame) {
    if (ElapsedMs(context_.app.Now(), clock.AnimTick) <= kAnimationPeriodMs) return;
    for (int row = 0; row < BoardArray<std::int32_t>::kSize; ++row) {
        for (int column = 0; column < BoardArray<std::int32_t>::kSize; ++column) {
            board.AnimFrame(column, row) = RandomFrame();
        }
    }
    if (withBallFrame) player.BallFrame = RandomFrame();
    clock.AnimTick = context_.app.Now();
}

// The play clock, minutes and seconds played: "07:05", "123:04".
void Game::WritePlayClock() {
    const std::int32_t played = ElapsedMs(context_.app.Now(), clock.ClockBase);
    clock.FrameTime = static_cast<std::uint32_t>(played);
    const std::int32_t minutes = played / 60000;
    const std::int32_t seconds = (played / 1000) % 60;
    std::array<char, 32> text{};
    char* const end = text.data() + text.size();
    char* out = AppendNumber(text.data(), end, minutes / 10);
    out = AppendNumber(out, end, minutes % 10);
    *out++ = ':';
    out = AppendNumber(out, end, seconds / 10);
    out = AppendNumber(out, end, seconds % 10);
    Label4.SetCaption(std::string_view(text.data(), static_cast<std::size_t>(out - text.data())));
}

// The thrown ball covers half the remaining distance and shrinks half-way to a board ball.
void Game::FlightStep() {
    const double targetX = thrown.TargetX;
    const double targetY = thrown.TargetY;
    player.BallX = player.BallX + (targetX - player.BallX) / 2;
    player.BallY = player.BallY + (targetY - player.BallY) / 2;
    const double boardBall = geometry.CellH * geometry.BallScale;
    player.BallH = boardBall + (player.BallH - boardBall) / 2;
    player.BallW = player.BallH * draw_.setBallW / draw_.setBallH;
    // Signed vertically: a ball above its target point has arrived too.
    if (player.BallY - targetY < kArrivalDistance &&
        std::abs(targetX - player.BallX) < kArrivalDistance) {
        ResolveArrival();
    }
}

void Game::ResolveArrival() {
    GameCounters& counters = context_.records.counters;
    const std::int32_t target = board.Board(thrown.TargetCol, thrown.TargetRow);
    if (BallColorOf(target) == player.BallColor) {
        ResolveHit();
    } else {
        FinishEarlierBall();
        ResolveMiss();
    }
    Label2.SetCaption(vb::Str(counters.Score));
    Label9.SetCaption(vb::Str(counters.Matches));
    // The thrown ball bounces away from where it arrived.
    thrown.Bouncing = true;
    thrown.DropColor = player.BallColor;
    thrown.DropX = vb::CLng(player.BallX);
    thrown.DropY = vb::CLng(player.BallY);
    thrown.BallFlying = false;
    if (ColorCountOf(SetColorCount()) > 0) NextBall();
}

void Game::ResolveHit() {
    SharedRecords& records = context_.records;
    GameCounters& counters = records.counters;
    const LevelParams& level = records.levelParams;

    const std::int32_t group = ExplodeGroup(thrown.TargetCol, thrown.TargetRow);
    thrown.GroupSize = group;
    counters.Score = vb::CInt(static_cast<double>(counters.Score) +
                              static_cast<double>(group) * level.PointsPerBall);
    counters.Matches = vb::CInt(static_cast<double>(counters.Matches) + group);
    std::int16_t& colorLeft = ColorCountOf(player.BallColor);
    colorLeft = vb::CInt(static_cast<double>(colorLeft) - group);
    std::int16_t& total = ColorCountOf(SetColorCount());
    total = vb::CInt(static_cast<double>(total) - group);
    if (total == 0) {
        // The hit that clears the board wins: from the next frame on only the won state runs,
        // so an earlier ball still bouncing or dropping never reaches the chimney.
        thrown.Bouncing = false;
        thrown.Dropping = false;
    } else {
        // Before the bonus, which may then take the landed ball away again.
        FinishEarlierBall();
    }
    thrown.LastHit = true;

    counters.BonusCounter = vb::Add16(counters.BonusCounter, vb::CInt(group));
    thrown.GroupSize = vb::IntDiv(counters.BonusCounter, level.BonusEvery);
    ApplyBonus(thrown.GroupSize);
    clock.ExplodeTick = context_.app.Now();
    if (total == 0) winSoundDue_ = true;
}

// Removes balls from the bottom of the chimney; removals that find no ball are dropped.
void Game::ApplyBonus(std::int32_t removals) {
    GameCounters& counters = context_.records.counters;
    if (removals <= 0) return;
    if (counters.ChimneyCount > removals) {
        counters.ChimneyCount -= removals;
        for (int i = 0; i < counters.ChimneyCount; ++i) {
            board.ChimneyBalls(i) = board.ChimneyBalls(i + removals);
        }
        PaintChimneyStack();
        ShowChimney();
        context_.PlaySnd("bonus");
    } else if (counters.ChimneyCount >= 1) {
        counters.ChimneyCount = 0;
        DrawEmptyChimney();
        ShowChimney();
        context_.PlaySnd("bonus");
    }
    counters.BonusCounter =
        vb::CInt(vb::Mod(counters.BonusCounter, context_.records.levelParams.BonusEvery));
}

void Game::ResolveMiss() {
    SharedRecords& records = context_.records;
    records.counters.Score = vb::Sub16(records.counters.Score, records.levelParams.MissPenalty);
    board.Reveal(thrown.TargetCol, thrown.TargetRow) = records.levelParams.MissReveal;
    thrown.MissedColor = BallColorOf(board.Board(thrown.TargetCol, thrown.TargetRow));
    context_.PlaySnd("smash01");
    thrown.LastHit = false;
}

// The bounce and the drop share their fields, so a ball still on its way when the next throw
// arrives is finished at once: a missed ball, bouncing or dropping, lands in the chimney now,
// in its own colour (the target cell is the new throw's by now). Left running, the new bounce
// would overwrite the falling ball's slot and colour. A hit ball still bouncing simply gives
// way to the new one. Runs before the new throw's miss or hit is recorded in LastHit.
void Game::FinishEarlierBall() {
    const GameCounters& counters = context_.records.counters;
    std::int32_t color = -1;
    if (thrown.Dropping) {
        color = thrown.DropColor;
    } else if (thrown.Bouncing && !thrown.LastHit) {
        color = thrown.MissedColor;
    }
    thrown.Dropping = false;
    thrown.Bouncing = false;
    // With the chimney already full the game is lost: the ball has no place left.
    const std::int32_t capacity = context_.records.levelParams.ChimneyCapacity;
    if (color < 0 || counters.ChimneyCount >= capacity) return;
    DrawChimneyBall(chimneygb.Hdc().surface, color, player.BallFrame,
                    capacity - 1 - counters.ChimneyCount);
    StackBall(color);
    ShowChimney();
}

// The ball bounces off up and away: left after a hit, right after a miss. Once it has left
// the top of the field, a missed ball's twin of the missed target's colour drops into the
// chimney (a throw accepted meanwhile may have aimed at another cell).
void Game::BounceStep() {
    const double height = geometry.CellH * geometry.BallScale;
    const double width = height * draw_.setBallW / draw_.setBallH;
    DrawBallSprite(draw_.frame, thrown.DropColor, player.BallFrame, thrown.DropX - width / 2,
                   thrown.DropY - height / 2, width, height);
    thrown.DropX = vb::CLng(thrown.DropX + (thrown.LastHit ? -height : height));
    thrown.DropY = vb::CLng(thrown.DropY - 3 * height);
    if (thrown.DropY >= 0) return;
    thrown.Bouncing = false;
    if (!thrown.LastHit) {
        thrown.Dropping = true;
        thrown.DropColor = thrown.MissedColor;
        thrown.DropY = 0;
    }
}

// The falling ball passes one chimney slot per frame and lands on top of the stack.
void Game::DropStep() {
    const GameCounters& counters = context_.records.counters;
    CopyChimneyPicture(chimneygb, chimneybackbuf);
    DrawChimneyBall(chimneybackbuf.Hdc().surface, thrown.DropColor, player.BallFrame, thrown.DropY);
    thrown.DropY += 1;
    if (thrown.DropY == context_.records.levelParams.ChimneyCapacity - counters.ChimneyCount) {
        thrown.Dropping = false;
        StackBall(thrown.DropColor);
        CopyChimneyPicture(chimneybackbuf, chimneygb);
    }
    CopyChimneyPicture(chimneybackbuf, chimney);
}

// A ball joins the chimney's stack; the one that fills it loses the game and starts the end
// delay.
void Game::StackBall(std::int32_t color) {
    GameCounters& counters = context_.records.counters;
    board.ChimneyBalls(counters.ChimneyCount) = color;
    counters.ChimneyCount += 1;
    if (counters.ChimneyCount == context_.records.levelParams.ChimneyCapacity) {
        clock.RevealTick = context_.app.Now();
        context_.PlaySnd("lose");
    }
}

// The uncovered board for EndDelay ms after the chimney filled, then the game-over picture
// (the field keeps showing the last frame behind it).
void Game::LostStateFrame() {
    const SharedRecords& records = context_.records;
    if (ElapsedMs(context_.app.Now(), clock.RevealTick) < records.settings.EndDelay.ToNumber()) {
        CopySceneToFrame();
        const int n = records.levelParams.BoardSize;
        ForEachCell(n, [&](int column, int row) {
            if (HoldsBall(board.Board(column, row))) DrawUncoveredCell(column, row);
        });
        RedrawAnimation(false);
        WritePlayClock();
    } else {
        PlaceEndPicture(losepict);
    }
}

// The last explosions, each frame taking off the whole time since the final hit, then the
// win picture. The clock keeps the time of the final hit's frame. The "win" sound plays once,
// in the first frame of the won state.
void Game::WonStateFrame() {
    if (winSoundDue_) {
        winSoundDue_ = false;
        context_.PlaySnd("win");
    }
    CopySceneToFrame();
    const int n = context_.records.levelParams.BoardSize;
    ForEachCell(n, [&](int column, int row) {
        std::int32_t& code = board.Board(column, row);
        if (!IsExploding(code)) return;
        DrawExplodingCell(column, row);
        CountDownExplosion(code, clock.ExplodeTick);
    });
    if (ElapsedMs(context_.app.Now(), clock.ExplodeTick) > kWinPictureDelayMs) {
        PlaceEndPicture(winpict);
    }
}

}  // namespace zv
