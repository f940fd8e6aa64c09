#include <algorithm>
#include <cmath>

#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/vb/numbers.h"
#include "play/game.h"

namespace zv {

namespace {

// The sizes and places the scene is built from, in field pixels.
struct SceneGeometry {
    double sw = 0;  // field's inner width and height
    double sh = 0;
    double boardX = 0;
    double boardW = 0;
    double boardH = 0;
    int d = 0;   // floor depth: rows between the back wall and the field's bottom edge
    int pw = 0;  // the picture's size
    int ph = 0;
};

// The last floor strip and the last wall strips work out to the row or column just past the
// picture; they show its last one instead.
int InsidePicture(int index, int size) {
    return std::clamp(index, 0, std::max(size - 1, 0));
}

void PaintBackWall(gdi::Surface scene, gdi::Surface picture, const SceneGeometry& g) {
    gdi::StretchBlt(scene, vb::CLng(g.boardX), 0, vb::CLng(g.boardW), vb::CLng(g.boardH), picture,
                    0, 0, g.pw, g.ph, gdi::Rop::SrcCopy);
}

// One-pixel rows from the field's bottom edge up to the back wall, each narrower than the one
// below, showing the picture upside down.
void PaintFloor(gdi::Surface scene, gdi::Surface picture, const SceneGeometry& g) {
    const int wallBottom = vb::CLng(g.boardH);
    for (int i = 1; i <= g.d; ++i) {
        const int sourceRow = InsidePicture(vb::CLng(static_cast<double>(i) * g.ph / g.d), g.ph);
        const int x = vb::IntDiv(i * g.boardX, g.d);
        const int width = vb::CLng(g.sw - vb::IntDiv(i * 2 * g.boardX, g.d));
        gdi::StretchBlt(scene, x, wallBottom + g.d - i, width, 1, picture, 0, sourceRow, g.pw, 1,
                        gdi::Rop::SrcCopy);
    }
}

// One-pixel columns from each outer edge in to the board, shortening toward the back wall;
// each wall shows the whole picture squeezed, the right one mirrored.
void PaintSideWalls(gdi::Surface scene, gdi::Surface picture, const SceneGeometry& g) {
    for (int i = 1; i <= g.boardX; ++i) {
        const int sourceColumn =
            InsidePicture(vb::IntDiv(static_cast<double>(i) * g.pw, g.boardX), g.pw);
        const int height = vb::CLng(g.sh - vb::IntDiv(static_cast<double>(i) * g.d, g.boardX));
        gdi::StretchBlt(scene, i, 0, 1, height, picture, sourceColumn, 0, 1, g.ph,
                        gdi::Rop::SrcCopy);
        gdi::StretchBlt(scene, vb::CLng(g.sw - i), 0, 1, height, picture, sourceColumn, 0, 1, g.ph,
                        gdi::Rop::SrcCopy);
    }
}

}  // namespace

void Game::paintbg() {
    const SharedRecords& records = context_.records;
    const int bgRow = records.settings.BgIndex - 1;
    SceneGeometry g;
    g.sw = field.ScaleWidth();
    g.sh = field.ScaleHeight();
    g.boardX = geometry.BoardX;
    g.boardW = geometry.BoardW;
    g.boardH = geometry.BoardH;
    g.d = vb::CInt(g.sh - g.boardH);
    // The picture's size from the background list, whole pixels (Int), by the run time's
    // rule: beyond the 32-bit range error 6.
    g.pw = vb::CLng(vb::Int(records.backgrounds.Cell(bgRow, 2).ToNumber()));
    g.ph = vb::CLng(vb::Int(records.backgrounds.Cell(bgRow, 3).ToNumber()));

    const gdi::Surface scene = backbuf.Hdc().surface;
    const gdi::Surface picture = background.Hdc().surface;
    const int sceneWidth = vb::CLng(g.sw);
    const int sceneHeight = vb::CLng(g.sh);
    // The few pixels no step reaches (the field's leftmost column, the ends of the lowest floor
    // rows) are black, like the room's edges beside them.
    gdi::FillRect(scene, {0, 0, sceneWidth, sceneHeight}, gdi::ColorRef{0});
    PaintBackWall(scene, picture, g);
    PaintFloor(scene, picture, g);
    PaintSideWalls(scene, picture, g);
    PaintEdges(g.sw, g.sh);
    gdi::BitBlt(picture, 0, 0, sceneWidth, sceneHeight, scene, 0, 0, gdi::Rop::SrcCopy);
}

void Game::PaintEdges(double sw, double sh) {
    const double boardX = geometry.BoardX;
    const double boardW = geometry.BoardW;
    const double boardH = geometry.BoardH;
    // backbuf draws in twips: each pixel position is handed over in twips.
    const auto edge = [this](double x1, double y1, double x2, double y2) {
        constexpr double t = forms::kTwipsPerPixel;
        backbuf.Line(x1 * t, y1 * t, x2 * t, y2 * t);
    };
    const gdi::ColorRef pen = backbuf.ForeColor();
    backbuf.SetForeColor(gdi::ColorRef{0});
    backbuf.SetDrawWidth(3);
    edge(boardX, 0, boardX, boardH);
    edge(boardX + boardW - 1, 0, boardX + boardW - 1, boardH);
    edge(boardX, boardH, boardX + boardW, boardH);
    edge(boardX, boardH, 0, sh);
    edge(boardX + boardW, boardH, sw, sh);
    backbuf.SetDrawWidth(1);
    backbuf.SetForeColor(pen);
}

}  // namespace zv
