// The brick covers that hide the balls on the board (Graphics/Brick1.gif .. Brick6.gif) and the
// cover picker's thumbnails (Pictures/cover1.gif .. cover6.gif).
//
// The board draws a cover's top-left 100 x 52 pixels shrunk to a cell, often to 20 - 60 pixels
// wide, by nearest-neighbour sampling. So the covers are built from bold shapes with soft
// texture, and each has a dark rim several pixels deep along its right and bottom edges: those
// edges stay visible even when the sampling skips most columns, and neighbouring covered cells
// stay apart. Each cover is painted at kDetail times its size, in cover units (its own 100 x 52
// pixels), and averaged down, which smooths every edge.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/backgrounds.h"

namespace zv::assetgen {

namespace {

constexpr int kCoverWidth = 100;
constexpr int kCoverHeight = 52;
constexpr int kDetail = 4;
constexpr float kDetailScale = static_cast<float>(kDetail);

float F(int v) {
    return static_cast<float>(v);
}

// A canvas addressed in cover units.
class CoverPainter {
public:
    CoverPainter() : canvas_(kCoverWidth * kDetail, kCoverHeight * kDetail) {}

    const Canvas& Picture() const { return canvas_; }

    void Rect(float x, float y, float w, float h, Color c) {
        canvas_.FillRect(x * kDetailScale, y * kDetailScale, w * kDetailScale, h * kDetailScale, c);
    }
    void Ellipse(float x, float y, float w, float h, Color c) {
        canvas_.FillEllipse(x * kDetailScale, y * kDetailScale, w * kDetailScale, h * kDetailScale,
                            c);
    }
    void Polygon(std::vector<Vec2> points, Color c) {
        for (Vec2& point : points) point = Scaled(point);
        canvas_.FillPolygon(points, c);
    }
    void Line(Vec2 a, Vec2 b, float width, Color c) {
        canvas_.StrokeLine(Scaled(a), Scaled(b), width * kDetailScale, c);
    }
    void Ball(float x, float y, float size, Color c) {
        canvas_.ShadedBall(x * kDetailScale, y * kDetailScale, size * kDetailScale, c);
    }

    // Recolours the pixels whose centres lie in the box: shader(point in cover units, old colour).
    template <class Shader>
    void Each(float x, float y, float w, float h, Shader&& shader) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(x * kDetailScale - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(y * kDetailScale - 0.5f)));
        const int x1 =
            std::min(canvas_.Width(), static_cast<int>(std::ceil((x + w) * kDetailScale - 0.5f)));
        const int y1 =
            std::min(canvas_.Height(), static_cast<int>(std::ceil((y + h) * kDetailScale - 0.5f)));
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                const Vec2 point{(F(px) + 0.5f) / kDetailScale, (F(py) + 0.5f) / kDetailScale};
                canvas_.Set(px, py, shader(point, canvas_.Get(px, py)));
            }
        }
    }
    template <class Shader>
    void All(Shader&& shader) {
        Each(0, 0, F(kCoverWidth), F(kCoverHeight), shader);
    }

private:
    static Vec2 Scaled(Vec2 p) { return {p.x * kDetailScale, p.y * kDetailScale}; }

    Canvas canvas_;
};

// Signed light of a bevel facet: the top and left faces catch the light from the upper left, the
// bottom and right ones are in shade. Returns 0 outside the rim of the given width.
float BevelLight(Vec2 q, float x, float y, float w, float h, float width) {
    const float top = q.y - y;
    const float left = q.x - x;
    const float bottom = y + h - q.y;
    const float right = x + w - q.x;
    const float nearest = std::min({top, left, bottom, right});
    if (nearest >= width) return 0.0f;
    if (nearest == top) return 0.45f;
    if (nearest == left) return 0.25f;
    if (nearest == bottom) return -0.55f;
    return -0.38f;
}

// Lightens and darkens the rim of the box as a bevel of the given width.
void Bevel(CoverPainter& p, float x, float y, float w, float h, float width, float strength) {
    p.Each(x, y, w, h,
           [&](Vec2 q, Color c) { return Shade(c, BevelLight(q, x, y, w, h, width) * strength); });
}

// A dark line of the given width around the whole cover.
void Outline(CoverPainter& p, float width, Color c) {
    p.Rect(0, 0, F(kCoverWidth), width, c);
    p.Rect(0, F(kCoverHeight) - width, F(kCoverWidth), width, c);
    p.Rect(0, 0, width, F(kCoverHeight), c);
    p.Rect(F(kCoverWidth) - width, 0, width, F(kCoverHeight), c);
}

