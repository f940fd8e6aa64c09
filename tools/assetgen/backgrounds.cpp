// The background pictures behind the board and their list, Graphics/Backgrounds/Backgrounds.cfg.
//
// The play screen stretches a background onto the back wall, mirrors it into the floor and
// squeezes it into both side walls, and a picture larger than the screen is cut to its top-left
// part. So the scenes are skies, water, forests and textures that survive stretching, mirroring
// and cropping, and the large ones keep their interest in the upper left. Every scene is a
// function of the position in the picture (u across, v down, both 0 to 1), so it looks the same
// at any size.
#include "tools/assetgen/backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_files.h"

namespace zv::assetgen {

namespace {

constexpr float kAspect = 4.0f / 3.0f;  // every background is 4:3

float F(int v) {
    return static_cast<float>(v);
}

float Fract(float v) {
    return v - std::floor(v);
}

// Ridged noise: sharp crests where the noise crosses its middle.
float Ridged(float x, float y, int octaves, std::uint32_t seed) {
    return 1.0f - std::abs(FractalNoise(x, y, octaves, seed) * 2.0f - 1.0f);
}

// The backgrounds' seeds are offset from those of the other pictures, so that a seed used in
// both draws different numbers.
constexpr std::uint32_t kBackgroundSeeds = 0x7DE7101Bu;

// A number in [0, 1) for a point and a seed.
float Unit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    return HashUnit(x, y, seed + kBackgroundSeeds);
}

struct Stop {
    float at;
    Color color;
};

// The colour at t of a gradient through the stops (in increasing order).
template <std::size_t N>
Color Ramp(const std::array<Stop, N>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    for (std::size_t i = 1; i < N; ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return Mix(stops[i - 1].color, stops[i].color, (t - stops[i - 1].at) / span);
        }
    }
    return stops.back().color;
}

// A point of the picture: pixel centre (x, y) and its place (u, v) from 0 to 1.
struct Place {
    float x;
    float y;
    float u;
    float v;
};

// Fills the canvas pixel by pixel from scene(place), with a little dither so that smooth skies
// show no bands once the channels are rounded.
template <class Scene>
void PaintScene(Canvas& canvas, Scene&& scene) {
    const float w = F(canvas.Width());
    const float h = F(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Place p{F(x) + 0.5f, F(y) + 0.5f, (F(x) + 0.5f) / w, (F(y) + 0.5f) / h};
            const float dither = (Unit(x, y, 977) - 0.5f) / 255.0f;
            canvas.Set(x, y, scene(p) + Color{dither, dither, dither});
        }
    }
}

// Darkens the corners a little, which frames the scene on the back wall.
Color Vignette(Color c, float u, float v, float strength) {
    const float dx = (u - 0.5f) * 2;
    const float dy = (v - 0.5f) * 2;
    return c * (1.0f - strength * (dx * dx + dy * dy) / 2);
}

// The light of a star field at pixel (x, y): each cell of `cell` pixels holds a star with the
// given chance, of random brightness, with `size` scaling its radius. A star keeps far enough
// inside its cell for its glow to end there, so only the pixel's own cell needs looking at.
Color Stars(float x, float y, float cell, float chance, float size, std::uint32_t seed) {
    const auto i = static_cast<std::int32_t>(std::floor(x / cell));
    const auto j = static_cast<std::int32_t>(std::floor(y / cell));
    if (Unit(i, j, seed) >= chance) return {};
    const float brightness = std::pow(Unit(i, j, seed + 3), 3.0f);
    const float radius = size * (0.55f + 1.3f * brightness);
    const float largest = size * 1.85f;  // the radius of the brightest star
    const float inset = std::min(2 * largest, cell / 2);
    const float sx = F(i) * cell + inset + Unit(i, j, seed + 1) * (cell - 2 * inset);
    const float sy = F(j) * cell + inset + Unit(i, j, seed + 2) * (cell - 2 * inset);
    const float d2 = ((x - sx) * (x - sx) + (y - sy) * (y - sy)) / (radius * radius);
    if (d2 > 4) return {};
    const float glow = std::exp(-d2) * (0.35f + 0.9f * brightness);
    const float tint = Unit(i, j, seed + 4);
    const Color color = tint < 0.3f   ? Color::Rgb(180, 200, 255)
                        : tint < 0.8f ? Color::Rgb(255, 255, 255)
                                      : Color::Rgb(255, 226, 180);
    return color * glow;
}

// A pine tree standing at (u, base), `height` tall and `width` wide at the bottom (v units).
struct Pine {
    float u;
    float base;
    float height;
    float width;
};

bool InsidePine(const Pine& pine, float u, float v) {
    const float f = (pine.base - v) / pine.height;  // 0 at the foot, 1 at the tip
    if (f < 0 || f > 1) return false;
    const float dx = std::abs(u - pine.u) * kAspect;
    if (f < 0.1f) return dx < pine.width * 0.07f;
    // Five tiers of branches, each widest at its lower edge.
    const float tier = Fract((f - 0.1f) / 0.9f * 5.0f);
    const float half = pine.width * 0.5f * (1.0f - f) * (0.6f + 0.4f * (1.0f - tier));
    return dx < half;
}

