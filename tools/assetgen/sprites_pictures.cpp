// The chimney tube, the field's target pointer and the program icon.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/sprites.h"

namespace zv::assetgen::sprites {

namespace {

constexpr int kTubeW = 128;
constexpr int kTubeH = 512;
// The game draws a chimney ball from 21/128 of the tube's width, one slot high, and the slots
// run from the picture's top row to its bottom row. On a wide chimney a ball is 89 of the 128
// pixels wide (the tube is 1.4382 ball widths wide); on a narrow one the box's border takes a
// larger share of the width and the rounding to whole pixels adds to it, so that on small
// screens the balls reach from x = 17 to 122. The tube's inside, its glass and hollow, therefore
// runs the picture's full height over x = 8 to 123, and brass clamps hold it from beside it,
// never across it. The inside is painted in cool colours (more blue than red) and all around
// it, stone and brass, in warm ones, so that the inside can be told by its colour alone.
constexpr float kHollowLeft = 20.0f;
constexpr float kHollowRight = 111.0f;
constexpr float kGlass = 12.0f;  // thickness of the glass wall
constexpr float kTubeLeft = kHollowLeft - kGlass;
constexpr float kTubeRight = kHollowRight + kGlass;
// The left clamp reaches over the outer part of the left glass wall, where no ball comes.
constexpr float kClampLip = 7.0f;
constexpr float kClampH = 28.0f;
constexpr float kClampInset = 8.0f;  // from the picture's top and bottom edges

// The wall the tube stands against: dark, faintly textured, warm stone.
void PaintTubeBackdrop(Canvas& c) {
    c.VerticalGradient(0, 0, kTubeW, kTubeH, Color::Rgb(58, 50, 44), Color::Rgb(31, 27, 24));
    c.AddNoise(0, 0, kTubeW, kTubeH, 6.0f, 0.18f, 4242);
}

// Light across a cylinder seen from the front: u runs from -1 (left edge) to 1 (right edge).
float CylinderLight(float u) {
    const float nz = std::sqrt(std::max(0.0f, 1.0f - u * u));
    return 0.35f + 0.65f * Clamp01(nz * 0.8f - u * 0.35f);
}

// The glass tube from the picture's top to its bottom: it runs on past both edges.
void PaintTubeBody(Canvas& c) {
    const float centre = (kTubeLeft + kTubeRight) / 2;
    const float half = (kTubeRight - kTubeLeft) / 2;
    for (int y = 0; y < kTubeH; ++y) {
        const float depth = static_cast<float>(y) / kTubeH;
        for (int x = static_cast<int>(kTubeLeft); x < static_cast<int>(kTubeRight); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float u = (px - centre) / half;
            const float light = CylinderLight(u);
            Color colour;
            if (px < kHollowLeft || px >= kHollowRight) {
                // The glass wall seen edge on: bright, slightly green-blue.
                colour = Color::Rgb(120, 160, 176) * light;
            } else {
                // The hollow: the back of the tube, dim, lighter toward the middle.
                const float back = CylinderLight((px - centre) / (kHollowRight - centre));
                colour = Mix(Color::Rgb(14, 24, 38), Color::Rgb(52, 76, 98), back * back) *
                         (1.0f - 0.2f * depth);
            }
            c.Set(x, y, colour);
        }
    }
    c.AddNoise(kHollowLeft, 0, kHollowRight - kHollowLeft, kTubeH, 14.0f, 0.05f, 77);
    // Streaks of reflected light running down the glass, and the edges of the walls.
    const auto streak = [&](float x, float w, float strength) {
        for (int y = 0; y < kTubeH; ++y) {
            for (int px = static_cast<int>(x - w); px <= static_cast<int>(x + w); ++px) {
                const float d = (static_cast<float>(px) + 0.5f - x) / w;
                c.Blend(px, y, kWhiteColor, strength * Clamp01(1.0f - d * d));
            }
        }
    };
    streak(kTubeLeft + 5.0f, 2.6f, 0.75f);
    streak(kTubeLeft + 9.0f, 0.9f, 0.35f);
    streak(kHollowLeft + 9.0f, 3.5f, 0.12f);
    streak(kTubeRight - 4.0f, 1.3f, 0.45f);
    const Color edge = Color::Rgb(10, 14, 20);
    c.FillRect(kTubeLeft, 0, 1.2f, kTubeH, edge);
    c.FillRect(kTubeRight - 1.2f, 0, 1.2f, kTubeH, edge);
    c.FillRect(kHollowLeft - 0.6f, 0, 1.0f, kTubeH, Mix(edge, Color::Rgb(90, 120, 140), 0.4f));
    c.FillRect(kHollowRight - 0.4f, 0, 1.0f, kTubeH, Mix(edge, Color::Rgb(90, 120, 140), 0.4f));
}

// A polished brass block from left to right, y from top to top + h: rounded across its height,
// lit a third of the way down, with the lamp's gleam left of its middle.
void PaintBrass(Canvas& c, float left, float right, float top, float h) {
    for (int y = static_cast<int>(top); y < static_cast<int>(top + h); ++y) {
        const float v = (static_cast<float>(y) + 0.5f - top) / h;
        const float band = 0.4f + 0.6f * std::exp(-(v - 0.32f) * (v - 0.32f) / 0.03f) - 0.25f * v;
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            const float u = (static_cast<float>(x) + 0.5f - left) / (right - left);
            const float gleam = 0.5f * std::exp(-(u - 0.3f) * (u - 0.3f) / 0.02f);
            const float light = Clamp01(band * (0.85f + gleam));
            c.Set(x, y, Mix(Color::Rgb(58, 46, 30), Color::Rgb(255, 240, 200), light));
        }
    }
    const Color dark = Color::Rgb(26, 22, 16);
    c.FillRect(left, top, right - left, 1.0f, dark);
    c.FillRect(left, top + h - 1.0f, right - left, 1.0f, dark);
    c.FillRect(left, top, 1.0f, h, dark);
    c.FillRect(right - 1.0f, top, 1.0f, h, dark);
}

// A domed brass rivet centred on (x, y), with its dark seat round it.
void PaintRivet(Canvas& c, float x, float y) {
    c.FillEllipse(x - 3.0f, y - 3.0f, 6.0f, 6.0f, Color::Rgb(44, 34, 22));
    c.ShadedBall(x - 2.5f, y - 2.5f, 5.0f, Color::Rgb(190, 150, 80));
}

// The shadow a clamp casts down the stone and the glass: `rows` rows below y = from, over
// x from left to right, darkest next to the clamp.
void PaintClampShadow(Canvas& c, float from, int rows, float left, float right) {
    for (int i = 0; i < rows; ++i) {
        const float k = 0.45f * (1.0f - static_cast<float>(i) / static_cast<float>(rows));
        const int y = static_cast<int>(from) + i;
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            c.Set(x, y, c.Get(x, y) * (1.0f - k));
        }
    }
}

