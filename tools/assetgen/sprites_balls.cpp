// The round ball sets: the classic glossy balls and the pearly "shimmer" balls. Each colour also
// carries a small engraved symbol of its own, so that players who tell some colours apart badly
// can still tell the balls apart.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/assetgen/sprites.h"

namespace zv::assetgen::sprites {

namespace {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

Vec3 Normalized(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The symbols, in coordinates where the symbol fills the unit disc, y downward.
enum class Mark { Heart, Triangle, Diamond, Star, Plus, Dot, Square, Crescent };

bool InsidePolygon(const std::vector<Vec2>& points, float u, float v) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i];
        const Vec2 b = points[j];
        if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

const std::vector<Vec2>& StarPoints() {
    static const std::vector<Vec2> points = [] {
        std::vector<Vec2> p;
        for (int i = 0; i < 10; ++i) {
            const float angle = -kPi / 2 + static_cast<float>(i) * kPi / 5;
            const float r = i % 2 == 0 ? 1.05f : 0.45f;
            p.push_back({r * std::cos(angle), r * std::sin(angle) + 0.08f});
        }
        return p;
    }();
    return points;
}

bool InsideMark(Mark mark, float u, float v) {
    switch (mark) {
        case Mark::Heart: {
            // (x^2 + y^2 - 1)^3 <= x^2 y^3, y upward, scaled into the unit disc.
            const float x = u * 1.2f;
            const float y = -v * 1.2f + 0.15f;
            const float s = x * x + y * y - 1.0f;
            return s * s * s <= x * x * y * y * y;
        }
        case Mark::Triangle:
            return InsidePolygon({{0.0f, -0.95f}, {0.95f, 0.7f}, {-0.95f, 0.7f}}, u, v);
        case Mark::Diamond:
            return std::abs(u) / 0.75f + std::abs(v) <= 1.0f;
        case Mark::Star:
            return InsidePolygon(StarPoints(), u, v);
        case Mark::Plus:
            return (std::abs(u) <= 0.3f && std::abs(v) <= 0.9f) ||
                   (std::abs(v) <= 0.3f && std::abs(u) <= 0.9f);
        case Mark::Dot:
            return u * u + v * v <= 0.62f * 0.62f;
        case Mark::Square:
            return std::abs(u) <= 0.68f && std::abs(v) <= 0.68f;
        case Mark::Crescent: {
            const float du = u - 0.42f;
            const float dv = v + 0.3f;
            return u * u + v * v <= 0.9f * 0.9f && du * du + dv * dv > 0.72f * 0.72f;
        }
    }
    return false;
}

// An engraved symbol on the ball: where the mark is, the surface lies a little deeper, so its
// upper-left inner edge is in shadow and its lower-right inner edge catches the light.
struct Engraving {
    Mark mark = Mark::Dot;
    float centreX = 0.1f;  // as a fraction of the ball's radius, from its centre
    float centreY = 0.12f;
    float size = 0.3f;   // the symbol's radius, as a fraction of the ball's radius
    float edge = 0.03f;  // the width of the lit and shaded edges, likewise
};

Color Engrave(Color c, float nx, float ny, const Engraving& e) {
    const float u = (nx - e.centreX) / e.size;
    const float v = (ny - e.centreY) / e.size;
    if (!InsideMark(e.mark, u, v)) return c;
    const float d = e.edge / e.size;
    if (!InsideMark(e.mark, u - d, v - d)) return c * 0.55f;
    if (!InsideMark(e.mark, u + d, v + d)) return Mix(c, kWhiteColor, 0.4f);
    return c * 0.78f;
}

// A four-pointed twinkle with four shorter points between, rotated by angle.
void PaintSparkle(Canvas& paint, Vec2 centre, float length, float angle, Color c) {
    std::vector<Vec2> points;
    for (int i = 0; i < 16; ++i) {
        const float a = angle + static_cast<float>(i) * kPi / 8;
        float r = length * 0.09f;  // the waist between two points
        if (i % 4 == 0) r = length;
        if (i % 4 == 2) r = length * 0.45f;
        points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
    paint.FillPolygon(points, c);
    paint.FillEllipse(centre.x - length * 0.14f, centre.y - length * 0.14f, length * 0.28f,
                      length * 0.28f, kWhiteColor);
}

// The point of the ball's surface where the light's reflection is brightest.
Vec2 HighlightOf(const BallLook& look) {
    const Vec3 light = Normalized({look.lightX, look.lightY, 0.62f});
    const Vec3 half = Normalized({light.x, light.y, light.z + 1.0f});
    return {half.x, half.y};
}

// Paints a ball in the box of side `size` at (x, y); surface(nx, ny) colours each point.
template <class Surface>
void PaintRound(SpriteCanvas& canvas, float x, float y, float size, Surface&& surface) {
    const float r = size / 2;
    const float cx = x + r;
    const float cy = y + r;
    const gdi::Rect box{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                        static_cast<int>(std::ceil(x + size)),
                        static_cast<int>(std::ceil(y + size))};
    ShadeShape(canvas, box, [&](float px, float py) -> std::optional<Color> {
        const float nx = (px - cx) / r;
        const float ny = (py - cy) / r;
        if (nx * nx + ny * ny > 1.0f) return std::nullopt;
        return surface(nx, ny);
    });
}

struct BallColor {
    Color base;
    Mark mark;
};

// Seven colours that differ in lightness as well as in hue, each with its own symbol.
constexpr std::array<BallColor, 7> kClassicColors{{
    {Color::Rgb(214, 28, 36), Mark::Heart},     // red
    {Color::Rgb(70, 196, 58), Mark::Triangle},  // green
    {Color::Rgb(36, 78, 226), Mark::Diamond},   // blue
    {Color::Rgb(252, 214, 36), Mark::Star},     // yellow
    {Color::Rgb(128, 44, 176), Mark::Plus},     // purple
    {Color::Rgb(48, 212, 226), Mark::Dot},      // cyan
    {Color::Rgb(252, 128, 16), Mark::Square},   // orange
}};

constexpr std::array<BallColor, 8> kShimmerColors{{
    {Color::Rgb(222, 40, 64), Mark::Heart},       // ruby
    {Color::Rgb(96, 210, 80), Mark::Triangle},    // lime
    {Color::Rgb(52, 92, 232), Mark::Diamond},     // royal blue
    {Color::Rgb(246, 200, 60), Mark::Star},       // gold
    {Color::Rgb(150, 70, 200), Mark::Plus},       // violet
    {Color::Rgb(60, 206, 196), Mark::Dot},        // turquoise
    {Color::Rgb(244, 134, 44), Mark::Square},     // tangerine
    {Color::Rgb(226, 224, 232), Mark::Crescent},  // pearl
}};

constexpr int kRoundBall = 63;
// The ball fills its image but for half a pixel all round, centred on the image's centre.
constexpr float kInset = 0.5f;
constexpr float kBallSize = kRoundBall - 2 * kInset;

}  // namespace

Color ShadeBallSurface(float nx, float ny, const BallLook& look) {
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const Vec3 normal{nx, ny, nz};
    const Vec3 light = Normalized({look.lightX, look.lightY, 0.62f});
    // Soft diffuse light that wraps a little past the terminator.
    const float lambert = Dot(normal, light);
    const float wrapped = Clamp01((lambert + 0.3f) / 1.3f);
    Color c = look.base * (0.14f + 0.9f * wrapped);
    // Light passing through the ball gathers on the side away from the lamp: a glow in the
    // ball's own colour, lighter, low on the far side.
    const float flat = std::sqrt(light.x * light.x + light.y * light.y);
    const float gx = nx + 0.55f * light.x / flat;
    const float gy = ny + 0.55f * light.y / flat;
    const float glow = std::exp(-(gx * gx + gy * gy) / 0.16f);
    c = c + Shade(look.base, 0.4f) * (0.5f * glow);
    // A darker rim, then the broad sheen and the sharp reflection of the lamp.
    c = Mix(c, kBlackColor, 0.55f * std::pow(1.0f - nz, 2.5f));
    const Vec3 half = Normalized({light.x, light.y, light.z + 1.0f});
    const float nh = std::max(0.0f, Dot(normal, half));
    c = c + kWhiteColor * (0.16f * std::pow(nh, 10.0f));
    c = Mix(c, kWhiteColor, Clamp01(1.1f * std::pow(nh, 90.0f)));
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
}

void PaintBall(SpriteCanvas& canvas, float x, float y, float size, const BallLook& look) {
    PaintRound(canvas, x, y, size,
               [&](float nx, float ny) { return ShadeBallSurface(nx, ny, look); });
}

BallSet MakeClassicSet() {
    BallSet set{"classic", static_cast<int>(kClassicColors.size()), 1, 0, kRoundBall, kRoundBall,
                {}};
    SpriteCanvas canvas(set.colors * set.ballW, set.frames * set.ballH);
    for (int color = 0; color < set.colors; ++color) {
        const BallColor& style = kClassicColors[static_cast<std::size_t>(color)];
        const BallLook look{style.base};
        const Engraving engraving{style.mark};
        const gdi::Point cell = BallCell(set, color, 0);
        PaintRound(canvas, static_cast<float>(cell.x) + kInset, static_cast<float>(cell.y) + kInset,
                   kBallSize, [&](float nx, float ny) {
                       return Engrave(ShadeBallSurface(nx, ny, look), nx, ny, engraving);
                   });
    }
    set.sheet = canvas.Finish();
    return set;
}

BallSet MakeShimmerSet() {
    BallSet set{"shimmer", static_cast<int>(kShimmerColors.size()), 4, 0, kRoundBall, kRoundBall,
                {}};
    SpriteCanvas canvas(set.colors * set.ballW, set.frames * set.ballH);
    for (int frame = 0; frame < set.frames; ++frame) {
        // The lamp swings a little from frame to frame, and the twinkle on the highlight turns.
        const float swing = (static_cast<float>(frame) - 1.5f) * 0.16f;
        const float lightX = -0.5f * std::cos(swing) + 0.62f * std::sin(swing);
        const float lightY = -0.5f * std::sin(swing) - 0.62f * std::cos(swing);
        const float bandAt = -0.35f + 0.22f * static_cast<float>(frame);
        const float sparkleTurn = static_cast<float>(frame) * kPi / 8;
        const float sparkleLength = kBallSize * (frame % 2 == 0 ? 0.2f : 0.15f);
        for (int color = 0; color < set.colors; ++color) {
            const BallColor& style = kShimmerColors[static_cast<std::size_t>(color)];
            const BallLook look{style.base, lightX, lightY};
            const Engraving engraving{style.mark, 0.12f, 0.16f, 0.27f};
            const gdi::Point cell = BallCell(set, color, frame);
            const float x = static_cast<float>(cell.x) + kInset;
            const float y = static_cast<float>(cell.y) + kInset;
            PaintRound(canvas, x, y, kBallSize, [&](float nx, float ny) {
                Color c = ShadeBallSurface(nx, ny, look);
                // A pearly band of light across the ball that drifts with the frames.
                const float along = (nx - ny) * 0.7071f - bandAt;
                const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
                const float band = std::exp(-along * along / 0.02f) * nz * 0.3f;
                c = Mix(c, Shade(style.base, 0.75f), band);
                return Engrave(c, nx, ny, engraving);
            });
            const Vec2 spot = HighlightOf(look);
            const Vec2 centre{x + kBallSize / 2 + spot.x * kBallSize / 2,
                              y + kBallSize / 2 + spot.y * kBallSize / 2};
            PaintSparkle(canvas.paint, centre, sparkleLength, sparkleTurn, kWhiteColor);
        }
    }
    set.sheet = canvas.Finish();
    return set;
}

}  // namespace zv::assetgen::sprites