// Height (v units) of a line of pines along a crest at u: `count` irregular trees across the
// picture, each a pointed spire.
float Treeline(float u, float count, float tallest, std::uint32_t seed) {
    const auto slot = static_cast<std::int32_t>(std::floor(u * count));
    float top = 0;
    for (std::int32_t s = slot - 1; s <= slot + 1; ++s) {
        const float centre = (F(s) + Unit(s, 0, seed)) / count;
        const float height = tallest * (0.4f + 0.6f * Unit(s, 1, seed));
        const float reach = std::abs(u - centre) * kAspect / (height * 0.32f);
        if (reach < 1) top = std::max(top, height * std::pow(1 - reach, 1.4f));
    }
    return top;
}

// --- 1: sunset over a mountain lake
// ---------------------------------------------------------------

namespace sunset {

constexpr float kHorizon = 0.6f;
constexpr float kSunU = 0.64f;
constexpr float kSunV = 0.47f;

float SunDistance(float u, float v) {
    const float dx = (u - kSunU) * kAspect;
    const float dy = v - kSunV;
    return std::sqrt(dx * dx + dy * dy);
}

Color Sky(float u, float v) {
    static constexpr std::array<Stop, 5> kRamp = {{{0.0f, Color::Rgb(26, 22, 72)},
                                                   {0.35f, Color::Rgb(94, 44, 118)},
                                                   {0.62f, Color::Rgb(210, 86, 98)},
                                                   {0.84f, Color::Rgb(250, 148, 70)},
                                                   {1.0f, Color::Rgb(255, 204, 120)}}};
    const float d = SunDistance(u, v);
    const float glow = 0.55f * std::exp(-d / 0.09f) + 0.25f * std::exp(-d / 0.3f);
    Color c = Ramp(kRamp, v / kHorizon) + Color::Rgb(255, 180, 100) * glow;
    // Long streaks of cloud, lit from below by the low sun.
    const float warp = FractalNoise(u * 3, v * 8, 2, 5);
    const float n = FractalNoise(u * 4 + warp, v * 24, 4, 6);
    const float band = SmoothStep(0.04f, 0.16f, v) * (1 - SmoothStep(0.38f, 0.5f, v));
    const float density = SmoothStep(0.5f, 0.72f, n) * band;
    const Color lit =
        Mix(Color::Rgb(112, 46, 104), Color::Rgb(255, 146, 108), SmoothStep(0.08f, 0.48f, v)) +
        Color::Rgb(255, 200, 140) * (glow * 0.8f);
    c = Mix(c, lit, density * 0.85f);
    return Mix(c, Color::Rgb(255, 246, 214), 1 - SmoothStep(0.04f, 0.046f, d));
}

// Tops (v) of the far mountains and of the near hills, which open into a valley under the sun.
float FarRidge(float u) {
    return kHorizon - 0.05f - 0.09f * FractalNoise(u * 3.5f, 0.3f, 5, 7) -
           0.035f * Ridged(u * 11, 0.6f, 3, 12);
}

float NearRidge(float u) {
    const float side = std::min(1.0f, std::abs(u - kSunU) / 0.64f);
    const float hills =
        0.22f * std::pow(side, 1.6f) + 0.05f * side * FractalNoise(u * 7, 1.3f, 4, 8);
    return kHorizon - 0.012f - hills - Treeline(u, 80, 0.036f, 13) * SmoothStep(0.3f, 0.6f, side);
}

// The scene above the water line.
Color Land(float u, float v) {
    const float near = NearRidge(u);
    if (v >= near) {
        const float rim = 1 - SmoothStep(0.0f, 0.008f, v - near);
        return Mix(Color::Rgb(44, 22, 50), Color::Rgb(150, 62, 72), rim * 0.7f);
    }
    const float far = FarRidge(u);
    if (v >= far) {
        const Color rock = Mix(Color::Rgb(132, 66, 108), Color::Rgb(100, 52, 96),
                               FractalNoise(u * 20, v * 20, 3, 10));
        return Mix(rock, Color::Rgb(236, 150, 120), SmoothStep(far, kHorizon, v) * 0.65f);
    }
    return Sky(u, v);
}

Color Scene(const Place& p) {
    if (p.v < kHorizon) return Vignette(Land(p.u, p.v), p.u, p.v, 0.35f);
    // The lake mirrors the land, broken by ripples that grow toward the viewer.
    const float depth = (p.v - kHorizon) / (1 - kHorizon);
    const float z = 1.0f / (depth + 0.04f);
    const float wave = FractalNoise((p.u - 0.5f) * z * 2.5f, z * 9.0f, 3, 11);
    const float mirrorV =
        std::max(0.0f, kHorizon - (p.v - kHorizon) + (wave - 0.5f) * 0.03f * depth);
    Color c = Land(p.u + (wave - 0.5f) * 0.025f * depth, mirrorV) * 0.78f;
    c = Mix(c, Color::Rgb(22, 16, 52), 0.2f + 0.35f * depth);
    c = Shade(c, (wave - 0.5f) * 0.3f);
    // The sun's glitter path.
    const float path = (p.u - kSunU) * kAspect / (0.02f + 0.1f * depth);
    const float glitter = SmoothStep(0.55f, 0.8f, wave) * std::exp(-path * path);
    c = c + Color::Rgb(255, 206, 130) * (glitter * 0.9f);
    c = Mix(c, Color::Rgb(246, 170, 128), std::exp(-(p.v - kHorizon) / 0.006f) * 0.4f);
    return Vignette(c, p.u, p.v, 0.35f);
}

}  // namespace sunset