// Light falling from the upper left across the whole cover.
void Lighting(CoverPainter& p, float strength) {
    p.All([&](Vec2 q, Color c) {
        const float t = q.x / F(kCoverWidth) * 0.45f + q.y / F(kCoverHeight) * 0.55f;
        return Shade(c, (0.5f - t) * strength);
    });
}

// --- 1: red bricks in light mortar ------------------------------------------------------------

struct Box {
    float x, y, w, h;
};

void PaintRedBrick(CoverPainter& p) {
    const Color mortar = Color::Rgb(176, 166, 148);
    p.All([&](Vec2 q, Color) {
        const float grain = FractalNoise(q.x / 2.5f, q.y / 2.5f, 3, 11);
        const float grit = ValueNoise(q.x * 1.6f, q.y * 1.6f, 12);
        return Shade(mortar, (grain - 0.5f) * 0.45f - (grit > 0.78f ? 0.25f : 0.0f));
    });

    // Two courses, the lower one offset by half a brick.
    const float edge = 2.0f;
    const float joint = 3.5f;
    const float rowH = (F(kCoverHeight) - 2 * edge - joint) / 2;
    const float fullW = (F(kCoverWidth) - 2 * edge - joint) / 2;
    const float halfW = (fullW - joint) / 2;
    const float y1 = edge + rowH + joint;
    const std::array<Box, 5> bricks = {{{edge, edge, fullW, rowH},
                                        {edge + fullW + joint, edge, fullW, rowH},
                                        {edge, y1, halfW, rowH},
                                        {edge + halfW + joint, y1, fullW, rowH},
                                        {edge + halfW + fullW + 2 * joint, y1, halfW, rowH}}};
    const std::array<Color, 5> tones = {Color::Rgb(166, 56, 38), Color::Rgb(148, 46, 34),
                                        Color::Rgb(156, 62, 40), Color::Rgb(172, 60, 40),
                                        Color::Rgb(142, 44, 30)};
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        const Box& b = bricks[i];
        const auto seed = static_cast<std::uint32_t>(20 + i);
        // The brick's shadow in the joint below and to its right.
        p.Rect(b.x + 0.8f, b.y + 0.8f, b.w + 0.4f, b.h + 0.4f, Shade(mortar, -0.45f));
        p.Each(b.x, b.y, b.w, b.h, [&](Vec2 q, Color) {
            const float mottle = FractalNoise(q.x / 7, q.y / 5, 3, seed);
            const float pits = ValueNoise(q.x * 1.3f, q.y * 1.3f, seed + 50);
            const float sand = ValueNoise(q.x * 2.1f, q.y * 2.1f, seed + 90);
            Color c = Shade(tones[i], (mottle - 0.5f) * 0.38f);
            if (pits > 0.80f) c = Shade(c, -0.35f);
            if (sand > 0.86f) c = Shade(c, 0.22f);
            return c;
        });
        Bevel(p, b.x, b.y, b.w, b.h, 1.8f, 0.75f);
    }
    Lighting(p, 0.22f);
    Bevel(p, 0, 0, F(kCoverWidth), F(kCoverHeight), 2.0f, 0.5f);
    Outline(p, 0.9f, Color::Rgb(58, 36, 30));
}

// --- 2: a grey stone block ----------------------------------------------------------------------

// Height of the rough stone face at q: large lumps and fine grain.
float StoneHeight(Vec2 q) {
    return FractalNoise(q.x / 11, q.y / 11, 4, 31) +
           0.35f * FractalNoise(q.x / 2.2f, q.y / 2.2f, 2, 32);
}

