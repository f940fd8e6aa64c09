#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace zv {

/// A board cell: column `column` of row `row`.
struct BoardCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

/// A point of the play field, in field pixels (fractions of a pixel kept).
struct FieldPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const FieldPoint&, const FieldPoint&) = default;
};

/// The board's place and size in field pixels, set by the layout, and where its cells lie.
///
/// Row r covers y from r x CellH over one CellH. Cell c of row r covers x from
/// BoardX + (r mod 2) x CellW / 2 + c x CellW over one CellW: odd rows stand half a cell to the
/// right.
struct BoardGeometry {
    double BoardX = 0;
    float BoardW = 0;
    double BoardH = 0;
    float CellW = 0;
    double CellH = 0;
    double BallScale = 0.9;
    std::int16_t AimDotSize = 0;

    /// The left edge of the cell (also of one beyond the board's edges).
    double CellLeft(int column, int row) const {
        const double cellW = CellW;
        return BoardX + (row % 2) * cellW / 2 + column * cellW;
    }
    /// The top edge of the row.
    double CellTop(int row) const { return row * CellH; }
    /// The centre of the cell (also of one beyond the board's edges).
    FieldPoint CellCentre(int column, int row) const {
        return {CellLeft(column, row) + double{CellW} / 2, CellTop(row) + CellH / 2};
    }
    /// The cell under the point on a board of boardSize cells to an even row, or nothing when
    /// the point is off the board: above or below its rows, beside them, or in the half-cell
    /// strip at either end of an odd row.
    std::optional<BoardCell> CellAt(double x, double y, int boardSize) const {
        const double cellW = CellW;
        const double row = std::floor(y / CellH);
        const double shift = std::fmod(row, 2) * cellW / 2;
        const double column = std::floor((x - BoardX - shift) / cellW);
        const double lastRow = boardSize - 2;
        if (!(row >= 0 && row <= lastRow)) return std::nullopt;
        const int r = static_cast<int>(row);
        if (!(column >= 0 && column <= lastRow + 1 - r % 2)) return std::nullopt;
        return BoardCell{static_cast<int>(column), r};
    }
};

}  // namespace zv