// --- 2: the northern lights over snowy mountains
// ---------------------------------------------------

namespace aurora {

constexpr float kHorizon = 0.66f;
constexpr float kShore = 0.84f;

float Peaks(float u) {
    const float ridge = std::pow(Ridged(u * 2.2f, 0.7f, 4, 21), 2.0f);
    return kHorizon - 0.03f - 0.2f * ridge - 0.04f * FractalNoise(u * 10, 0.2f, 3, 22);
}

Color Curtains(float u, float v) {
    Color light;
    for (int k = 0; k < 2; ++k) {
        const float fk = F(k);
        const auto seed = static_cast<std::uint32_t>(24 + k * 5);
        const float edge = 0.5f + fk * 0.06f + 0.06f * std::sin(u * 5.0f + fk * 2.1f) +
                           0.1f * (FractalNoise(u * 2.5f, fk * 3.1f, 3, seed) - 0.5f);
        const float above = edge - v;
        // Bright at the curtain's foot, fading upward, with a faint glow below it.
        const float fade =
            above >= 0 ? std::exp(-above / (0.11f + 0.05f * fk)) : 0.6f * std::exp(above / 0.05f);
        const float rays = FractalNoise(u * 60 + 3 * std::sin(u * 7 + fk), v * 1.5f, 2, seed + 1);
        const float strength =
            (0.5f + 0.5f * FractalNoise(u * 3, fk, 2, seed + 2)) * (k == 0 ? 1.0f : 0.6f);
        const Color color = Mix(Color::Rgb(60, 250, 150), Color::Rgb(160, 70, 220),
                                SmoothStep(0.03f, 0.24f, above));
        light = light + color * (fade * (0.3f + 0.9f * rays * rays) * strength);
    }
    return light;
}

// The sky and the mountains above the lake; (x, y) are pixel positions for the stars.
Color Land(float u, float v, float x, float y, float scale) {
    const float top = Peaks(u);
    // A dark forest along the far shore.
    if (v >= kHorizon - 0.008f - Treeline(u, 160, 0.022f, 30)) return Color::Rgb(6, 12, 20);
    if (v >= top) {
        // Snow in gullies running down the slopes; the faces turned to the upper left are lit.
        // Deeper down the slope is judged over a wider stretch, so no seam runs down from a peak.
        const float below = v - top;
        const float reach = 0.002f + below * 0.35f;
        const float facing = -(Peaks(u + reach) - Peaks(u - reach)) / (2 * reach);
        const float lit =
            SmoothStep(-0.25f, 0.35f, facing + (FractalNoise(u * 30, v * 10, 2, 23) - 0.5f) * 0.6f);
        const float gullies = FractalNoise(u * 60 + v * 25, v * 8, 3, 24);
        const float snow = SmoothStep(0.42f, 0.5f, gullies + 0.22f - below * 5);
        const Color snowColor = Mix(Color::Rgb(60, 84, 120), Color::Rgb(178, 206, 220), lit);
        const Color rock = Mix(Color::Rgb(12, 17, 32), Color::Rgb(22, 30, 50), lit);
        return Mix(rock, snowColor, snow) +
               Color::Rgb(10, 40, 26) * (1 - SmoothStep(0.0f, 0.1f, below));
    }
    static constexpr std::array<Stop, 3> kRamp = {{{0.0f, Color::Rgb(3, 6, 22)},
                                                   {0.6f, Color::Rgb(8, 22, 50)},
                                                   {1.0f, Color::Rgb(20, 58, 78)}}};
    return Ramp(kRamp, v / kHorizon) + Curtains(u, v) +
           Stars(x, y, 16 * scale, 0.45f, 1.1f * scale, 25) * 0.9f;
}

Color Scene(const Place& p, float scale) {
    const std::array<Pine, 9> pines = {{{0.03f, 0.93f, 0.34f, 0.13f},
                                        {0.09f, 0.9f, 0.24f, 0.1f},
                                        {0.14f, 0.89f, 0.16f, 0.07f},
                                        {0.185f, 0.885f, 0.1f, 0.045f},
                                        {0.97f, 0.94f, 0.38f, 0.14f},
                                        {0.9f, 0.9f, 0.26f, 0.1f},
                                        {0.845f, 0.89f, 0.17f, 0.07f},
                                        {0.8f, 0.885f, 0.11f, 0.05f},
                                        {0.5f, 0.872f, 0.05f, 0.025f}}};
    for (const Pine& pine : pines) {
        if (InsidePine(pine, p.u, p.v)) return Color::Rgb(4, 8, 14);
    }
    const float bank =
        kShore + 0.02f * std::sin(p.u * 5) + 0.03f * FractalNoise(p.u * 4, 0.5f, 3, 26);
    if (p.v >= bank) {
        // A snow bank lit by the aurora, with a few sparkles.
        const float n = FractalNoise(p.u * 12, p.v * 30, 3, 27);
        Color c =
            Mix(Color::Rgb(94, 128, 150), Color::Rgb(54, 70, 98), SmoothStep(bank, 1.0f, p.v));
        c = Shade(c, (n - 0.5f) * 0.3f) +
            Color::Rgb(30, 80, 50) * (1 - SmoothStep(bank, bank + 0.05f, p.v)) * 0.5f;
        return Vignette(c + Stars(p.x, p.y, 10 * scale, 0.2f, 0.6f * scale, 28) * 0.5f, p.u, p.v,
                        0.3f);
    }
    if (p.v < kHorizon) return Vignette(Land(p.u, p.v, p.x, p.y, scale), p.u, p.v, 0.3f);
    // The still lake: a darker mirror, barely rippled.
    const float depth = (p.v - kHorizon) / (kShore - kHorizon);
    const float ripple = FractalNoise(p.u * 8, p.v * 160, 2, 29) - 0.5f;
    const float mirror = kHorizon - (p.v - kHorizon) + ripple * 0.004f;
    const float pixelsPerV = p.y / p.v;  // the stars need the mirrored point's pixel row
    Color c = Land(p.u, mirror, p.x, mirror * pixelsPerV, scale) * (0.62f - 0.1f * depth);
    c = c + Color::Rgb(10, 24, 40) * 0.5f;
    return Vignette(c, p.u, p.v, 0.3f);
}

}  // namespace aurora