void PaintStoneBlock(CoverPainter& p) {
    const Color cool = Color::Rgb(124, 128, 134);
    const Color warm = Color::Rgb(152, 142, 124);
    p.All([&](Vec2 q, Color) {
        // Light the rough face from the upper left with the slope of the height field.
        const float e = 0.25f;
        const float dx = (StoneHeight({q.x + e, q.y}) - StoneHeight({q.x - e, q.y})) / (2 * e);
        const float dy = (StoneHeight({q.x, q.y + e}) - StoneHeight({q.x, q.y - e})) / (2 * e);
        const float light = std::clamp(-(dx * 0.7f + dy * 0.7f) * 6.0f, -0.55f, 0.55f);
        Color c = Mix(cool, warm, SmoothStep(0.3f, 0.7f, FractalNoise(q.x / 18, q.y / 14, 2, 33)));
        c = Shade(c, light * 0.6f + (FractalNoise(q.x / 26, q.y / 20, 2, 35) - 0.5f) * 0.35f);
        const float speck = ValueNoise(q.x * 1.7f, q.y * 1.7f, 34);
        if (speck > 0.84f) c = Shade(c, -0.32f);
        if (speck < 0.10f) c = Shade(c, 0.28f);
        return c;
    });
    // Hairline cracks, lit on their lower side.
    const std::vector<std::vector<Vec2>> cracks = {
        {{62, 0}, {60, 7}, {64.5f, 13}, {62, 20}, {66, 26}},
        {{64.5f, 13}, {70, 15.5f}},
        {{14, 52}, {17, 46}, {15, 41}}};
    for (const auto& crack : cracks) {
        for (std::size_t i = 0; i + 1 < crack.size(); ++i) {
            const Vec2 a = crack[i];
            const Vec2 b = crack[i + 1];
            p.Line({a.x + 0.5f, a.y + 0.5f}, {b.x + 0.5f, b.y + 0.5f}, 0.7f,
                   Color::Rgb(180, 178, 170));
            p.Line(a, b, 0.8f, Color::Rgb(44, 44, 46));
        }
    }
    Lighting(p, 0.25f);
    Bevel(p, 0, 0, F(kCoverWidth), F(kCoverHeight), 5.0f, 0.85f);
    Outline(p, 1.0f, Color::Rgb(38, 38, 40));
}

// --- 3: a wooden crate --------------------------------------------------------------------------

// Wood at `along` the grain and `across` it: warped growth rings and fine fibres.
Color Wood(float along, float across, std::uint32_t seed, Color light) {
    const float warp = FractalNoise(along / 24, across / 5, 3, seed) * 7.0f;
    const float ring = 0.5f + 0.5f * std::sin((across * 0.85f + warp) * 1.6f);
    const float fibre = ValueNoise(along / 6, across * 1.4f, seed + 7);
    const Color dark = Color::Rgb(122, 78, 40);
    Color c = Mix(light, dark, std::pow(ring, 3.0f) * 0.55f + fibre * 0.18f);
    return Shade(c, (FractalNoise(along / 30, across / 30, 2, seed + 9) - 0.5f) * 0.2f);
}

void PaintWoodenCrate(CoverPainter& p) {
    const Color gap = Color::Rgb(40, 24, 14);
    const Color pine = Color::Rgb(206, 152, 88);
    const float frame = 7.5f;
    const float inner = F(kCoverHeight) - 2 * frame;
    p.All([&](Vec2, Color) { return gap; });

    // Three boards behind the frame.
    const float boardH = (inner - 2.0f) / 3;
    for (int i = 0; i < 3; ++i) {
        const float y = frame + F(i) * (boardH + 1.0f);
        const auto seed = static_cast<std::uint32_t>(40 + i);
        const Color tone = Shade(pine, -0.06f * F(i % 2));
        p.Each(frame, y, F(kCoverWidth) - 2 * frame, boardH,
               [&](Vec2 q, Color) { return Wood(q.x, q.y - y, seed, tone); });
        Bevel(p, frame, y, F(kCoverWidth) - 2 * frame, boardH, 0.9f, 0.6f);
    }

    // The diagonal brace from the lower left to the upper right, with its shadow.
    const Vec2 from{frame, F(kCoverHeight) - frame};
    const Vec2 to{F(kCoverWidth) - frame, frame};
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const Vec2 along{(to.x - from.x) / length, (to.y - from.y) / length};
    const float braceW = 10.0f;
    p.Each(frame, frame, F(kCoverWidth) - 2 * frame, inner, [&](Vec2 q, Color c) {
        const float s = (q.x - from.x) * along.x + (q.y - from.y) * along.y;
        const float t = (q.x - from.x) * along.y - (q.y - from.y) * along.x;
        if (std::abs(t) < braceW / 2) {
            // t grows toward the upper left, where the light comes from.
            Color w = Wood(s, t, 47, Shade(pine, 0.05f));
            if (t > braceW / 2 - 1.0f) w = Shade(w, 0.25f);
            if (t < -braceW / 2 + 1.0f) w = Shade(w, -0.35f);
            return w;
        }
        if (t <= -braceW / 2 && t > -braceW / 2 - 2.0f) return Shade(c, -0.55f);
        return c;
    });

    // The frame: top and bottom boards over the full width, side boards between them.
    const Box top{0, 0, F(kCoverWidth), frame};
    const Box bottom{0, F(kCoverHeight) - frame, F(kCoverWidth), frame};
    const Box left{0, frame, frame, inner};
    const Box right{F(kCoverWidth) - frame, frame, frame, inner};
    const Color frameTone = Shade(pine, -0.1f);
    for (const Box& b : {top, bottom}) {
        p.Each(b.x, b.y, b.w, b.h,
               [&](Vec2 q, Color) { return Wood(q.x, q.y - b.y, 50, frameTone); });
        Bevel(p, b.x, b.y, b.w, b.h, 1.3f, 0.8f);
    }
    for (const Box& b : {left, right}) {
        p.Each(b.x, b.y, b.w, b.h,
               [&](Vec2 q, Color) { return Wood(q.y, q.x - b.x, 52, Shade(frameTone, 0.04f)); });
        Bevel(p, b.x, b.y, b.w, b.h, 1.3f, 0.8f);
    }
    // Nail heads at the corners.
    for (const float x : {3.75f, F(kCoverWidth) - 3.75f}) {
        for (const float y : {3.75f, F(kCoverHeight) - 3.75f}) {
            p.Ellipse(x - 1.2f, y - 0.9f, 2.6f, 2.6f, Color::Rgb(60, 44, 30));
            p.Ball(x - 1.3f, y - 1.3f, 2.6f, Color::Rgb(120, 118, 112));
        }
    }
    Lighting(p, 0.2f);
    Bevel(p, 0, 0, F(kCoverWidth), F(kCoverHeight), 1.8f, 0.5f);
    Outline(p, 0.9f, Color::Rgb(44, 26, 14));
}

