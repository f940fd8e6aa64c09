// The "gems" ball set: six cut stones seen from above, each colour with a cut of its own (round,
// emerald, oval, cushion, hexagon, pear). A stone is a table in the middle and a crown of flat
// facets around it; every facet is shaded from its slope, and the lamp moves from frame to
// frame so that other facets catch the light.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/assetgen/sprites.h"

namespace zv::assetgen::sprites {

namespace {

constexpr int kGemW = 48;
constexpr int kGemH = 54;
constexpr int kGemFrames = 3;

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Normalized(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

Vec2 Scaled(Vec2 p, float k) {
    return {p.x * k, p.y * k};
}
Vec2 Midpoint(Vec2 a, Vec2 b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The outline of a stone as a closed polygon around (0, 0) in unit coordinates (x within -1..1,
// y within -1..1, y downward), and the points of it where the crown's main facets meet it.
struct Cut {
    std::vector<Vec2> outline;
    std::vector<std::size_t> corners;
};

// Outline points along a closed curve, with a corner every `step` points.
Cut CurveCut(int count, int step, Vec2 (*curve)(float)) {
    Cut cut;
    for (int i = 0; i < count; ++i) {
        cut.outline.push_back(curve(2 * kPi * static_cast<float>(i) / static_cast<float>(count)));
        if (i % step == 0) cut.corners.push_back(static_cast<std::size_t>(i));
    }
    return cut;
}

Cut PolygonCut(const std::vector<Vec2>& corners) {
    Cut cut;
    for (const Vec2& p : corners) {
        cut.corners.push_back(cut.outline.size());
        cut.outline.push_back(p);
    }
    return cut;
}

Vec2 RoundCurve(float a) {
    return {0.96f * std::sin(a), -0.96f * std::cos(a)};
}
Vec2 OvalCurve(float a) {
    return {0.78f * std::sin(a), -0.97f * std::cos(a)};
}
Vec2 CushionCurve(float a) {
    // A superellipse, |x|^4 + |y|^4 = 1: a square with rounded corners.
    const auto root = [](float v) { return std::copysign(std::sqrt(std::abs(v)), v); };
    return {0.93f * root(std::sin(a)), -0.86f * root(std::cos(a))};
}
Vec2 PearCurve(float a) {
    // A circle below, drawn out to a point at the top.
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float pull = std::pow(std::max(0.0f, c), 3.0f);
    return {0.8f * s * (1.0f - 0.55f * pull), 0.2f - 0.8f * c - 0.38f * pull};
}

Cut MakeCut(int index) {
    switch (index) {
        case 0:
            return CurveCut(64, 8, RoundCurve);
        case 1:  // emerald cut: a rectangle with its corners cut off
            return PolygonCut({{-0.55f, -0.97f},
                               {0.55f, -0.97f},
                               {0.86f, -0.66f},
                               {0.86f, 0.66f},
                               {0.55f, 0.97f},
                               {-0.55f, 0.97f},
                               {-0.86f, 0.66f},
                               {-0.86f, -0.66f}});
        case 2:
            return CurveCut(64, 8, OvalCurve);
        case 3:
            return CurveCut(64, 8, CushionCurve);
        case 4: {
            std::vector<Vec2> corners;
            for (int i = 0; i < 6; ++i) {
                const float a = -kPi / 2 + static_cast<float>(i) * kPi / 3;
                corners.push_back({0.95f * std::cos(a), 0.98f * std::sin(a)});
            }
            return PolygonCut(corners);
        }
        default:
            return CurveCut(64, 8, PearCurve);
    }
}

struct Facet {
    std::vector<Vec2> points;  // in pixels, around the stone's centre
    Vec3 normal;
};

// A facet through three points of the crown (x and y in pixels, z the height above the
// girdle); its normal faces the viewer.
Vec3 NormalOf(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Normalized(Cross(Sub(b, a), Sub(c, a)));
    if (n.z < 0) n = {-n.x, -n.y, -n.z};
    return n;
}

// The crown: the table, then around it per corner a star facet, a kite and two upper girdle
// facets that reach the outline.
std::vector<Facet> CrownOf(const Cut& cut, float scaleX, float scaleY) {
    constexpr float kTable = 0.5f;
    constexpr float kStar = 0.76f;
    const float tableZ = 0.42f * scaleX;
    const float starZ = 0.25f * scaleX;
    const auto pixel = [&](Vec2 p) { return Vec2{p.x * scaleX, p.y * scaleY}; };
    const std::size_t n = cut.corners.size();
    std::vector<Vec2> girdle, table, star;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 g = pixel(cut.outline[cut.corners[i]]);
        const Vec2 next = pixel(cut.outline[cut.corners[(i + 1) % n]]);
        girdle.push_back(g);
        table.push_back(Scaled(g, kTable));
        star.push_back(Scaled(Midpoint(g, next), kStar));
    }
    std::vector<Facet> facets;
    facets.push_back({table, {0, 0, 1}});
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const std::size_t h = (i + n - 1) % n;
        const Vec3 t0{table[i].x, table[i].y, tableZ};
        const Vec3 t1{table[j].x, table[j].y, tableZ};
        const Vec3 s{star[i].x, star[i].y, starZ};
        const Vec3 sPrevious{star[h].x, star[h].y, starZ};
        const Vec3 g{girdle[i].x, girdle[i].y, 0};
        facets.push_back({{table[i], table[j], star[i]}, NormalOf(t0, t1, s)});
        // The kite between two star points leans out toward its corner.
        const Vec3 kite = Normalized(Cross(Sub(t0, g), Sub(s, sPrevious)));
        facets.push_back({{girdle[i], star[i], table[i], star[h]},
                          kite.z < 0 ? Vec3{-kite.x, -kite.y, -kite.z} : kite});
        // The outline from this corner to the next, split in two halves.
        const std::size_t first = cut.corners[i];
        const std::size_t last = cut.corners[j] > first ? cut.corners[j] : cut.outline.size();
        const std::size_t middle = (first + last) / 2;
        std::vector<Vec2> half1{star[i]}, half2{star[i]};
        for (std::size_t k = first; k <= middle; ++k) {
            half1.push_back(pixel(cut.outline[k % cut.outline.size()]));
        }
        for (std::size_t k = middle; k <= last; ++k) {
            half2.push_back(pixel(cut.outline[k % cut.outline.size()]));
        }
        if (cut.corners[j] == (cut.corners[i] + 1) % cut.outline.size() || middle == first) {
            // A straight side: split it at its midpoint instead.
            const Vec2 m = Midpoint(girdle[i], girdle[j]);
            half1 = {star[i], girdle[i], m};
            half2 = {star[i], m, girdle[j]};
        }
        const Vec3 m{half1.back().x, half1.back().y, 0};
        const Vec3 g1{girdle[j].x, girdle[j].y, 0};
        facets.push_back({half1, NormalOf(s, g, m)});
        facets.push_back({half2, NormalOf(s, m, g1)});
    }
    return facets;
}

float FacetHash(std::size_t facet, int frame, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(facet) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(frame) * 0x85EBCA6Bu ^ seed * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

struct GemStyle {
    Color base;
    std::uint32_t seed;
};

constexpr std::array<GemStyle, 6> kGems{{
    {Color::Rgb(206, 18, 52), 11},    // ruby, round
    {Color::Rgb(24, 176, 86), 23},    // emerald, emerald cut
    {Color::Rgb(34, 66, 216), 37},    // sapphire, oval
    {Color::Rgb(250, 178, 32), 41},   // topaz, cushion
    {Color::Rgb(146, 58, 204), 53},   // amethyst, hexagon
    {Color::Rgb(206, 230, 248), 67},  // diamond, pear
}};

// How bright a facet shines: its slope toward the lamp, light thrown back from inside the
// stone (different for every facet and frame, which makes it sparkle), and the lamp's
// reflection when the facet mirrors it toward the viewer.
Color FacetColor(const Facet& facet, std::size_t index, int frame, const GemStyle& gem, Vec3 light,
                 float& mirror) {
    const Vec3 n = facet.normal;
    const float lambert = std::max(0.0f, Dot(n, light));
    const float inner = FacetHash(index, frame, gem.seed);
    // The direction the viewer's line of sight leaves the facet in.
    const Vec3 reflected{2 * n.z * n.x, 2 * n.z * n.y, 2 * n.z * n.z - 1};
    mirror = std::pow(std::max(0.0f, Dot(reflected, light)), 12.0f);
    Color c = gem.base * (0.22f + 0.55f * inner * inner + 0.45f * lambert);
    return Mix(c, kWhiteColor, std::min(0.85f, mirror));
}

std::vector<Vec2> Placed(const std::vector<Vec2>& points, Vec2 centre) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& p : points) out.push_back({p.x + centre.x, p.y + centre.y});
    return out;
}

// The table shows the pavilion below it: a star of lighter and darker wedges.
void PaintTable(Canvas& paint, const std::vector<Vec2>& table, Vec2 centre, const GemStyle& gem,
                int frame) {
    const std::size_t n = table.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = table[i];
        const Vec2 b = table[(i + 1) % n];
        const Vec2 m = Midpoint(a, b);
        const float lit = FacetHash(100 + 2 * i, frame, gem.seed);
        const float dim = FacetHash(101 + 2 * i, frame, gem.seed);
        paint.FillPolygon(Placed({{0, 0}, a, m}, centre), gem.base * (0.45f + 0.5f * lit));
        paint.FillPolygon(Placed({{0, 0}, m, b}, centre), gem.base * (0.3f + 0.4f * dim));
    }
}

void StrokeClosed(Canvas& paint, const std::vector<Vec2>& points, float width, Color c) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        paint.StrokeLine(points[i], points[(i + 1) % points.size()], width, c);
    }
}