// --- 3: under the sea ---------------------------------------------------------------------------

namespace ocean {

float SandTop(float u) {
    return 0.84f + 0.03f * std::sin(u * 5 + 1) + 0.03f * FractalNoise(u * 4, 0.0f, 3, 42);
}

Color Water(float u, float v) {
    static constexpr std::array<Stop, 4> kRamp = {{{0.0f, Color::Rgb(74, 200, 214)},
                                                   {0.16f, Color::Rgb(30, 148, 188)},
                                                   {0.55f, Color::Rgb(12, 80, 140)},
                                                   {1.0f, Color::Rgb(4, 30, 68)}}};
    Color c = Ramp(kRamp, v);
    // Shafts of sunlight fanning down from the surface.
    const float dx = (u - 0.35f) * kAspect;
    const float dy = v + 0.4f;
    const float angle = std::atan2(dx, dy);
    const float shafts = SmoothStep(0.45f, 0.8f, FractalNoise(angle * 9, 0.5f, 3, 41));
    c = c + Color::Rgb(150, 230, 230) * (shafts * 0.32f * (1 - SmoothStep(0.0f, 0.9f, v)));
    // The rippled surface seen from below.
    if (v < 0.06f) {
        const float surface = Ridged(u * 14, v * 60, 2, 43);
        c = c + Color::Rgb(180, 240, 240) * (std::pow(surface, 4.0f) * (1 - v / 0.06f) * 0.6f);
    }
    return c;
}

struct Kelp {
    float u;
    float top;
    float phase;
    float width;
    float haze;
};

Color Scene(const Place& p, float scale) {
    static constexpr std::array<Kelp, 9> kKelp = {{{0.06f, 0.3f, 0.0f, 0.016f, 0.1f},
                                                   {0.11f, 0.45f, 1.7f, 0.012f, 0.35f},
                                                   {0.17f, 0.52f, 3.1f, 0.01f, 0.5f},
                                                   {0.28f, 0.62f, 4.2f, 0.009f, 0.6f},
                                                   {0.68f, 0.58f, 0.8f, 0.009f, 0.6f},
                                                   {0.79f, 0.46f, 2.3f, 0.012f, 0.45f},
                                                   {0.86f, 0.36f, 5.0f, 0.014f, 0.25f},
                                                   {0.93f, 0.25f, 3.8f, 0.018f, 0.05f},
                                                   {0.975f, 0.4f, 1.1f, 0.014f, 0.15f}}};
    const float sandTop = SandTop(p.u);
    const Color water = Water(p.u, p.v);
    Color c = water + Color::Rgb(150, 200, 210) *
                          Stars(p.x, p.y, 11 * scale, 0.25f, 0.8f * scale, 44).g * 0.22f;
    if (p.v > sandTop - 0.004f) {
        const float near = SmoothStep(sandTop, 1.0f, p.v);
        const float ripples =
            0.5f + 0.5f * std::sin(p.u * kAspect * 70 + 6 * FractalNoise(p.u * 4, p.v * 8, 3, 45));
        const float caustic = std::pow(Ridged(p.u * 16, p.v * 28, 2, 46), 6.0f);
        Color sand = Color::Rgb(196, 178, 124) * (0.5f + 0.2f * ripples + 0.5f * caustic);
        sand = Mix(sand, Water(p.u, sandTop), 0.6f * (1 - near));
        c = Mix(c, sand, SmoothStep(sandTop - 0.004f, sandTop + 0.004f, p.v));
    }
    // Rocks on the sea floor.
    const std::array<std::array<float, 4>, 3> rocks = {
        {{0.2f, 0.88f, 0.09f, 0.06f}, {0.27f, 0.9f, 0.05f, 0.035f}, {0.74f, 0.87f, 0.07f, 0.05f}}};
    for (const auto& r : rocks) {
        const float du = (p.u - r[0]) * kAspect / r[2];
        const float dv = (p.v - r[1]) / r[3];
        if (du * du + dv * dv < 1 && p.v < r[1] + r[3] * 0.6f) {
            const float light = Clamp01(0.6f - dv * 0.5f - du * 0.2f);
            Color rock = Mix(Color::Rgb(10, 44, 58), Color::Rgb(60, 110, 110), light);
            rock = Shade(rock, (FractalNoise(p.u * 60, p.v * 60, 3, 47) - 0.5f) * 0.4f);
            c = Mix(rock, c, 0.25f);
        }
    }
    // Swaying kelp with leafy lobes, the far stalks fading into the blue.
    for (const Kelp& k : kKelp) {
        if (std::abs(p.u - k.u) > 0.04f) continue;  // beyond the sway and the widest lobe
        const float foot = SandTop(k.u) + 0.03f;
        if (p.v < k.top || p.v > foot) continue;
        const float rise = (foot - p.v) / (foot - k.top);
        const float centre = k.u + 0.018f * std::sin(p.v * 14 + k.phase) * rise;
        const float lobes = 0.55f + 0.45f * std::abs(std::sin(p.v * 55 + k.phase));
        const float half = k.width * lobes * (1 - 0.5f * rise);
        const float dx = (p.u - centre) * kAspect;
        if (std::abs(dx) < half) {
            const Color leaf = Mix(Color::Rgb(14, 60, 40), Color::Rgb(70, 140, 70),
                                   Clamp01(0.5f - dx / half * 0.5f));
            c = Mix(leaf, water, k.haze);
        }
    }
    return Vignette(c, p.u, p.v, 0.4f);
}

// A school of small fish and two columns of rising bubbles, over the painted scene.
void AddLife(Canvas& canvas) {
    const float w = F(canvas.Width());
    const float h = F(canvas.Height());
    for (int i = 0; i < 14; ++i) {
        const float u = 0.52f + 0.2f * Unit(i, 0, 48);
        const float v = 0.3f + 0.14f * Unit(i, 1, 48) + 0.03f * std::sin(u * 30);
        const float size = (0.012f + 0.006f * Unit(i, 2, 48)) * w;
        const float x = u * w;
        const float y = v * h;
        const Color body = Mix(Water(u, v), Color::Rgb(6, 36, 66), 0.6f);
        canvas.FillEllipse(x - size, y - size * 0.35f, size * 2, size * 0.7f, body);
        canvas.FillPolygon({{x + size * 0.8f, y},
                            {x + size * 1.5f, y - size * 0.45f},
                            {x + size * 1.5f, y + size * 0.45f}},
                           body);
    }
    for (int column = 0; column < 2; ++column) {
        const float baseU = column == 0 ? 0.22f : 0.75f;
        float v = SandTop(baseU) - 0.03f;
        for (int i = 0; v > 0.05f; ++i) {
            // Bubbles grow as they rise and drift from side to side.
            const float r = (0.003f + 0.008f * (1 - v) * (0.4f + 0.6f * Unit(i, column, 49))) * w;
            const float u = baseU + 0.015f * std::sin(v * 13 + F(column) * 2) +
                            0.008f * (Unit(i, column, 50) - 0.5f);
            const float x = u * w;
            const float y = v * h;
            canvas.StrokeEllipse(x - r, y - r, 2 * r, 2 * r, std::max(1.0f, r * 0.18f),
                                 Color::Rgb(170, 230, 240));
            canvas.FillEllipse(x - r * 0.55f, y - r * 0.6f, r * 0.5f, r * 0.4f,
                               Color::Rgb(230, 250, 255));
            v -= 0.02f + 0.06f * Unit(i, column, 51);
        }
    }
}

}  // namespace ocean