// --- 4: a riveted metal plate -------------------------------------------------------------------

void PaintMetalPlate(CoverPainter& p) {
    const Color steel = Color::Rgb(128, 140, 156);
    p.All([&](Vec2 q, Color) {
        // Brushed along x, with a broad diagonal sheen.
        const float brush = ValueNoise(q.x / 22, q.y * 1.7f, 61) * 0.6f +
                            ValueNoise(q.x / 6, q.y * 3.3f, 62) * 0.4f;
        const float band = (q.x * 0.55f + q.y - 34) / 16;
        const float sheen = 0.42f * std::exp(-band * band) - 0.12f;
        const float grime = SmoothStep(0.55f, 0.8f, FractalNoise(q.x / 14, q.y / 9, 3, 63));
        Color c = Shade(steel, (brush - 0.5f) * 0.3f + sheen);
        return Mix(c, Color::Rgb(96, 88, 80), grime * 0.35f);
    });
    // A pressed-in panel inside the raised rim.
    const float inset = 8.0f;
    Bevel(p, inset, inset, F(kCoverWidth) - 2 * inset, F(kCoverHeight) - 2 * inset, 1.4f, -0.7f);
    Lighting(p, 0.2f);
    Bevel(p, 0, 0, F(kCoverWidth), F(kCoverHeight), 3.2f, 0.9f);
    // Rivets along the rim.
    const Color rivet = Color::Rgb(176, 182, 192);
    for (const float x : {5.0f, 50.0f, 95.0f}) {
        for (const float y : {5.0f, 47.0f}) {
            p.Ellipse(x - 2.0f, y - 1.6f, 4.6f, 4.6f, Color::Rgb(52, 56, 62));
            p.Ball(x - 2.3f, y - 2.3f, 4.6f, rivet);
        }
    }
    for (const float x : {5.0f, 95.0f}) {
        p.Ellipse(x - 2.0f, 26 - 1.6f, 4.6f, 4.6f, Color::Rgb(52, 56, 62));
        p.Ball(x - 2.3f, 26 - 2.3f, 4.6f, rivet);
    }
    Outline(p, 0.9f, Color::Rgb(34, 38, 44));
}

// --- 5: an ice block ----------------------------------------------------------------------------