void PaintGem(SpriteCanvas& canvas, Vec2 centre, const Cut& cut, const GemStyle& gem, int frame) {
    const float scaleX = kGemW / 2.0f - 0.5f;
    const float scaleY = kGemH / 2.0f - 0.5f;
    const std::vector<Facet> facets = CrownOf(cut, scaleX, scaleY);
    std::vector<Vec2> outline;
    for (const Vec2& p : cut.outline) outline.push_back({p.x * scaleX, p.y * scaleY});
    canvas.FillPolygon(Placed(outline, centre), gem.base * 0.4f);

    const float azimuth = -2.05f + 0.62f * static_cast<float>(frame);
    const Vec3 light = Normalized({0.8f * std::cos(azimuth), 0.8f * std::sin(azimuth), 0.6f});
    float brightest = -1;
    Vec2 glint = centre;
    for (std::size_t i = 0; i < facets.size(); ++i) {
        float mirror = 0;
        const Color c = FacetColor(facets[i], i, frame, gem, light, mirror);
        const std::vector<Vec2> placed = Placed(facets[i].points, centre);
        canvas.paint.FillPolygon(placed, c);
        if (i == 0) PaintTable(canvas.paint, facets[0].points, centre, gem, frame);
        if (i > 0 && mirror > brightest) {
            brightest = mirror;
            Vec2 sum;
            for (const Vec2& p : placed) sum = {sum.x + p.x, sum.y + p.y};
            const float count = static_cast<float>(placed.size());
            glint = {sum.x / count, sum.y / count};
        }
    }
    // Thin bright ridges where the facets meet.
    for (std::size_t i = 0; i < facets.size(); ++i) {
        StrokeClosed(canvas.paint, Placed(facets[i].points, centre), 0.4f, Shade(gem.base, 0.4f));
    }
    StrokeClosed(canvas.paint, Placed(outline, centre), 1.6f, Shade(gem.base, -0.55f));

    // A small twinkle where the lamp's reflection is strongest.
    std::vector<Vec2> twinkle;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        const float r = i % 2 == 0 ? 6.5f : 1.1f;
        twinkle.push_back({glint.x + r * std::cos(a), glint.y + r * std::sin(a)});
    }
    canvas.paint.FillPolygon(twinkle, kWhiteColor);
}

}  // namespace

BallSet MakeGemSet() {
    BallSet set{"gems", static_cast<int>(kGems.size()), kGemFrames, 1, kGemW, kGemH, {}};
    SpriteCanvas canvas(set.frames * set.ballW, set.colors * set.ballH);
    for (int color = 0; color < set.colors; ++color) {
        const Cut cut = MakeCut(color);
        for (int frame = 0; frame < set.frames; ++frame) {
            const gdi::Point cell = BallCell(set, color, frame);
            const Vec2 centre{static_cast<float>(cell.x) + kGemW / 2.0f,
                              static_cast<float>(cell.y) + kGemH / 2.0f};
            PaintGem(canvas, centre, cut, kGems[static_cast<std::size_t>(color)], frame);
        }
    }
    set.sheet = canvas.Finish();
    return set;
}

}  // namespace zv::assetgen::sprites
