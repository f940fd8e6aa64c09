#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

// A small painting kit for the program's generated pictures: a floating-point RGB canvas with
// anti-aliased shapes, gradients, shading, noise and text. Everything is deterministic: the
// same calls give the same pixels on every machine.
namespace zv::assetgen {

/// A colour with channels from 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;

    static constexpr Color Rgb(int red, int green, int blue) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                static_cast<float>(blue) / 255.0f};
    }
    friend constexpr Color operator+(Color lhs, Color rhs) {
        return {lhs.r + rhs.r, lhs.g + rhs.g, lhs.b + rhs.b};
    }
    friend constexpr Color operator*(Color lhs, float k) {
        return {lhs.r * k, lhs.g * k, lhs.b * k};
    }
    friend constexpr Color operator*(Color lhs, Color rhs) {
        return {lhs.r * rhs.r, lhs.g * rhs.g, lhs.b * rhs.b};
    }
};

constexpr Color kBlackColor{0, 0, 0};
constexpr Color kWhiteColor{1, 1, 1};

inline constexpr float kPi = 3.14159265358979f;

/// v limited to 0 to 1.
float Clamp01(float v);
/// 0 below edge0, 1 above edge1, a smooth S-curve between.
float SmoothStep(float edge0, float edge1, float x);

/// a + (b - a) * t.
Color Mix(Color a, Color b, float t);
/// The colour lightened (amount > 0, toward white) or darkened (amount < 0, toward black).
Color Shade(Color c, float amount);

/// A point or vector in canvas pixels; pixel (x, y) has its centre at (x + 0.5, y + 0.5).
struct Vec2 {
    float x = 0;
    float y = 0;
};

/// @brief A picture being painted, in floating-point RGB.
class Canvas {
public:
    Canvas(int width, int height, Color fill = kBlackColor);

    int Width() const { return width_; }
    int Height() const { return height_; }

    Color Get(int x, int y) const { return pixels_[Index(x, y)]; }
    /// Sets a pixel; outside the canvas nothing happens.
    void Set(int x, int y, Color c);
    /// Lays c over pixel (x, y) with coverage alpha (0 to 1); outside the canvas nothing happens.
    void Blend(int x, int y, Color c, float alpha);

    void Fill(Color c);
    void FillRect(float x, float y, float w, float h, Color c);
    /// Anti-aliased ellipse inside the box (x, y, w, h).
    void FillEllipse(float x, float y, float w, float h, Color c);
    /// Anti-aliased rounded rectangle.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    /// Anti-aliased polygon (non-zero winding), e.g. stars and mouths.
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    /// Anti-aliased line of the given width with round ends.
    void StrokeLine(Vec2 a, Vec2 b, float width, Color c);
    /// Anti-aliased ring (an ellipse outline of the given thickness, inside the box).
    void StrokeEllipse(float x, float y, float w, float h, float thickness, Color c);
    /// An arc of the ellipse inside the box from angle a0 to a1 (radians, 0 = +x, clockwise on
    /// screen since y grows downward), drawn with round ends: smiles and eyebrows.
    void StrokeArc(float x, float y, float w, float h, float a0, float a1, float width, Color c);
    /// A vertical gradient over the rectangle from top colour to bottom colour.
    void VerticalGradient(float x, float y, float w, float h, Color top, Color bottom);

    /// A glossy shaded ball in the box (x, y, size, size): base colour, lit from the upper left,
    /// with a rim shadow and a specular highlight. Anti-aliased edge over what lies below.
    void ShadedBall(float x, float y, float size, Color base);

    /// Text in a font of the toolkit (face, points, bold, italic), its top-left at (x, y),
    /// anti-aliased over the canvas. Returns the text's size in pixels.
    gdi::Size DrawText(std::string_view text, const gdi::FontSpec& font, float x, float y, Color c);
    /// The size the text would take.
    static gdi::Size MeasureText(std::string_view text, const gdi::FontSpec& font);

    /// Multiplies every pixel of the rectangle by 1 + amplitude * noise, noise from ValueNoise at
    /// the given scale: stone, wood and cloud textures.
    void AddNoise(float x, float y, float w, float h, float scale, float amplitude,
                  std::uint32_t seed);

    /// The canvas as a 24-bit picture (channels rounded to 0..255).
    gdi::OwnedSurface ToSurface() const;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    /// Calls coverage(px, py) for the pixels of the box and blends c by its result.
    template <class F>
    void Cover(float x0, float y0, float x1, float y1, Color c, F&& coverage);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

/// A number in [0, 1) for the point and the seed: the same on every machine, and without
/// visible pattern from one point or seed to the next.
float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);
/// Smooth value noise in [0, 1] at (x, y), with features about one unit apart; the same seed
/// gives the same field.
float ValueNoise(float x, float y, std::uint32_t seed);
/// Several octaves of ValueNoise (fractal noise), in [0, 1].
float FractalNoise(float x, float y, int octaves, std::uint32_t seed);

/// @brief A brick wall: rows of bricks of brickW x brickH pixels (every other row offset by half
/// a brick) with mortar joints of the given width, each brick a slightly different shade of
/// `brick`, bevelled and textured; the mortar textured too.
struct BrickWallStyle {
    float brickW = 60;
    float brickH = 24;
    float mortar = 4;
    Color brick = Color::Rgb(140, 36, 28);
    Color mortarColor = Color::Rgb(70, 62, 58);
    float variation = 0.18f;  ///< how much the bricks differ in shade
    std::uint32_t seed = 1;
};
void PaintBrickWall(Canvas& canvas, float x, float y, float w, float h,
                    const BrickWallStyle& style);

}  // namespace zv::assetgen
