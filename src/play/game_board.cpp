#include "platform/vb/numbers.h"
#include "play/board_cells.h"
#include "play/game.h"

namespace zv {

namespace {

// The deepest the group marking goes: one level per ball, and no group holds more balls than
// the board's arrays have cells.
constexpr int kMaxGroupDepth = BoardArray<std::int32_t>::kSize * BoardArray<std::int32_t>::kSize;

// Int(u * count) for a fresh random fraction u: a colour or a frame pick. A count beyond the
// 32-bit range (a ball set's SetFrames of 1E+300) is error 6 (Overflow), as the run time has it.
std::int32_t Pick(vb::Random& random, double count) {
    return vb::CLng(vb::Int(random.Next() * count));
}

}  // namespace

int Game::SetColorCount() const {
    return vb::CInt(context_.records.ballSet.SetColors.ToNumber());
}

std::int16_t& Game::ColorCountOf(int color) {
    auto& counts = context_.records.counters.ColorCount;
    if (color < 0 || color >= static_cast<int>(counts.size())) {
        throw vb::RuntimeError(vb::ErrorNumber::SubscriptOutOfRange);
    }
    return counts[static_cast<std::size_t>(color)];
}

std::int32_t Game::RandomFrame() {
    return Pick(context_.random, context_.records.ballSet.SetFrames.ToNumber());
}

void Game::FillBoard() {
    const SharedRecords& records = context_.records;
    const int boardSize = records.levelParams.BoardSize;
    const int colors = SetColorCount();
    const double revealTime = records.levelParams.RevealTime.ToNumber();

    for (int k = 0; k <= colors; ++k) ColorCountOf(k) = 0;
    std::int16_t& total = ColorCountOf(colors);
    ForEachCell(boardSize, [&](int column, int row) {
        const std::int32_t color = Pick(context_.random, colors);
        board.Board(column, row) = BallCode(color);
        board.Reveal(column, row) = revealTime;
        board.AnimFrame(column, row) = RandomFrame();
        std::int16_t& count = ColorCountOf(color);
        count = vb::Add16(count, 1);
        total = vb::Add16(total, 1);
    });
}

void Game::NextBall() {
    const BallSet& set = context_.records.ballSet;
    const double fieldW = field.ScaleWidth();
    const double fieldH = field.ScaleHeight();

    // A board ball seen at the front of the scene: scaled up by field width / board width.
    player.BallH = geometry.CellH * geometry.BallScale * fieldW / geometry.BoardW;
    player.BallW = player.BallH * set.SetBallW.ToNumber() / set.SetBallH.ToNumber();
    player.BallX = fieldW / 2;
    player.BallY = fieldH - player.BallH / 2;
    // Drawn again while the colour has no ball left: uniform among the colours on the board.
    // There must be a colour to hand out: error 5, as for any procedure called where it cannot
    // do its work, when no colour 0 to SetColors - 1 has a ball left. With colours but no ball
    // of any (a board size that makes no cells) the draw could never end. With SetColors 0
    // it would end at once, but on no colour of the set: it always draws 0, and entry 0 of the
    // counts is then the total of the balls on the board.
    const int colors = SetColorCount();
    bool anyLeft = false;
    for (int color = 0; color < colors && !anyLeft; ++color) anyLeft = ColorCountOf(color) > 0;
    if (!anyLeft) throw vb::RuntimeError(vb::ErrorNumber::InvalidProcedureCall);
    do {
        player.BallColor = Pick(context_.random, colors);
    } while (ColorCountOf(player.BallColor) <= 0);
    player.BallFrame = RandomFrame();
    player.BallReady = true;
}

std::int32_t Game::ExplodeGroup(double column, double row) {
    return MarkGroup(vb::CLng(column), vb::CLng(row), 1);
}

// Depth first, as the group's sounds are ordered: each ball is marked (its code turns positive)
// before its neighbours are examined, so no ball is entered twice. A negative ExplodeTime marks
// a ball with a code that still reads as a ball, of the colour of ExplodeTime's low bits; when
// that is the thrown colour the marking enters its balls again and again without end. Deeper
// than the board has cells, it has done so: error 28, the run time's stack running out, before
// the real stack does.
std::int32_t Game::MarkGroup(int column, int row, int depth) {
    if (depth > kMaxGroupDepth) throw vb::RuntimeError(vb::ErrorNumber::OutOfStackSpace);
    const int n = context_.records.levelParams.BoardSize;
    const int c = column;
    const int r = row;
    std::int32_t count = 1;
    context_.PlaySnd("explosion02");
    board.Board(c, r) = context_.records.settings.ExplodeTime;

    const auto visit = [&](int nc, int nr) {
        const std::int32_t code = board.Board(nc, nr);
        if (BallColorOf(code) == player.BallColor && HoldsBall(code)) {
            count += MarkGroup(nc, nr, depth + 1);
        }
    };
    if (c > 0) visit(c - 1, r);
    if (c < n - 1 - r % 2) visit(c + 1, r);
    // The last cell of an even row has no cell straight above or below it.
    if (r > 0 && c < n - 1) visit(c, r - 1);
    if (r < n - 2 && c < n - 1) visit(c, r + 1);
    if (r % 2 == 1) {
        if (r > 0) visit(c + 1, r - 1);
        if (r < n - 2) visit(c + 1, r + 1);
    } else {
        if (c > 0 && r > 0) visit(c - 1, r - 1);
        if (c > 0 && r < n - 2) visit(c - 1, r + 1);
    }
    return count;
}

}  // namespace zv
