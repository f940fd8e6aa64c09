#pragma once

// What a scripted player reads off a running game beyond what the game tells itself (where a
// cell lies: the board's geometry; whether a throw can start: Game::ThrowCanStart): where a
// field pixel is on the screen, how many balls are left, and which covered balls it could
// throw at.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/surface.h"
#include "play/board_cells.h"
#include "play/game.h"
#include "shared/records.h"

namespace zv::testing_support {

/// A board cell: column c of row r.
struct Cell {
    int c = 0;
    int r = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// The screen pixel of pixel (x, y) of the play field.
inline gdi::Point FieldScreenPoint(const Game& game, double x, double y) {
    const gdi::Rect inner = game.field.InnerPixelBounds();
    const gdi::Rect form = game.ScreenRect();
    return {form.left + inner.left + static_cast<int>(std::floor(x)),
            form.top + inner.top + static_cast<int>(std::floor(y))};
}
/// The balls still on the board (0 for a ball set whose colour count the table cannot hold).
inline int BallsLeft(const SharedRecords& records) {
    const int colors = static_cast<int>(records.ballSet.SetColors.ToNumber());
    if (colors < 0 || colors >= static_cast<int>(records.counters.ColorCount.size())) return 0;
    return records.counters.ColorCount[static_cast<std::size_t>(colors)];
}

/// Whether a ball on the board is exploding.
inline bool AnyExploding(const Game& game, int boardSize) {
    bool exploding = false;
    ForEachCell(boardSize, [&](int c, int r) { exploding |= IsExploding(game.board.Board(c, r)); });
    return exploding;
}

/// The covered balls whose colour matches the ball in hand (matching), does not (!matching),
/// or any (nullopt), row by row; the top-left cell comes last, since a miss there holds every
/// throw while it shows.
inline std::vector<Cell> CoveredBalls(const Game& game, int boardSize,
                                      std::optional<bool> matching) {
    std::vector<Cell> cells;
    bool corner = false;
    ForEachCell(boardSize, [&](int c, int r) {
        const std::int32_t code = game.board.Board(c, r);
        if (!HoldsBall(code) || !IsCovered(game.board.Reveal(c, r))) return;
        if (matching && (BallColorOf(code) == game.player.BallColor) != *matching) return;
        if (c == 0 && r == 0) {
            corner = true;
        } else {
            cells.push_back(Cell{c, r});
        }
    });
    if (corner) cells.push_back(Cell{0, 0});
    return cells;
}

/// The first of CoveredBalls, if any.
inline std::optional<Cell> FirstCoveredBall(const Game& game, int boardSize, bool matching) {
    const std::vector<Cell> cells = CoveredBalls(game, boardSize, matching);
    if (cells.empty()) return std::nullopt;
    return cells.front();
}

}  // namespace zv::testing_support
