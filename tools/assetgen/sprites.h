#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "tools/assetgen/paint.h"

// The sprites of the program folder: the ball sets, the explosion sheet, the aim dot, the chimney
// tube, the field's pointer and the program icon. The game draws a sprite as its mask with AND
// and its picture with XOR, so each sprite is painted together with its coverage and finished
// into an exact black-and-white mask and a picture that is black outside the sprite.
namespace zv::assetgen::sprites {

/// A sprite's picture and its mask: mask black where the sprite is and white elsewhere, picture
/// black wherever the mask is white.
struct MaskedPair {
    gdi::OwnedSurface picture;
    gdi::OwnedSurface mask;
};

/// A sprite being painted: its colours laid over black (`paint`) and, in the same places, white
/// laid over black by the same coverage (`cover`), so cover tells how much of each pixel the
/// sprite fills. Details inside a shape already painted go to `paint` only.
struct SpriteCanvas {
    SpriteCanvas(int width, int height) : paint(width, height), cover(width, height) {}

    int Width() const { return paint.Width(); }
    int Height() const { return paint.Height(); }

    /// Lays c over pixel (x, y) with coverage alpha in both the colours and the coverage.
    void Blend(int x, int y, Color c, float alpha) {
        paint.Blend(x, y, c, alpha);
        cover.Blend(x, y, kWhiteColor, alpha);
    }
    void FillEllipse(float x, float y, float w, float h, Color c) {
        paint.FillEllipse(x, y, w, h, c);
        cover.FillEllipse(x, y, w, h, kWhiteColor);
    }
    void FillPolygon(const std::vector<Vec2>& points, Color c) {
        paint.FillPolygon(points, c);
        cover.FillPolygon(points, kWhiteColor);
    }

    /// The finished sprite: a pixel covered at least half belongs to it and takes its own colour
    /// (the painted colour divided by the coverage, so edges keep the shape's rim colour instead
    /// of fading to black); every other pixel is outside.
    MaskedPair Finish() const;

    Canvas paint;
    Canvas cover;
};

/// Samples per pixel side when a shape is shaded point by point.
inline constexpr int kShadeSamples = 4;

/// Paints a shape point by point over the pixels of box: shade(px, py) gives the colour at a
/// point (canvas pixels, centre of pixel x at x + 0.5) or nothing when the point lies outside the
/// shape. Each pixel takes the mean colour of its points inside, laid on by the share of its
/// points inside.
template <class Shade>
void ShadeShape(SpriteCanvas& canvas, gdi::Rect box, Shade&& shade) {
    constexpr float kStep = 1.0f / kShadeSamples;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            Color sum;
            int hits = 0;
            for (int sy = 0; sy < kShadeSamples; ++sy) {
                for (int sx = 0; sx < kShadeSamples; ++sx) {
                    const float px =
                        static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * kStep;
                    const float py =
                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * kStep;
                    const std::optional<Color> c = shade(px, py);
                    if (!c) continue;
                    sum = sum + *c;
                    ++hits;
                }
            }
            if (hits == 0) continue;
            canvas.Blend(x, y, sum * (1.0f / static_cast<float>(hits)),
                         static_cast<float>(hits) / (kShadeSamples * kShadeSamples));
        }
    }
}

/// A ball set: its pictures and the values its Sets.cfg record gives.
struct BallSet {
    std::string name;  ///< file names are <name>.png and <name>_mask.png
    int colors = 0;
    int frames = 0;
    int layout = 0;  ///< 0: colours along x, frames along y; 1: frames along x, colours along y
    int ballW = 0;
    int ballH = 0;
    MaskedPair sheet;
};

/// Where the image of a colour in an animation frame lies in a sheet of the given layout.
inline gdi::Point BallCell(const BallSet& set, int color, int frame) {
    const int column = set.layout == 0 ? color : frame;
    const int row = set.layout == 0 ? frame : color;
    return {column * set.ballW, row * set.ballH};
}

/// The default set: 7 glossy balls of 63 x 63, one frame, colours along x.
BallSet MakeClassicSet();
/// 8 pearly balls of 63 x 63 in 4 frames in which the light and a sparkle move, layout 0.
BallSet MakeShimmerSet();
/// 6 cut gems of 48 x 54 in 3 frames in which the facets glint in turn, layout 1.
BallSet MakeGemSet();

/// A glossy ball, lit from the upper left (lightX, lightY: the light's direction across the
/// picture; it also comes from the front).
struct BallLook {
    Color base;
    float lightX = -0.5f;
    float lightY = -0.62f;
};
/// The colour of the ball's surface at (nx, ny), the point's offset from the centre as a
/// fraction of the radius (inside the unit disc).
Color ShadeBallSurface(float nx, float ny, const BallLook& look);
/// Paints a glossy ball in the box of side `size` at (x, y).
void PaintBall(SpriteCanvas& canvas, float x, float y, float size, const BallLook& look);

/// Lays a sprite over a picture by its coverage, anti-aliased: for pictures without a mask.
void Composite(Canvas& picture, const SpriteCanvas& sprite);

/// The explosion sheet: 16 frames of 64 x 64 in 2 columns and 8 rows, a flash to smoke.
MaskedPair MakeExplosion();
/// The aim dot: a shaded blue disc, 16 x 16.
MaskedPair MakeAimDot();
/// The empty chimney tube, 128 x 512.
Canvas MakeChimney();
/// The field's pointer: a 32 x 32 target of concentric rings, hot spot at its centre (16, 16).
MaskedPair MakeTarget();
/// The program icon, 32 x 32.
Canvas MakeIcon();

}  // namespace zv::assetgen::sprites