void PaintIceBlock(CoverPainter& p) {
    const Color top = Color::Rgb(206, 238, 252);
    const Color bottom = Color::Rgb(118, 180, 226);
    const Color deep = Color::Rgb(70, 138, 204);
    // Crystal facets: each point belongs to the nearest of a few centres, and each facet
    // catches the light a little differently.
    static constexpr std::array<Vec2, 8> kFacets = {
        {{12, 10}, {38, 6}, {70, 12}, {92, 30}, {60, 40}, {28, 38}, {8, 46}, {84, 48}}};
    static constexpr std::array<float, 8> kFacetLight = {0.12f, -0.04f, 0.08f, -0.1f,
                                                         0.02f, -0.08f, 0.06f, -0.12f};
    p.All([&](Vec2 q, Color) {
        Color c = Mix(top, bottom, q.y / F(kCoverHeight));
        const float depth = SmoothStep(0.45f, 0.75f, FractalNoise(q.x / 16, q.y / 12, 3, 71));
        c = Mix(c, deep, depth * 0.45f);
        std::size_t nearest = 0;
        float best = 1e9f;
        for (std::size_t i = 0; i < kFacets.size(); ++i) {
            const float d = std::hypot(q.x - kFacets[i].x, (q.y - kFacets[i].y) * 1.6f);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        c = Shade(c, kFacetLight[nearest]);
        // Frost near the edges, clear ice inside.
        const float edge = std::min({q.x, q.y, F(kCoverWidth) - q.x, F(kCoverHeight) - q.y});
        const float frost = FractalNoise(q.x / 2.5f, q.y / 2.5f, 3, 72);
        c = Mix(c, kWhiteColor,
                SmoothStep(0.4f, 0.7f, frost) * (1 - SmoothStep(3.0f, 10.0f, edge)) * 0.55f);
        // Two glossy streaks across the face.
        const float d = q.x + q.y * 0.9f;
        if (d > 18 && d < 30) c = Mix(c, kWhiteColor, 0.28f);
        if (d > 34 && d < 38) c = Mix(c, kWhiteColor, 0.2f);
        return c;
    });
    // Cracks inside the ice: a white fracture with a shadowed edge.
    const std::vector<std::vector<Vec2>> cracks = {
        {{72, 10}, {66, 18}, {70, 26}, {63, 36}, {66, 44}},
        {{66, 18}, {58, 21}, {52, 19}},
        {{70, 26}, {80, 31}, {84, 38}},
    };
    for (const auto& crack : cracks) {
        for (std::size_t i = 0; i + 1 < crack.size(); ++i) {
            p.Line({crack[i].x + 0.5f, crack[i].y + 0.4f},
                   {crack[i + 1].x + 0.5f, crack[i + 1].y + 0.4f}, 0.7f, Color::Rgb(80, 140, 196));
            p.Line(crack[i], crack[i + 1], 0.6f, Color::Rgb(246, 252, 255));
        }
    }
    // Small trapped air bubbles.
    for (const Vec2 b : std::array<Vec2, 5>{{{22, 36}, {26, 40}, {19, 41}, {86, 14}, {40, 12}}}) {
        p.Ellipse(b.x - 0.9f, b.y - 0.9f, 1.8f, 1.8f, Color::Rgb(236, 248, 255));
    }
    // A clear rim: bright along the top and left, deep blue along the bottom and right.
    p.All([&](Vec2 q, Color c) {
        const float light = BevelLight(q, 0, 0, F(kCoverWidth), F(kCoverHeight), 3.5f);
        return light >= 0 ? Mix(c, kWhiteColor, light * 1.2f)
                          : Mix(c, Color::Rgb(34, 84, 150), -light * 1.1f);
    });
    Outline(p, 0.9f, Color::Rgb(30, 70, 124));
}

// --- 6: a gold tile -----------------------------------------------------------------------------

// Polished gold seen at reflection value t (0 dark, 1 bright).
Color Gold(float t) {
    const Color dark = Color::Rgb(118, 70, 8);
    const Color mid = Color::Rgb(214, 160, 44);
    const Color bright = Color::Rgb(255, 226, 130);
    const Color white = Color::Rgb(255, 249, 222);
    t = Clamp01(t);
    if (t < 0.5f) return Mix(dark, mid, t / 0.5f);
    if (t < 0.85f) return Mix(mid, bright, (t - 0.5f) / 0.35f);
    return Mix(bright, white, (t - 0.85f) / 0.15f);
}

// Reflection value of a flat gold surface at q, tilted by `tilt`: soft bands of reflected light.
float GoldReflection(Vec2 q, float tilt) {
    const float swirl = FractalNoise(q.x / 20, q.y / 20, 2, 81) * 3.0f;
    const float band = 0.5f + 0.5f * std::sin(q.x * 0.07f + q.y * 0.11f + swirl);
    return 0.42f + tilt + band * 0.3f;
}

void PaintGoldTile(CoverPainter& p) {
    const float rim = 6.0f;
    const Vec2 centre{F(kCoverWidth) / 2, F(kCoverHeight) / 2};
    const float rx = 24.0f;
    const float ry = 14.0f;
    p.All([&](Vec2 q, Color) {
        const float facet = BevelLight(q, 0, 0, F(kCoverWidth), F(kCoverHeight), rim);
        if (facet != 0) return Gold(GoldReflection(q, facet * 0.9f));
        // The raised diamond in the middle: four lit facets around a flat top.
        const float u = (q.x - centre.x) / rx;
        const float v = (q.y - centre.y) / ry;
        const float reach = std::abs(u) + std::abs(v);
        if (reach < 1.0f) {
            if (reach < 0.45f) return Gold(GoldReflection(q, 0.12f));
            const float tilt = (u < 0 ? 0.12f : -0.18f) + (v < 0 ? 0.2f : -0.3f);
            return Gold(GoldReflection(q, tilt));
        }
        // The field, with fine hammer marks.
        const float hammer = ValueNoise(q.x / 2.5f, q.y / 2.5f, 82) - 0.5f;
        return Gold(GoldReflection(q, -0.08f + hammer * 0.1f));
    });
    // An engraved line just inside the rim.
    Bevel(p, rim + 1.5f, rim + 1.5f, F(kCoverWidth) - 2 * rim - 3, F(kCoverHeight) - 2 * rim - 3,
          0.8f, -0.6f);
    // Glints on the brightest spots.
    for (const Vec2 g : std::array<Vec2, 2>{{{31, 17}, {12, 3}}}) {
        p.Line({g.x - 3.5f, g.y}, {g.x + 3.5f, g.y}, 0.6f, Color::Rgb(255, 252, 236));
        p.Line({g.x, g.y - 2.5f}, {g.x, g.y + 2.5f}, 0.6f, Color::Rgb(255, 252, 236));
        p.Ellipse(g.x - 0.8f, g.y - 0.8f, 1.6f, 1.6f, kWhiteColor);
    }
    Outline(p, 0.9f, Color::Rgb(76, 46, 8));
}

// --- resampling and output ----------------------------------------------------------------------

struct Tap {
    int index;
    float weight;
};

// The source pixels under each target pixel, weighted by how much of it they cover.
std::vector<std::vector<Tap>> AreaTaps(int sourceSize, int targetSize) {
    const float step = F(sourceSize) / F(targetSize);
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const float a = F(i) * step;
        const float b = F(i + 1) * step;
        const int last = std::min(sourceSize, static_cast<int>(std::ceil(b)));
        for (int s = static_cast<int>(std::floor(a)); s < last; ++s) {
            const float overlap = std::min(b, F(s + 1)) - std::max(a, F(s));
            if (overlap > 0) taps[static_cast<std::size_t>(i)].push_back({s, overlap / step});
        }
    }
    return taps;
}

