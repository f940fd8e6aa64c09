#pragma once

#include <cstdint>

namespace zv {

// A board cell's code: 0 when empty, -(128 + colour) for a ball, and above 0 for an exploding
// ball (the milliseconds its explosion still lasts).

inline constexpr std::int32_t kBallCodeBase = 128;

/// The code of a cell holding a ball of the colour.
constexpr std::int32_t BallCode(std::int32_t color) {
    return -(kBallCodeBase + color);
}

/// Whether the cell code is a ball still on the board (covered or not).
constexpr bool HoldsBall(std::int32_t code) {
    return code < 0;
}

/// Whether a cell whose reveal countdown (ms it stays uncovered) stands at the value is covered.
constexpr bool IsCovered(double revealMs) {
    return revealMs <= 0;
}

/// Whether the cell code is an exploding ball.
constexpr bool IsExploding(std::int32_t code) {
    return code > 0;
}

/// The colour of a ball's cell code: the low six bits of its negation.
constexpr std::int32_t BallColorOf(std::int32_t code) {
    return (-code) & 63;
}

/// Calls visit(column, row) for every cell of a board of the size, row by row from the top:
/// rows 0 to size - 2, each of size cells but the odd rows, which stand half a cell to the
/// right and hold one cell less.
template <class Visit>
void ForEachCell(int boardSize, Visit&& visit) {
    for (int row = 0; row <= boardSize - 2; ++row) {
        for (int column = 0; column <= boardSize - 1 - row % 2; ++column) visit(column, row);
    }
}

}  // namespace zv
