#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/gdi/blit.h"
#include "platform/picture.h"
#include "play/board_cells.h"

namespace zv::testing_support {

/// A play screen set up as a new game sets it up, without the play loop, so that a test drives
/// FrameStep itself and moves the virtual clock between frames.
class FrameFixture : public GameFixture {
protected:
    static constexpr std::int32_t kExplodeTime = 600;

    FrameFixture() {
        Records().settings.ExplodeTime = kExplodeTime;
        Records().settings.EndDelay = 3000;
    }

    /// Lays the screen out for a board of boardSize cells, loads the ball set, fills the board
    /// on a fixed seed and hands the player a ball: the state of a game right after its start.
    void Start(int boardSize, std::uint32_t seed = 7) {
        SharedRecords& r = Records();
        r.levelParams.BoardSize = static_cast<std::int16_t>(boardSize);
        game->Form_Activate();
        game->ballset.SetPicture(LoadPicture(r.ballSet.BallSetFile));
        game->ballsetbw.SetPicture(LoadPicture(r.ballSet.BallSetMaskFile));
        context.random.Seed(seed);
        game->FillBoard();
        r.counters.ChimneyCount = 0;
        gdi::StretchBlt(game->chimneygb.Hdc().surface, 0, 0, ChimneyW(), ChimneyH(),
                        game->chimneybg.Hdc().surface, 0, 0, 128, 512, gdi::Rop::SrcCopy);
        game->NextBall();
        game->thrown.Dropping = false;
        game->thrown.Bouncing = false;
        game->thrown.BallFlying = false;
        r.flags = {};
        r.flags.GameActive = true;
        r.counters.Score = r.counters.Moves = r.counters.Matches = 0;
        r.counters.BonusCounter = 0;
        game->clock.RevealTick = game->clock.ClockBase = game->clock.AnimTick = app.Now();
        game->clock.ExplodeTick = game->clock.ExplodeNow = app.Now();
    }

    /// Ends the opening display: every cell covered, the play clock past RevealTime.
    void EndOpening() {
        for (int row = 0; row < 21; ++row) {
            for (int column = 0; column < 21; ++column) game->board.Reveal(column, row) = 0;
        }
        game->clock.ClockBase = app.Now() - static_cast<std::uint32_t>(RevealTime() + 1);
    }

    /// Sets the board's cells, one string per row: '.' empty, '0'-'9' a ball of that colour,
    /// '*' an exploding ball (code ExplodeTime). Every cell is covered, and ColorCount is
    /// counted from the board.
    void SetBoard(const std::vector<std::string>& rows) {
        SharedRecords& r = Records();
        const int colors = static_cast<int>(r.ballSet.SetColors.ToNumber());
        r.counters.ColorCount.fill(0);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
            const std::string& line = rows[static_cast<std::size_t>(row)];
            for (int column = 0; column < static_cast<int>(line.size()); ++column) {
                const char cell = line[static_cast<std::size_t>(column)];
                std::int32_t code = 0;
                if (cell == '*') code = r.settings.ExplodeTime;
                if (cell >= '0' && cell <= '9') {
                    code = BallCode(cell - '0');
                    ++r.counters.ColorCount[static_cast<std::size_t>(cell - '0')];
                    ++r.counters.ColorCount[static_cast<std::size_t>(colors)];
                }
                game->board.Board(column, row) = code;
                game->board.Reveal(column, row) = 0;
            }
        }
    }

    /// The board's cells as SetBoard takes them.
    std::vector<std::string> BoardText() {
        const int n = Records().levelParams.BoardSize;
        std::vector<std::string> rows;
        for (int row = 0; row <= n - 2; ++row) {
            std::string text;
            for (int column = 0; column <= n - 1 - row % 2; ++column) {
                const std::int32_t code = game->board.Board(column, row);
                text += code == 0  ? '.'
                        : code > 0 ? '*'
                                   : static_cast<char>('0' + BallColorOf(code));
            }
            rows.push_back(text);
        }
        return rows;
    }

    /// A throw at a cell whose point is the ball's own centre, so it arrives in the next frame.
    void ThrowAt(int column, int row) {
        game->thrown.TargetCol = column;
        game->thrown.TargetRow = row;
        game->thrown.TargetX = static_cast<float>(game->player.BallX);
        game->thrown.TargetY = static_cast<float>(game->player.BallY);
        game->thrown.BallFlying = true;
    }

    /// Lets the virtual clock run on by ms.
    void Advance(std::uint32_t ms) { app.WaitUntil(app.Now() + ms); }

    double RevealTime() { return Records().levelParams.RevealTime.ToNumber(); }
    int ChimneyW() { return static_cast<int>(game->chimney.ScaleWidth()); }
    int ChimneyH() { return static_cast<int>(game->chimney.ScaleHeight()); }
    std::int16_t ColorsLeft() {
        const int colors = static_cast<int>(Records().ballSet.SetColors.ToNumber());
        return Records().counters.ColorCount[static_cast<std::size_t>(colors)];
    }
    int CountOf(const std::string& sound) {
        int count = 0;
        for (const std::string& name : headless.Sounds()) count += name == sound ? 1 : 0;
        return count;
    }
};

}  // namespace zv::testing_support