// A pair of brass clamps gripping the tube's sides, y from top to top + kClampH: the left one
// reaches over the outer part of the glass wall, the right one hugs the glass from outside and
// runs on past the picture's right edge.
void PaintClamps(Canvas& c, float top) {
    const float leftEnd = kTubeLeft + kClampLip;
    PaintClampShadow(c, top + kClampH, 5, 0, leftEnd);
    PaintClampShadow(c, top + kClampH, 5, kTubeRight, kTubeW);
    PaintBrass(c, 0, leftEnd, top, kClampH);
    PaintBrass(c, kTubeRight, kTubeW + 1.0f, top, kClampH);
    PaintRivet(c, leftEnd / 2, top + kClampH / 2);
}

// The target's rings, by distance from the hot spot: an outer ring of red between white and
// black, a clear gap that shows what is aimed at, and a red bead in the middle.
std::optional<Color> TargetAt(float distance) {
    const Color red = Color::Rgb(230, 24, 24);
    if (distance > 15.2f) return std::nullopt;
    if (distance > 14.0f) return kBlackColor;
    if (distance > 12.8f) return kWhiteColor;
    if (distance > 10.0f) return red;
    if (distance > 8.8f) return kWhiteColor;
    if (distance > 7.6f) return kBlackColor;
    if (distance > 4.6f) return std::nullopt;
    if (distance > 3.4f) return kBlackColor;
    if (distance > 2.3f) return kWhiteColor;
    return red;
}

}  // namespace

Canvas MakeChimney() {
    Canvas c(kTubeW, kTubeH);
    PaintTubeBackdrop(c);
    PaintTubeBody(c);
    PaintClamps(c, kClampInset);
    PaintClamps(c, kTubeH - kClampInset - kClampH);
    return c;
}

MaskedPair MakeTarget() {
    SpriteCanvas canvas(32, 32);
    // The hot spot is pixel (16, 16), whose centre is (16.5, 16.5).
    ShadeShape(canvas, {0, 0, 32, 32}, [](float x, float y) {
        const float dx = x - 16.5f;
        const float dy = y - 16.5f;
        return TargetAt(std::sqrt(dx * dx + dy * dy));
    });
    return canvas.Finish();
}

Canvas MakeIcon() {
    Canvas icon(32, 32);
    BrickWallStyle wall;
    wall.brickW = 13;
    wall.brickH = 6;
    wall.mortar = 1.5f;
    wall.brick = Color::Rgb(160, 60, 40);
    wall.seed = 31;
    PaintBrickWall(icon, 0, 0, 32, 32, wall);
    SpriteCanvas balls(32, 32);
    PaintBall(balls, 8.5f, 2.0f, 15.0f, BallLook{Color::Rgb(70, 200, 60)});
    PaintBall(balls, 1.0f, 15.5f, 15.5f, BallLook{Color::Rgb(226, 30, 36)});
    PaintBall(balls, 15.5f, 15.5f, 15.5f, BallLook{Color::Rgb(40, 86, 236)});
    Composite(icon, balls);
    return icon;
}

}  // namespace zv::assetgen::sprites