// --- 4: a misty autumn forest -------------------------------------------------------------------

namespace autumn {

struct Layer {
    int trees;     // trunks across the picture
    float width;   // trunk width (v units)
    float fog;     // how much of the haze lies in front of it
    float canopy;  // the leaves thin out below this v
    float foot;    // where its trunks meet the ground
    std::uint32_t seed;
};

constexpr std::array<Layer, 4> kLayers = {{{14, 0.012f, 0.7f, 0.3f, 0.8f, 61},
                                           {10, 0.02f, 0.48f, 0.24f, 0.83f, 62},
                                           {7, 0.034f, 0.24f, 0.18f, 0.89f, 63},
                                           {4, 0.065f, 0.0f, 0.11f, 1.1f, 64}}};

constexpr float kGround = 0.79f;

Color Haze(float v) {
    static constexpr std::array<Stop, 3> kRamp = {{{0.0f, Color::Rgb(255, 240, 204)},
                                                   {0.5f, Color::Rgb(246, 204, 146)},
                                                   {0.85f, Color::Rgb(214, 150, 98)}}};
    return Ramp(kRamp, v);
}

// Autumn leaves: red to yellow in broad patches, in clumps lit on top.
Color Leaves(float u, float v, std::uint32_t seed) {
    static constexpr std::array<Stop, 4> kRamp = {{{0.25f, Color::Rgb(168, 38, 22)},
                                                   {0.45f, Color::Rgb(224, 100, 26)},
                                                   {0.6f, Color::Rgb(242, 166, 38)},
                                                   {0.75f, Color::Rgb(250, 212, 88)}}};
    const Color c = Ramp(kRamp, FractalNoise(u * 5, v * 5, 3, seed + 100));
    const float clumps = FractalNoise(u * 36, v * 30, 3, seed + 101);
    const float twigs = FractalNoise(u * 36, v * 30 - 0.08f, 3, seed + 101);
    return Shade(c, (clumps - 0.5f) * 0.5f + (clumps - twigs) * 2.0f);
}

// Where a tree of the layer covers (u, v): the offset across its trunk or branch, from -1 on
// the left edge to 1 on the right, or 2 where there is none.
float TreeAt(const Layer& layer, float u, float v) {
    const auto slot = static_cast<std::int32_t>(std::floor(u * F(layer.trees)));
    for (std::int32_t s = slot - 1; s <= slot + 1; ++s) {
        const float centre = (F(s) + 0.2f + 0.6f * Unit(s, 0, layer.seed)) / F(layer.trees);
        const float lean = (Unit(s, 1, layer.seed) - 0.5f) * 0.05f;
        const float thickness = layer.width * (0.7f + 0.6f * Unit(s, 2, layer.seed)) / 2;
        const float offset =
            (u - centre - lean * (1 - v)) * kAspect / (thickness * (0.8f + 0.4f * v));
        if (std::abs(offset) < 1) return offset;
        // Two branches rising from below the leaves, one to each side.
        const float side = Unit(s, 3, layer.seed) < 0.5f ? -1.0f : 1.0f;
        for (int b = 0; b < 2; ++b) {
            const float baseV =
                layer.canopy + 0.03f + 0.08f * Unit(s, 4 + b, layer.seed) + 0.06f * F(b);
            const Vec2 from{(centre + lean * (1 - baseV)) * kAspect, baseV};
            const Vec2 to{from.x + (b == 0 ? side : -side) * layer.width * 2.4f, baseV - 0.16f};
            const float dx = to.x - from.x;
            const float dy = to.y - from.y;
            const float t =
                Clamp01(((u * kAspect - from.x) * dx + (v - from.y) * dy) / (dx * dx + dy * dy));
            const float ex = u * kAspect - (from.x + t * dx);
            const float ey = v - (from.y + t * dy);
            const float reach = thickness * (0.8f + 0.4f * baseV) * 0.5f * (1 - 0.6f * t);
            if (ex * ex + ey * ey < reach * reach) return ex / reach;
        }
    }
    return 2.0f;
}

// The forest floor: fallen leaves and a path winding into the mist.
Color Floor(float u, float v) {
    const float n = FractalNoise(u * 70, v * 35, 3, 65);
    Color c = Ramp(std::array<Stop, 3>{{{0.3f, Color::Rgb(110, 40, 18)},
                                        {0.5f, Color::Rgb(176, 84, 30)},
                                        {0.7f, Color::Rgb(220, 140, 48)}}},
                   n);
    const float depth = (v - kGround) / (1 - kGround);
    const float centre = 0.52f + 0.07f * std::sin(v * 14);
    const float reach = std::abs(u - centre) * kAspect / (0.01f + 0.2f * depth);
    const Color dirt =
        Shade(Color::Rgb(178, 128, 84), (FractalNoise(u * 40, v * 60, 2, 66) - 0.5f) * 0.3f);
    c = Mix(c, dirt,
            (1 - SmoothStep(0.75f, 1.0f, reach)) * (0.2f + 0.65f * SmoothStep(0.66f, 0.58f, n)));
    c = Shade(c, -0.25f * depth);
    return Mix(c, Haze(v), 0.75f * (1 - SmoothStep(0.0f, 1.0f, depth)));
}

Color Scene(const Place& p) {
    Color c = p.v > kGround ? Floor(p.u, p.v) : Haze(p.v);
    for (const Layer& layer : kLayers) {
        const float leaves = FractalNoise(p.u * 6, p.v * 5, 5, layer.seed + 10);
        const float below = p.v - layer.canopy;
        if (leaves > 0.42f + below * 1.2f + std::max(0.0f, below - 0.1f) * 4) {
            // The leaves are darker on the underside of the crowns.
            const Color crown = Shade(Leaves(p.u, p.v, layer.seed),
                                      -Clamp01((p.v - layer.canopy + 0.12f) * 2.5f) * 0.35f);
            c = Mix(crown, Haze(p.v), layer.fog);
            continue;
        }
        if (p.v > layer.foot) continue;
        const float offset = TreeAt(layer, p.u, p.v);
        if (offset > 1) continue;
        // Round bark, lit from the upper right.
        const float bark = FractalNoise(offset * 2 + F(layer.trees), p.v * 30, 3, layer.seed + 20);
        const Color trunk = Shade(Color::Rgb(66, 46, 36),
                                  offset * 0.35f - offset * offset * 0.35f + (bark - 0.5f) * 0.45f);
        c = Mix(trunk, Haze(p.v), layer.fog);
    }
    // Sun shafts through the mist from the upper right.
    const float angle = std::atan2((p.u - 0.85f) * kAspect, p.v + 0.15f);
    const float shafts = SmoothStep(0.5f, 0.85f, FractalNoise(angle * 7, 0.0f, 3, 67));
    c = c + Color::Rgb(255, 226, 170) * (shafts * 0.22f * (1 - p.v));
    return Vignette(c, p.u, p.v, 0.35f);
}

// A few leaves drifting down.
void AddFallingLeaves(Canvas& canvas) {
    const float w = F(canvas.Width());
    const float h = F(canvas.Height());
    for (int i = 0; i < 28; ++i) {
        const float x = Unit(i, 0, 68) * w;
        const float y = (0.3f + 0.5f * Unit(i, 1, 68)) * h;
        const float size = (0.006f + 0.006f * Unit(i, 2, 68)) * w;
        const float turn = Unit(i, 3, 68) * kPi;
        const Vec2 a{std::cos(turn) * size, std::sin(turn) * size};
        const Vec2 b{-a.y * 0.45f, a.x * 0.45f};
        canvas.FillPolygon(
            {{x + a.x, y + a.y}, {x + b.x, y + b.y}, {x - a.x, y - a.y}, {x - b.x, y - b.y}},
            Leaves(x / w, y / h, 69));
    }
}

}  // namespace autumn

