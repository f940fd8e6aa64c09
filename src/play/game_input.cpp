#include <cmath>
#include <optional>

#include "platform/backend/key_codes.h"
#include "platform/vb/numbers.h"
#include "play/board_cells.h"
#include "play/game.h"

namespace zv {

namespace {

using backend::kKeyEscape;
using backend::kKeyN;
using backend::kKeyX;

// The game's value of pi, a little above the true one; the aim follows it.
constexpr double kPi = 3.14159267;

}  // namespace

void Game::Form_KeyDown(int& keyCode, int /*shift*/) {
    // A key acts once, when it goes down: a key held down repeats its KeyDown, and those
    // repeats neither act nor beep. Held, Esc would pause and resume by turns, and N start
    // game after game.
    if (context_.app.KeyRepeating()) return;
    switch (keyCode) {
        case kKeyEscape:
            if (context_.records.flags.Paused) {
                ResumeGame();
            } else {
                PauseGame();
            }
            break;
        case kKeyX:
            ExitToMenu();
            break;
        case kKeyN:
            NewGame();
            break;
        default:
            break;
    }
    context_.PlaySnd("beep");
}

void Game::PauseGame() {
    context_.records.flags.Paused = true;
    clock.PauseTick = context_.app.Now();
    // The frame behind the pause menu shows every ball covered.
    FrameStep();
    ShowFrame();
    screens_.PauseMenuForm().Show();
}

void Game::ResumeGame() {
    context_.records.flags.Paused = false;
    clock.RevealTick = context_.app.Now();
    clock.ExplodeTick = context_.app.Now();
    // The play clock skips the pause; the countdowns restart from now.
    clock.ClockBase = clock.ClockBase + clock.ExplodeTick - clock.PauseTick;
    // A running game never stands under the pause menu, however it was resumed.
    screens_.PauseMenuForm().Hide();
}

void Game::field_MouseMove(int /*button*/, int /*shift*/, float x, float y) {
    const GameFlags& flags = context_.records.flags;
    if (!flags.GameActive || flags.Paused) return;
    const double boardH = geometry.BoardH;
    const double boardW = geometry.BoardW;

    // v: the pointer's height above the board's bottom edge; k stretches the sideways offset
    // most near that edge.
    double v = boardH - double{y};
    const double k = std::cos(kPi * v / boardH) * 0.4 + 1.3;
    double u = (double{x} - boardW / 2 - geometry.BoardX) * k;
    if (u == 0) u = 0.00000001;
    if (v < 0) v = 0;
    double a = std::atan(boardH / u);
    if (a < 0) a += kPi;
    player.AimX = std::cos(a) * (boardH / 4);
    player.AimY = v / 12 + boardH / 8;
}

bool Game::ThrowCanStart() const {
    return player.BallReady && !context_.records.flags.Paused && !thrown.BallFlying &&
           IsCovered(board.Reveal(0, 0));
}

void Game::field_MouseUp(int /*button*/, int /*shift*/, float x, float y) {
    SharedRecords& records = context_.records;
    if (!ThrowCanStart()) return;
    const std::optional<BoardCell> cell = geometry.CellAt(x, y, records.levelParams.BoardSize);
    if (!cell) return;
    const int c = cell->column;
    const int r = cell->row;
    // Only a covered ball is a target.
    if (!IsCovered(board.Reveal(c, r)) || !HoldsBall(board.Board(c, r))) return;

    thrown.TargetRow = r;
    thrown.TargetCol = c;
    thrown.TargetX = x;
    thrown.TargetY = y;
    thrown.BallFlying = true;
    records.counters.Moves = vb::Add16(records.counters.Moves, 1);
    Label6.SetCaption(vb::Str(records.counters.Moves));
    context_.PlaySnd("switch");
}

}  // namespace zv
