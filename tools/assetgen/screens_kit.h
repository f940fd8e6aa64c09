#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/font.h"
#include "tools/assetgen/paint.h"

// Drawing pieces shared by the screen pictures: coverage masks, titles with outline, extrusion
// and bevel, the ball characters with their faces, stars, confetti and glows.
namespace zv::assetgen::screens {

/// How much of each pixel a shape covers, 0 to 1, on a grid the size of a canvas.
class Coverage {
public:
    Coverage(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The coverage at (x, y); 0 outside the grid.
    float At(int x, int y) const;
    void Set(int x, int y, float value);

    /// The union with other (per-pixel maximum); both have the same size.
    void Unite(const Coverage& other);
    /// The shape grown by radius pixels, anti-aliased.
    Coverage Dilated(float radius) const;
    /// The shape softened by three box blurs of the given radius.
    Coverage Blurred(int radius) const;
    /// The shape moved by (dx, dy) whole pixels.
    Coverage Shifted(int dx, int dy) const;
    /// The shape pulled along (dx, dy) per step for the given number of steps: a solid
    /// extrusion behind the original.
    Coverage Extruded(int dx, int dy, int steps) const;

    /// The bounding box of the pixels covered more than a trace: {left, top, right, bottom},
    /// right and bottom exclusive; all zero when nothing is covered.
    gdi::Rect Bounds() const;

private:
    int width_;
    int height_;
    std::vector<float> values_;
};

/// The coverage that a canvas painted white on black shows (its red channel).
Coverage CoverageOf(const Canvas& canvas);

/// Lays colour c over the canvas with the coverage as alpha, scaled by opacity.
void Paint(Canvas& canvas, const Coverage& shape, Color c, float opacity = 1.0f);
/// Lays a vertical gradient from top to bottom (over rows y0 to y1) through the coverage.
void PaintGradient(Canvas& canvas, const Coverage& shape, float y0, float y1, Color top,
                   Color bottom);
/// Lights the covered pixels as if the shape were a rounded relief lit from the upper left:
/// lighter toward the upper-left edges, darker toward the lower-right ones.
void PaintBevel(Canvas& canvas, const Coverage& shape, int softness, float strength);

/// The coverage of a line of text on a grid of the given size, its pen starting at x with the
/// top of the line at y. bounce[i] (when given) lifts letter i by that many pixels; spacing
/// adds pixels between letters. Glyphs are never clipped by their advance box.
Coverage TextCoverage(int width, int height, std::string_view text, const gdi::FontSpec& font,
                      float x, float y, float spacing = 0, const std::vector<float>& bounce = {});
/// The width of that line of text, spacing included.
float TextWidth(std::string_view text, const gdi::FontSpec& font, float spacing = 0);

/// @brief The look of a display title: a gradient face with a bevel, a solid extrusion, an
/// outline around both, a second outer outline and a soft drop shadow.
struct TitleStyle {
    Color faceTop = Color::Rgb(255, 240, 120);
    Color faceBottom = Color::Rgb(255, 150, 20);
    float bevel = 0.5f;
    int bevelSoftness = 2;
    Color extrusion = Color::Rgb(140, 60, 0);
    int extrudeSteps = 4;  ///< pixels of extrusion, down and right
    Color outline = Color::Rgb(40, 10, 5);
    float outlineWidth = 3;
    Color outerOutline = Color::Rgb(255, 255, 255);
    float outerOutlineWidth = 0;  ///< 0: none
    float shadowOpacity = 0.6f;   ///< 0: no shadow
    int shadowOffset = 6;
    int shadowBlur = 4;
    float gloss = 0.0f;  ///< strength of a light band over the top of the letters
};

/// Paints a title whose face covers `face` and returns its whole silhouette (face, extrusion
/// and outlines; the shadow is not part of it).
Coverage PaintTitle(Canvas& canvas, const Coverage& face, const TitleStyle& style);

/// The faces the ball characters can make.
enum class Mood {
    kGrin,      ///< eyes closed in delight, a broad open grin
    kSmile,     ///< round eyes, an open smile
    kStraight,  ///< round eyes, a straight mouth
    kShocked,   ///< wide eyes, raised brows, an open round mouth
    kWink,      ///< one eye winking, a smile
    kLaugh,     ///< eyes closed, a wide open laughing mouth with a tongue
    kSad,       ///< round eyes looking down, worried brows, a frown
};

/// A face drawn on a ball of radius r centred at (cx, cy), features in ink.
void DrawFace(Canvas& canvas, float cx, float cy, float r, Mood mood, Color ink);

/// A soft window-like shine on the upper left of a ball of radius r centred at (cx, cy).
void AddShine(Canvas& canvas, float cx, float cy, float r);

/// A glossy ball character: a soft shadow down and to the right (when shadowOpacity > 0), a
/// dark rim, the shaded ball and its face.
void DrawBallCharacter(Canvas& canvas, float cx, float cy, float r, Color base, Mood mood,
                       float shadowOpacity = 0.5f);

/// The points of a star with the given number of points, centred at (cx, cy), rotated by
/// angle radians.
std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int points, float angle);
/// A golden five-pointed star with a dark outline and a lighter centre.
void DrawStar(Canvas& canvas, float cx, float cy, float size, float angle, Color gold);
/// A four-pointed sparkle of light.
void DrawSparkle(Canvas& canvas, float cx, float cy, float size, Color c);

/// A small deterministic random-number source for scattering confetti and stars.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    /// A number in [0, 1).
    float Unit();
    /// A number in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint32_t state_;
};

/// A piece of confetti: a small rotated rectangle of colour c.
void DrawConfetti(Canvas& canvas, float cx, float cy, float w, float h, float angle, Color c);

/// Blends a radial glow of colour c over the canvas: full strength at the centre, fading to
/// nothing at the given radius (rx horizontally, ry vertically).
void RadialGlow(Canvas& canvas, float cx, float cy, float rx, float ry, Color c, float strength);
/// Darkens the canvas toward its corners by up to amount.
void Vignette(Canvas& canvas, float amount);
/// Darkens (amount > 0) the rows from y0 to y1, increasingly toward y1.
void DarkenDown(Canvas& canvas, float y0, float y1, float amount);

}  // namespace zv::assetgen::screens