// --- 5: polished green marble -------------------------------------------------------------------

namespace marble {

// How much of a family of veins covers (x, y): cracks along the middle line of a noise that
// is stretched in the direction `angle`, so they run long and seldom close; about `spacing`
// apart, changing in width and fading in and out along their length.
float Veins(float x, float y, float angle, float spacing, float width, std::uint32_t seed) {
    const float across = (x * std::cos(angle) + y * std::sin(angle)) / spacing;
    const float along = (-x * std::sin(angle) + y * std::cos(angle)) / spacing;
    // Distance to the middle line, from the noise's value over its slope.
    const float n = FractalNoise(along * 0.3f, across, 4, seed);
    const float e = 0.02f;
    const float slope = std::abs(FractalNoise(along * 0.3f, across + e, 4, seed) - n) / e;
    const float t = std::abs(n - 0.5f) / std::max(slope, 0.05f);
    const float w = width * (0.2f + 1.6f * ValueNoise(along * 0.6f, across * 0.6f, seed + 2));
    const float presence =
        SmoothStep(0.3f, 0.6f, ValueNoise(along * 0.5f, across * 0.5f + 3, seed + 3));
    return (1 - SmoothStep(w * 0.5f, w, t)) * presence;
}

Color Scene(const Place& p) {
    const float x = p.u * kAspect * 2.5f;
    const float y = p.v * 2.5f;
    static constexpr std::array<Stop, 4> kStone = {{{0.25f, Color::Rgb(4, 20, 14)},
                                                    {0.45f, Color::Rgb(16, 62, 44)},
                                                    {0.65f, Color::Rgb(32, 100, 72)},
                                                    {0.85f, Color::Rgb(84, 150, 114)}}};
    const float cloud =
        FractalNoise(x * 1.2f + 0.8f * FractalNoise(x * 1.5f, y * 1.5f, 3, 71), y * 1.2f, 5, 72);
    Color c = Ramp(kStone, 0.5f + (cloud - 0.5f) * 1.6f);
    c = Shade(c, (ValueNoise(x * 90, y * 90, 76) - 0.5f) * 0.08f);  // crystal grain
    // Fine veinlets, then two crossing families of pale veins.
    c = Mix(c, Color::Rgb(110, 170, 140), Veins(x, y, 1.3f, 0.3f, 0.016f, 79) * 0.4f);
    c = Mix(c, Color::Rgb(190, 222, 204), Veins(x, y, -0.9f, 0.8f, 0.012f, 78) * 0.7f);
    c = Mix(c, Color::Rgb(232, 244, 236),
            Veins(x, y, 0.6f, 1.1f, 0.013f, 73) * (0.7f + 0.3f * cloud));
    // The polish: a broad soft reflection across the slab.
    const float band = (p.u * 0.8f + p.v - 0.7f) / 0.35f;
    c = c + Color::Rgb(255, 255, 255) * (0.06f * std::exp(-band * band));
    return Vignette(c, p.u, p.v, 0.3f);
}

}  // namespace marble

