#include <algorithm>

#include "platform/gdi/blit.h"
#include "platform/vb/numbers.h"
#include "play/board_cells.h"
#include "play/functii.h"
#include "play/game.h"

namespace zv {

namespace {

// The brick cover's part that is drawn, and one frame of the explosion sheet.
constexpr int kBrickW = 100;
constexpr int kBrickH = 52;
constexpr int kExplosionFrame = 64;
constexpr int kLastExplosionFrame = 15;
constexpr int kDotPicture = 16;
// The tube's wall: a chimney ball's left edge lies 21/128 of the chimney's width inside.
constexpr double kTubeWall = 21.0 / 128.0;

// A coordinate or size to the nearest whole pixel, ties to the even one, as the drawing calls
// take 32-bit whole numbers: beyond them (a ball image placed by a SetBallW of 1E+12) error 6
// (Overflow), as the run time has it.
int Px(double v) {
    return vb::CLng(v);
}

// A rectangle computed in floating point, each of its four numbers rounded on its own.
struct PixelRect {
    int x;
    int y;
    int w;
    int h;
};

PixelRect Round(double left, double top, double width, double height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

// A masked sprite: its mask ANDed in (black where the image is), then its picture XORed in
// (black outside the image), so the destination keeps its pixels around the image.
void DrawMasked(gdi::Surface target, const PixelRect& r, gdi::Surface mask, gdi::Surface picture,
                int srcX, int srcY, int srcW, int srcH) {
    gdi::StretchBlt(target, r.x, r.y, r.w, r.h, mask, srcX, srcY, srcW, srcH, gdi::Rop::SrcAnd);
    gdi::StretchBlt(target, r.x, r.y, r.w, r.h, picture, srcX, srcY, srcW, srcH,
                    gdi::Rop::SrcInvert);
}

}  // namespace

void Game::ReadDrawInputs() {
    const SharedRecords& records = context_.records;
    draw_.frame = backbuf.Hdc().surface;
    draw_.scene = background.Hdc().surface;
    draw_.brick = Brick.Hdc().surface;
    draw_.balls = ballset.Hdc().surface;
    draw_.ballMasks = ballsetbw.Hdc().surface;
    draw_.explosions = explozion.Hdc().surface;
    draw_.explosionMasks = explozionbw.Hdc().surface;
    draw_.dot = ball.Hdc().surface;
    draw_.dotMask = ballmask.Hdc().surface;
    draw_.fieldW = field.ScaleWidth();
    draw_.fieldH = field.ScaleHeight();
    const BallImageLayout layout = LayoutOf(records.ballSet);
    draw_.setLayout = layout.setLayout;
    draw_.setBallW = layout.ballW;
    draw_.setBallH = layout.ballH;
    draw_.explodeTime = records.settings.ExplodeTime;
}

// Every frame starts from the composed scene.
void Game::CopySceneToFrame() {
    gdi::BitBlt(draw_.frame, 0, 0, Px(draw_.fieldW), Px(draw_.fieldH), draw_.scene, 0, 0,
                gdi::Rop::SrcCopy);
}

// A covered ball: the brick, the cell shrunk by BallScale about its centre.
void Game::DrawCoveredCell(int column, int row) {
    const double cellW = geometry.CellW;
    const double margin = (1 - geometry.BallScale) / 2;
    const double left = geometry.CellLeft(column, row);
    const double top = geometry.CellTop(row);
    const PixelRect r = Round(left + cellW * margin, top + geometry.CellH * margin,
                              cellW * geometry.BallScale, geometry.CellH * geometry.BallScale);
    gdi::StretchBlt(draw_.frame, r.x, r.y, r.w, r.h, draw_.brick, 0, 0, kBrickW, kBrickH,
                    gdi::Rop::SrcCopy);
}

// An uncovered ball: as high as the brick, centred on the cell's centre line, as wide as the
// ball image's proportions make it.
void Game::DrawUncoveredCell(int column, int row) {
    const double centreX = geometry.CellCentre(column, row).x;
    const double top = geometry.CellTop(row);
    const double height = geometry.CellH * geometry.BallScale;
    const double width = height * draw_.setBallW / draw_.setBallH;
    const double margin = (1 - geometry.BallScale) / 2;
    const std::int32_t color = BallColorOf(board.Board(column, row));
    DrawBallSprite(draw_.frame, color, board.AnimFrame(column, row), centreX - width / 2,
                   top + geometry.CellH * margin, width, height);
}

// An exploding ball: a square of the row's height from the row's top, its frame running from
// 0 to 15 as the code counts down from ExplodeTime to 0.
void Game::DrawExplodingCell(int column, int row) {
    const double centreX = geometry.CellCentre(column, row).x;
    const double top = geometry.CellTop(row);
    const std::int32_t code = board.Board(column, row);
    const int frame = std::min(kLastExplosionFrame, Px(16 - 16.0 * code / draw_.explodeTime));
    const PixelRect r = Round(centreX - geometry.CellH / 2, top, geometry.CellH, geometry.CellH);
    DrawMasked(draw_.frame, r, draw_.explosionMasks, draw_.explosions,
               kExplosionFrame * (frame % 2), kExplosionFrame * (frame / 2), kExplosionFrame,
               kExplosionFrame);
}

// Four dots from the player's ball at rest along the aim vector, the largest at its tip.
void Game::DrawAimLine() {
    const double size = geometry.AimDotSize;
    const std::int16_t threeSizes = vb::Mul16(3, geometry.AimDotSize);
    const double smallSize = vb::CInt(threeSizes / 4.0);
    const double restingBall = geometry.CellH * geometry.BallScale * draw_.fieldW / geometry.BoardW;
    const double originX = draw_.fieldW / 2;
    const double originY = draw_.fieldH - restingBall / 2;
    DrawAimDot(originX + player.AimX, originY - player.AimY, size / 2, size);
    for (const int fifths : {4, 3, 2}) {
        DrawAimDot(originX + player.AimX * fifths / 5, originY - player.AimY * fifths / 5,
                   threeSizes / 8.0, smallSize);
    }
}

void Game::DrawAimDot(double centreX, double centreY, double offset, double size) {
    const PixelRect r = Round(centreX - offset, centreY - offset, size, size);
    DrawMasked(draw_.frame, r, draw_.dotMask, draw_.dot, 0, 0, kDotPicture, kDotPicture);
}

// The ball image of a colour in an animation frame, masked, stretched to the rectangle.
void Game::DrawBallSprite(gdi::Surface target, std::int32_t color, std::int32_t frame, double left,
                          double top, double width, double height) {
    const BallImageLayout layout{draw_.setLayout, draw_.setBallW, draw_.setBallH};
    DrawMasked(target, Round(left, top, width, height), draw_.ballMasks, draw_.balls,
               Px(BallSrcX(layout, color, frame)), Px(BallSrcY(layout, color, frame)),
               Px(draw_.setBallW), Px(draw_.setBallH));
}

// A chimney ball fills one slot's height (slot 0 at the top) and stands inside the tube's wall.
void Game::DrawChimneyBall(gdi::Surface target, std::int32_t color, std::int32_t frame, int slot) {
    const double width = chimney.ScaleWidth();
    const double height = chimney.ScaleHeight();
    const double slots = context_.records.levelParams.ChimneyCapacity;
    const double slotHeight = height / slots;
    DrawBallSprite(target, color, frame, width * kTubeWall, height * slot / slots,
                   draw_.setBallW * slotHeight / draw_.setBallH, height / slots);
}

// The empty tube with the remaining balls stacked from the bottom, each in a new random frame.
void Game::PaintChimneyStack() {
    const std::int32_t capacity = context_.records.levelParams.ChimneyCapacity;
    const gdi::Surface target = chimneygb.Hdc().surface;
    DrawEmptyChimney();
    for (int i = 0; i < context_.records.counters.ChimneyCount; ++i) {
        DrawChimneyBall(target, board.ChimneyBalls(i), RandomFrame(), capacity - 1 - i);
    }
}

void Game::CopyChimneyPicture(forms::PictureBox& source, forms::PictureBox& target) {
    gdi::BitBlt(target.Hdc().surface, 0, 0, Px(chimney.ScaleWidth()), Px(chimney.ScaleHeight()),
                source.Hdc().surface, 0, 0, gdi::Rop::SrcCopy);
}

// An end-of-game picture is shown centred on the form, in twips, in every end-state frame, so
// it stays centred whatever the screen's size.
void Game::PlaceEndPicture(forms::PictureBox& picture) {
    picture.SetVisible(true);
    picture.SetLeft((ScaleWidth() - picture.Width()) / 2);
    picture.SetTop((ScaleHeight() - picture.Height()) / 2);
}

}  // namespace zv
