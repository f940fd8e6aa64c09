// The explosion sheet and the aim dot.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/assetgen/sprites.h"

namespace zv::assetgen::sprites {

namespace {

constexpr int kExplosionFrames = 16;
constexpr int kExplosionCell = 64;
// No part of a frame reaches further from its centre than this, so no frame is cut square by
// the edge of its cell.
constexpr float kExplosionReach = 31.0f;

std::uint32_t Hash(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA6Bu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    return h;
}

float HashUnit(std::uint32_t a, std::uint32_t b) {
    return static_cast<float>(Hash(a, b) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// The first half of the explosion is a fireball, the second half the smoke it leaves.
constexpr int kFirstSmokeFrame = 8;

// A fireball frame: how far the ball of fire reaches, how hot it still is, how much soot
// darkens its rim, and how far the whole explosion has run (t, 0 to 1).
struct Fireball {
    float radius;
    float heat;
    float soot;
    float t;
};

Fireball FireballOf(int frame) {
    const float f = static_cast<float>(frame);
    return {6.5f + 20.5f * (1.0f - std::exp(-f / 2.6f)), std::pow(Clamp01(1.12f - f / 9.5f), 1.3f),
            0.7f * SmoothStep(3.0f, 7.0f, f), f / (kExplosionFrames - 1)};
}

// Fire from white-hot through yellow, orange and red to a dull glow.
Color FireColor(float heat) {
    struct Stop {
        float at;
        Color c;
    };
    static constexpr Stop kStops[] = {
        {0.0f, Color::Rgb(70, 18, 10)},    {0.2f, Color::Rgb(150, 30, 10)},
        {0.4f, Color::Rgb(228, 72, 14)},   {0.6f, Color::Rgb(255, 150, 30)},
        {0.8f, Color::Rgb(255, 228, 110)}, {1.0f, Color::Rgb(255, 255, 236)},
    };
    heat = Clamp01(heat);
    for (std::size_t i = 1; i < std::size(kStops); ++i) {
        if (heat <= kStops[i].at) {
            const float k = (heat - kStops[i - 1].at) / (kStops[i].at - kStops[i - 1].at);
            return Mix(kStops[i - 1].c, kStops[i].c, k);
        }
    }
    return kStops[std::size(kStops) - 1].c;
}

// The fireball's texture grows with it, so that the same lumps swell from frame to frame.
float Lumps(float x, float y, const Fireball& s) {
    const float scale = 2.4f / std::max(s.radius, 1.0f);
    return FractalNoise(x * scale + 17.0f, y * scale + 5.0f - s.t * 1.5f, 3, 301);
}

std::optional<Color> FireballAt(float x, float y, const Fireball& s) {
    const float distance = std::sqrt(x * x + y * y);
    if (distance > kExplosionReach) return std::nullopt;
    const float lumps = Lumps(x, y, s);
    const float rho = distance / (s.radius * (1.0f + 0.32f * (lumps - 0.5f)));
    if (rho > 1.0f) return std::nullopt;
    const float flicker = FractalNoise(x / 4.0f + 3.0f, y / 4.0f - s.t * 3.0f, 2, 911);
    const float heat = s.heat * (1.2f - rho * rho) * (0.7f + 0.6f * flicker);
    // Soot gathers at the rim as the fire cools.
    const float grey = 0.2f + 0.25f * lumps;
    const float sooty = Clamp01(s.soot * (rho * rho * 1.1f - heat * 0.5f));
    return Mix(FireColor(heat), Color{grey, grey * 0.95f, grey * 0.92f}, sooty);
}

// A puff of smoke: a soft ball of grey, centre and radius in pixels, and how far in front of
// the others it lies.
struct Puff {
    float x;
    float y;
    float radius;
    float depth;
};

// The smoke frames: a crown of puffs round a central one that drift apart, rise, shrink and
// one after another vanish.
float SmokeAge(int frame) {
    return static_cast<float>(frame - kFirstSmokeFrame) /
           static_cast<float>(kExplosionFrames - 1 - kFirstSmokeFrame);
}

std::vector<Puff> PuffsOf(int frame) {
    const float u = SmokeAge(frame);
    const float shrink = 1.0f - 0.45f * u;
    const float rise = -5.0f * u;
    std::vector<Puff> puffs;
    if (u < 0.8f) puffs.push_back({0, rise, 12.0f * (1.0f - 0.8f * u), 4.0f});
    constexpr std::uint32_t kInner = 7;
    constexpr std::uint32_t kOuter = 9;
    for (std::uint32_t i = 0; i < kInner + kOuter; ++i) {
        const bool outer = i >= kInner;
        // Puffs fade away in their own order over the last frames.
        if (HashUnit(i, 7) < 0.6f * SmoothStep(0.3f, 1.0f, u)) continue;
        const float step = 2 * kPi / static_cast<float>(outer ? kOuter : kInner);
        const float angle =
            step * static_cast<float>(i) + (HashUnit(i, 3) - 0.5f) * 0.5f + (outer ? 0.3f : 0.0f);
        const float size = outer ? 5.0f + 2.5f * HashUnit(i, 4) : 8.5f + 3.5f * HashUnit(i, 4);
        const float radius = size * shrink;
        const float reach = (outer ? 20.0f : 11.0f) + 7.0f * u + 2.0f * HashUnit(i, 5);
        const float distance = std::min(reach, kExplosionReach - radius - std::abs(rise));
        puffs.push_back({distance * std::cos(angle), distance * std::sin(angle) + rise, radius,
                         3.0f * HashUnit(i, 6)});
    }
    return puffs;
}

std::optional<Color> SmokeAt(float x, float y, const std::vector<Puff>& puffs, int frame) {
    // Ragged edges: every puff reaches a little further here and a little less there.
    const float fluff = 0.86f + 0.28f * FractalNoise(x / 2.5f + 9.0f, y / 2.5f, 2, 419);
    // The puff seen at this point is the one whose surface stands highest toward the viewer.
    const Puff* front = nullptr;
    float frontZ = 0;
    float nx = 0;
    float ny = 0;
    for (const Puff& p : puffs) {
        const float r = p.radius * fluff;
        const float dx = (x - p.x) / r;
        const float dy = (y - p.y) / r;
        const float d2 = dx * dx + dy * dy;
        if (d2 > 1.0f) continue;
        const float z = p.depth + r * std::sqrt(1.0f - d2);
        if (front == nullptr || z > frontZ) {
            front = &p;
            frontZ = z;
            nx = dx;
            ny = dy;
        }
    }
    if (front == nullptr) return std::nullopt;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float light = Clamp01(-0.5f * nx - 0.62f * ny + 0.6f * nz);
    const float u = SmokeAge(frame);
    const float texture = FractalNoise(x / 4.0f + 40.0f, y / 4.0f, 3, 733);
    const float grey = (0.36f + 0.2f * u) * (0.6f + 0.62f * light) * (0.85f + 0.3f * texture);
    const Color smoke{grey, grey, grey * 1.05f};
    // The first smoke still glows from the fire inside it, most toward the middle.
    const float centre = Clamp01(1.0f - std::sqrt(x * x + y * y) / 20.0f);
    const float glow = Clamp01(1.0f - static_cast<float>(frame - kFirstSmokeFrame) / 2.0f) *
                       centre * (0.5f + 0.5f * (1.0f - light));
    return Mix(smoke, FireColor(0.3f + 0.45f * glow), glow);
}

// The flash of the first frames: a star of rays around a white-hot core.
std::optional<Color> RaysAt(float x, float y, int frame) {
    if (frame > 2) return std::nullopt;
    const float reach = 17.0f - 4.0f * static_cast<float>(frame);
    const float distance = std::sqrt(x * x + y * y);
    const float angle = std::atan2(y, x) + 0.3f;
    const bool longRay = std::abs(std::sin(2.0f * angle)) < 0.13f * (1.0f - distance / reach);
    const bool shortRay =
        std::abs(std::cos(2.0f * angle)) < 0.12f * (1.0f - distance / (0.6f * reach));
    if (!(longRay && distance < reach) && !(shortRay && distance < 0.6f * reach)) {
        return std::nullopt;
    }
    return Mix(Color::Rgb(255, 255, 240), Color::Rgb(255, 200, 70), distance / reach);
}

// Sparks thrown out of the fireball, cooling from yellow to red as they fly.
void PaintSparks(SpriteCanvas& canvas, float cx, float cy, int frame) {
    if (frame < 2 || frame > 10) return;
    for (std::uint32_t i = 0; i < 12; ++i) {
        const float angle = 2 * kPi * (static_cast<float>(i) + HashUnit(i, 1)) / 12.0f;
        const float speed = 2.2f + 1.6f * HashUnit(i, 2);
        const float distance = 10.0f + speed * static_cast<float>(frame - 1) * 1.6f;
        if (distance > kExplosionReach - 2.0f) continue;
        const float age = static_cast<float>(frame - 2) / 8.0f;
        const float size = 2.8f - 1.0f * age;
        const float x = cx + distance * std::cos(angle);
        const float y = cy + distance * std::sin(angle);
        canvas.FillEllipse(x - size / 2, y - size / 2, size, size, FireColor(0.95f - 0.6f * age));
    }
}

void PaintExplosionFrame(SpriteCanvas& canvas, int frame) {
    const int left = kExplosionCell * (frame % 2);
    const int top = kExplosionCell * (frame / 2);
    const float cx = static_cast<float>(left) + kExplosionCell / 2.0f;
    const float cy = static_cast<float>(top) + kExplosionCell / 2.0f;
    const Fireball fireball = FireballOf(frame);
    const std::vector<Puff> puffs =
        frame >= kFirstSmokeFrame ? PuffsOf(frame) : std::vector<Puff>{};
    ShadeShape(canvas, gdi::Rect::FromSize(left, top, kExplosionCell, kExplosionCell),
               [&](float px, float py) -> std::optional<Color> {
                   const float x = px - cx;
                   const float y = py - cy;
                   if (frame >= kFirstSmokeFrame) return SmokeAt(x, y, puffs, frame);
                   if (std::optional<Color> fire = FireballAt(x, y, fireball)) return fire;
                   return RaysAt(x, y, frame);
               });
    PaintSparks(canvas, cx, cy, frame);
}

}  // namespace

MaskedPair MakeExplosion() {
    SpriteCanvas canvas(2 * kExplosionCell, kExplosionFrames / 2 * kExplosionCell);
    for (int frame = 0; frame < kExplosionFrames; ++frame) PaintExplosionFrame(canvas, frame);
    return canvas.Finish();
}

MaskedPair MakeAimDot() {
    SpriteCanvas canvas(16, 16);
    PaintBall(canvas, 1.0f, 1.0f, 14.0f, BallLook{Color::Rgb(40, 110, 255)});
    return canvas.Finish();
}

}  // namespace zv::assetgen::sprites