// --- 6: a nebula in deep space ------------------------------------------------------------------

namespace nebula {

// The glowing gas at (u, v): colour, dimmed by dark dust lanes. Smooth, so it is computed on a
// coarser grid and interpolated.
Color Gas(float u, float v) {
    const float x = u * kAspect * 2.2f;
    const float y = v * 2.2f;
    const float wx = x + 1.2f * FractalNoise(x * 1.3f, y * 1.3f, 3, 81);
    const float wy = y + 1.2f * FractalNoise(x * 1.3f + 5, y * 1.3f, 3, 82);
    const float density = std::pow(FractalNoise(wx * 1.6f, wy * 1.6f, 5, 83), 2.2f) * 2.4f;
    const float hue = FractalNoise(wx * 0.9f, wy * 0.9f, 2, 84);
    static constexpr std::array<Stop, 4> kHues = {{{0.3f, Color::Rgb(40, 70, 200)},
                                                   {0.45f, Color::Rgb(150, 40, 160)},
                                                   {0.6f, Color::Rgb(220, 60, 110)},
                                                   {0.72f, Color::Rgb(40, 170, 190)}}};
    // A bright core in the upper left, where a smaller screen still shows it.
    const float dx = (u - 0.4f) * kAspect;
    const float dy = v - 0.38f;
    const float core = std::exp(-(dx * dx + dy * dy) / 0.04f);
    Color c = Ramp(kHues, hue) * (density * (0.25f + 1.3f * core));
    c = c + Color::Rgb(255, 210, 160) * (core * core * density * 0.8f);
    const float dust = SmoothStep(0.5f, 0.75f, FractalNoise(wx * 3, wy * 3, 4, 85));
    return c * (1 - dust * 0.75f) + Color::Rgb(3, 4, 14);
}

void Paint(Canvas& canvas) {
    // The gas on a grid of `step` pixels, then every pixel interpolated from it.
    constexpr int kStep = 3;
    const int w = canvas.Width();
    const int h = canvas.Height();
    const int gw = w / kStep + 2;
    const int gh = h / kStep + 2;
    std::vector<Color> grid(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh));
    const auto cell = [gw](int i, int j) {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(gw) +
               static_cast<std::size_t>(i);
    };
    for (int j = 0; j < gh; ++j) {
        for (int i = 0; i < gw; ++i) {
            grid[cell(i, j)] = Gas(F(i * kStep) / F(w), F(j * kStep) / F(h));
        }
    }
    const float scale = F(w) / 1024.0f;
    PaintScene(canvas, [&](const Place& p) {
        const float gx = (p.x - 0.5f) / kStep;
        const float gy = (p.y - 0.5f) / kStep;
        const int i = static_cast<int>(gx);
        const int j = static_cast<int>(gy);
        const float fx = gx - F(i);
        const float fy = gy - F(j);
        const auto at = [&](int a, int b) { return grid[cell(a, b)]; };
        const Color gas =
            Mix(Mix(at(i, j), at(i + 1, j), fx), Mix(at(i, j + 1), at(i + 1, j + 1), fx), fy);
        const Color stars = Stars(p.x, p.y, 15 * scale, 0.75f, 0.9f * scale, 86) * 0.8f +
                            Stars(p.x, p.y, 60 * scale, 0.5f, 2.2f * scale, 87);
        return gas + stars;
    });
    // A few bright stars with four-pointed glints.
    for (int s = 0; s < 9; ++s) {
        const float x = Unit(s, 0, 88) * F(w);
        const float y = Unit(s, 1, 88) * F(h);
        const float r = (8 + 14 * Unit(s, 2, 88)) * scale;
        const Color glint = Color::Rgb(210, 225, 255);
        for (int k = 1; k <= 6; ++k) {
            const float reach = r * F(k) / 6;
            const float fade = 0.16f * (1 - F(k - 1) / 6);
            const Color c = Mix(canvas.Get(static_cast<int>(x), static_cast<int>(y)), glint, fade);
            canvas.StrokeLine({x - reach, y}, {x + reach, y}, 1.2f * scale, c);
            canvas.StrokeLine({x, y - reach}, {x, y + reach}, 1.2f * scale, c);
        }
        canvas.FillEllipse(x - 2.2f * scale, y - 2.2f * scale, 4.4f * scale, 4.4f * scale,
                           kWhiteColor);
    }
}

}  // namespace nebula