// The picture scaled to width x height, each pixel the average of the area it covers.
Canvas Resample(const Canvas& source, int width, int height) {
    const auto columns = AreaTaps(source.Width(), width);
    const auto rows = AreaTaps(source.Height(), height);
    Canvas narrow(width, source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum;
            for (const Tap& t : columns[static_cast<std::size_t>(x)])
                sum = sum + source.Get(t.index, y) * t.weight;
            narrow.Set(x, y, sum);
        }
    }
    Canvas result(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum;
            for (const Tap& t : rows[static_cast<std::size_t>(y)])
                sum = sum + narrow.Get(x, t.index) * t.weight;
            result.Set(x, y, sum);
        }
    }
    return result;
}

using CoverPaint = void (*)(CoverPainter&);

// Cover k of the list is Brick<k>.gif; the order is the one the picker shows.
constexpr std::array<CoverPaint, 6> kCovers = {PaintRedBrick,   PaintStoneBlock, PaintWoodenCrate,
                                               PaintMetalPlate, PaintIceBlock,   PaintGoldTile};

}  // namespace

void WriteCoversAndBackgrounds(Output& out) {
    for (std::size_t i = 0; i < kCovers.size(); ++i) {
        CoverPainter painter;
        kCovers[i](painter);
        const std::string number = std::to_string(i + 1);
        out.Gif("Graphics/Brick" + number + ".gif",
                Resample(painter.Picture(), kCoverWidth, kCoverHeight));
        // The picker's first thumbnail is 100 x 52 pixels, the others 103 x 55.
        const bool first = i == 0;
        out.Gif("Pictures/cover" + number + ".gif",
                Resample(painter.Picture(), first ? kCoverWidth : 103, first ? kCoverHeight : 55));
    }
    WriteBackgrounds(out);
}

}  // namespace zv::assetgen
