#include "platform/vb/numbers.h"
#include "platform/vb/runtime_error.h"
#include "play/game.h"

namespace zv {

namespace {

// Positions and sizes of controls are single-precision values; one beyond the single range
// (from a ball set's SetBallW of 1E+300) is error 6 (Overflow), as the run time has it.
double Single(double value) {
    return vb::CSng(value);
}

// a / b, where a zero divisor is the run time's division-by-zero error, as the game's level
// and ball-set values can make it.
double Divide(double a, double b) {
    if (b == 0) throw vb::RuntimeError(vb::ErrorNumber::DivisionByZero);
    return a / b;
}

// Places a value label right after its caption, on the caption's column point.
void PlacePair(forms::Label& caption, forms::Label& value, double columnPoint) {
    caption.SetLeft(Single(columnPoint - caption.Width() * 3 / 4));
    value.SetLeft(Single(caption.Left() + caption.Width()));
}

}  // namespace

void Game::Form_Activate() {
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    LayoutLabels(width, height);
    LayoutFieldAndChimney(width, height);
    // The aim points straight up until the pointer moves.
    player.AimY = 40;
    player.AimX = 0;
    SetBoardGeometry();
}

void Game::LayoutLabels(double width, double height) {
    Label1.SetTop(Single(height / 20 - Label1.Height() / 2));
    for (forms::Label* label : {&Label2, &Label3, &Label4, &Label5, &Label6, &Label8, &Label9}) {
        label->SetTop(Label1.Top());
    }
    PlacePair(Label1, Label2, width / 8);
    PlacePair(Label3, Label4, width * 3 / 8);
    PlacePair(Label5, Label6, width * 5 / 8);
    PlacePair(Label8, Label9, width * 7 / 8);
    Label7.SetTop(Single(height * 0.975 - Label1.Height() / 2));
    Label7.SetLeft(Single(width / 2 - Label7.Width() / 2));
}

void Game::LayoutFieldAndChimney(double width, double height) {
    const SharedRecords& records = context_.records;
    field.SetWidth(Single(width * 8 / 10));
    field.SetHeight(Single(height * 8.5 / 10));
    backbuf.SetWidth(field.Width());
    backbuf.SetHeight(field.Height());

    // One chimney slot is as high as the chimney over its capacity; a ball of the set drawn
    // that high, times 1.4382, is the tube's width.
    chimney.SetHeight(field.Height());
    const double slot = Divide(chimney.Height(), records.levelParams.ChimneyCapacity);
    const double ballWidth =
        Divide(slot * records.ballSet.SetBallW.ToNumber(), records.ballSet.SetBallH.ToNumber());
    chimney.SetWidth(Single(ballWidth * 1.4382));

    // Field and chimney form one block, centred across the form.
    field.SetLeft(Single((width - field.Width() - chimney.Width()) / 2));
    field.SetTop(Single(height / 10));
    chimney.SetLeft(Single(field.Left() + field.Width()));
    chimney.SetTop(field.Top());
    for (forms::PictureBox* buffer : {&chimneybackbuf, &chimneygb}) {
        buffer->SetWidth(chimney.Width());
        buffer->SetHeight(chimney.Height());
    }
}

void Game::SetBoardGeometry() {
    const double boardSize = context_.records.levelParams.BoardSize;
    const double w = field.ScaleWidth();
    const double h = field.ScaleHeight();
    geometry.BoardH = h * 7.5 / 10;
    geometry.BoardW = vb::CSng(w * 7 / 10);
    geometry.BoardX = w * 1.5 / 10;
    geometry.CellW = vb::CSng(Divide(geometry.BoardW, boardSize));
    geometry.CellH = Divide(geometry.BoardH, boardSize - 1);
    geometry.BallScale = 0.9;
    geometry.AimDotSize = vb::CInt(geometry.CellH * 0.9 * w / geometry.BoardW / 2);
}

}  // namespace zv