struct Background {
    std::string_view file;
    int width;
    int height;
    void (*paint)(Canvas&);
};

// The list the background picker shows, in its order; the first is the default.
const std::array<Background, 6> kBackgrounds = {{
    {"sunset.jpg", 800, 600, [](Canvas& c) { PaintScene(c, sunset::Scene); }},
    {"aurora.jpg", 1024, 768,
     [](Canvas& c) {
         const float scale = F(c.Width()) / 1024.0f;
         PaintScene(c, [scale](const Place& p) { return aurora::Scene(p, scale); });
     }},
    {"underwater.jpg", 1280, 960,
     [](Canvas& c) {
         const float scale = F(c.Width()) / 1024.0f;
         PaintScene(c, [scale](const Place& p) { return ocean::Scene(p, scale); });
         ocean::AddLife(c);
     }},
    {"autumn.jpg", 640, 480,
     [](Canvas& c) {
         PaintScene(c, autumn::Scene);
         autumn::AddFallingLeaves(c);
     }},
    {"marble.jpg", 1024, 768, [](Canvas& c) { PaintScene(c, marble::Scene); }},
    {"nebula.jpg", 1600, 1200, nebula::Paint},
}};

}  // namespace

void WriteBackgrounds(Output& out) {
    static_assert(kBackgrounds.size() <= Backgrounds::kRows);
    Backgrounds list;
    list.BgCount = static_cast<std::int16_t>(kBackgrounds.size());
    int row = 0;
    for (const Background& background : kBackgrounds) {
        Canvas canvas(background.width, background.height);
        background.paint(canvas);
        gdi::OwnedSurface picture = canvas.ToSurface();
        out.Jpeg(std::string(kBackgroundFolder) + std::string(background.file), picture.View(), 90);
        list.Cell(row, 1) = background.file;
        list.Cell(row, 2) = background.width;
        list.Cell(row, 3) = background.height;
        ++row;
    }
    out.Text(kBackgroundList, BackgroundListText(list));
}

}  // namespace zv::assetgen
