/*
 * Implements the canvas painting kit. Most shapes go through Cover, which samples each pixel of a
 * shape's bounding box on a 4x4 grid, counts the samples the shape's inside test accepts and
 * blends the colour by that fraction. Pixels stay float RGB and can leave 0..1 through AddNoise
 * until ToSurface clamps and rounds them. Noise starts from an integer hash of lattice points,
 * which ValueNoise smooths and FractalNoise sums into octaves. AddNoise and PaintBrickWall use
 * this noise for texture. Text is drawn by the toolkit into a mask whose green channel becomes
 * coverage.
 */
#include "tools/assetgen/paint.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/text.h"

namespace zv::assetgen {

namespace {

// Sixteen samples per pixel, so coverage comes in steps of 1/16.
constexpr int kSamples = 4;  // anti-aliasing: kSamples x kSamples points per pixel

// Mixes the two coordinates and the seed with multiplies, a rotate and xor-shifts, so neighbouring
// points and seeds give unrelated bits.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Hermite curve 3t² − 2t³, flat at t = 0 and t = 1; t = 0.25 gives 0.15625 and t = 0.5 gives 0.5.
float SmoothCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Projects p onto the line through a and b and clamps the projection into the segment, so the ends
// act as round caps. A zero-length segment measures the distance to a.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    t = Clamp01(t);
    const float ex = p.x - (a.x + t * dx);
    const float ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Non-positive radii mean an empty ellipse. StrokeEllipse relies on this: when thickness reaches a
// radius, the inner test is always false and the whole disc is filled.
bool InsideEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    if (rx <= 0 || ry <= 0) return false;
    const float u = (px - cx) / rx;
    const float v = (py - cy) / ry;
    return u * u + v * v <= 1.0f;
}

}  // namespace

float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The top 24 bits over 2^24 give a float in [0, 1) whose steps of 2^-24 are exactly
    // representable.
    return static_cast<float>(Hash(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float SmoothStep(float edge0, float edge1, float x) {
    return SmoothCurve(Clamp01((x - edge0) / (edge1 - edge0)));
}

Color Mix(Color a, Color b, float t) {
    // Same as a + (b − a)·t. t outside 0..1 extrapolates; callers such as Blend clamp it.
    return a + (b + a * -1.0f) * t;
}

Color Shade(Color c, float amount) {
    return amount >= 0 ? Mix(c, kWhiteColor, amount) : Mix(c, kBlackColor, -amount);
}

// Negative sizes become 0, which gives an empty pixel vector that every drawing call then leaves
// untouched.
Canvas::Canvas(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Canvas::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = c;
}

// Alpha above 1 is treated as full coverage, and zero or negative alpha changes nothing.
void Canvas::Blend(int x, int y, Color c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    Color& p = pixels_[Index(x, y)];
    p = Mix(p, c, std::min(alpha, 1.0f));
}

void Canvas::Fill(Color c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

template <class F>
void Canvas::Cover(float x0, float y0, float x1, float y1, Color c, F&& inside) {
    // The box is widened to whole pixels and clipped to the canvas. right and bottom are exclusive
    // and get one extra pixel past ceil, so an edge that lands exactly on a pixel boundary still
    // reaches its last column.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    constexpr float kStep = 1.0f / kSamples;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Sample points sit at offsets 0.125, 0.375, 0.625 and 0.875 inside the pixel.
                    // For example, a rectangle starting at x = 0.5 takes two of four columns of
                    // pixel 0, so 8/16 hits give alpha 0.5.
                    const float px =
                        static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * kStep;
                    const float py =
                        static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * kStep;
                    if (inside(px, py)) ++hits;
                }
            }
            if (hits > 0) Blend(x, y, c, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void Canvas::FillRect(float x, float y, float w, float h, Color c) {
    // The test is half-open, so rectangles placed edge to edge share no samples.
    Cover(x, y, x + w, y + h, c,
          [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Canvas::FillEllipse(float x, float y, float w, float h, Color c) {
    const float rx = w / 2;
    const float ry = h / 2;
    Cover(x, y, x + w, y + h, c,
          [&](float px, float py) { return InsideEllipse(px, py, x + rx, y + ry, rx, ry); });
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    // The radius is capped at half the shorter side, so a radius too large for the box turns it
    // into a capsule or a circle.
    const float r = std::min({radius, w / 2, h / 2});
    Cover(x, y, x + w, y + h, c, [&](float px, float py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        // Clamping the sample into the rectangle shrunk by r finds the nearest point of that inner
        // rectangle. Samples within r of it are inside, which rounds only the corners.
        const float cx = std::clamp(px, x + r, x + w - r);
        const float cy = std::clamp(py, y + r, y + h - r);
        const float dx = px - cx;
        const float dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

void Canvas::FillPolygon(const std::vector<Vec2>& points, Color c) {
    // Fewer than three points enclose no area, so nothing is drawn.
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Vec2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Cover(x0, y0, x1, y1, c, [&](float px, float py) {
        int winding = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i];
            const Vec2 b = points[(i + 1) % points.size()];
            const float side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
            // Upward edges that have the sample on their left count +1 and downward edges with it
            // on their right count −1. The half-open y tests stop a vertex shared by two edges
            // from counting twice.
            if (a.y <= py && b.y > py && side > 0) ++winding;
            if (a.y > py && b.y <= py && side < 0) --winding;
        }
        return winding != 0;
    });
}

void Canvas::StrokeLine(Vec2 a, Vec2 b, float width, Color c) {
    const float r = width / 2;
    // The box is grown by half the width on every side so the round caps past each end are
    // sampled.
    Cover(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
          std::max(a.y, b.y) + r, c, [&](float px, float py) {
              return DistanceToSegment({px, py}, a, b) <= r;
          });
}

void Canvas::StrokeEllipse(float x, float y, float w, float h, float thickness, Color c) {
    const float rx = w / 2;
    const float ry = h / 2;
    // A sample is in the ring when it is inside the outer ellipse but not inside the ellipse whose
    // radii are shrunk by thickness, so the ring lies within the box.
    Cover(x, y, x + w, y + h, c, [&](float px, float py) {
        return InsideEllipse(px, py, x + rx, y + ry, rx, ry) &&
               !InsideEllipse(px, py, x + rx, y + ry, rx - thickness, ry - thickness);
    });
}

void Canvas::StrokeArc(float x, float y, float w, float h, float a0, float a1, float width,
                       Color c) {
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    // About one segment per four pixels of arc on the larger radius, and never fewer than 8. For
    // example, a full turn (2π) with w = 40 gives 62 segments.
    const int segments = std::max(8, static_cast<int>(std::abs(a1 - a0) * std::max(w, h) / 4));
    Vec2 previous{cx + std::cos(a0) * w / 2, cy + std::sin(a0) * h / 2};
    std::vector<std::pair<Vec2, Vec2>> pieces;
    for (int i = 1; i <= segments; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 next{cx + std::cos(a) * w / 2, cy + std::sin(a) * h / 2};
        pieces.emplace_back(previous, next);
        previous = next;
    }
    const float r = width / 2;
    // The stroke is centred on the ellipse, so the box is grown by half the width. Each sample is
    // tested against every chord, and their round caps hide the joins.
    Cover(x - r, y - r, x + w + r, y + h + r, c, [&](float px, float py) {
        for (const auto& [p, q] : pieces) {
            if (DistanceToSegment({px, py}, p, q) <= r) return true;
        }
        return false;
    });
}

void Canvas::VerticalGradient(float x, float y, float w, float h, Color top, Color bottom) {
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    for (int py = y0; py < y1; ++py) {
        // t is measured from each row's centre. Rectangles one pixel high or less use the top
        // colour only.
        const float t = h > 1 ? Clamp01((static_cast<float>(py) + 0.5f - y) / h) : 0.0f;
        const Color c = Mix(top, bottom, t);
        // Set overwrites, so the gradient ignores what was painted before, unlike the shape calls
        // that blend.
        for (int px = x0; px < x1; ++px) Set(px, py, c);
    }
}

void Canvas::ShadedBall(float x, float y, float size, Color base) {
    const float r = size / 2;
    const float cx = x + r;
    const float cy = y + r;
    // Light from the upper left and a little in front; the eye looks straight in.
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const int left = std::max(0, static_cast<int>(std::floor(x)));
    const int top = std::max(0, static_cast<int>(std::floor(y)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x + size)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y + size)));
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            // Coverage of the pixel by the disc, then the shading at the pixel's centre.
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float sxp =
                        static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    const float syp =
                        static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples;
                    if (InsideEllipse(sxp, syp, cx, cy, r, r)) ++hits;
                }
            }
            if (hits == 0) continue;
            // The normal comes from the pixel centre's position on a unit hemisphere. The clamp
            // keeps rim pixels whose centres fall just outside the disc on its edge.
            const float nx = std::clamp((static_cast<float>(px) + 0.5f - cx) / r, -1.0f, 1.0f);
            const float ny = std::clamp((static_cast<float>(py) + 0.5f - cy) / r, -1.0f, 1.0f);
            const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            // Reflection of the light about the normal, seen from the front (0, 0, 1).
            const float dot = nx * lx + ny * ly + nz * lz;
            // The z of the reflected light 2(n·l)n − l, which is all that matters for a viewer on
            // the z axis. At the ball's centre rz = 2·0.66 − 0.66 = 0.66, and 0.66^40 is nearly
            // zero, so the highlight shows only off-centre toward the light.
            const float rz = 2 * dot * nz - lz;
            const float specular = std::pow(std::max(0.0f, rz), 40.0f);
            // Light bounced up from below, a soft glow near the lower rim.
            const float bounce = std::max(0.0f, ny) * std::pow(1.0f - nz, 2.0f) * 0.35f;
            // At the centre, diffuse = lz = 0.66, so the colour is base × (0.22 + 0.85 × 0.66) ≈
            // base × 0.78. Unlit parts keep the 0.22 ambient share.
            Color c = base * (0.22f + 0.85f * diffuse) + base * bounce;
            c = Mix(c, kWhiteColor, Clamp01(specular * 0.95f));
            c = Mix(c, kBlackColor, Clamp01((1.0f - nz) * (1.0f - nz) * 0.35f));  // rim
            c = {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
            Blend(px, py, c, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

gdi::Size Canvas::MeasureText(std::string_view text, const gdi::FontSpec& font) {
    return gdi::MeasureText(*gdi::Font::Get(font), text, gdi::kDtSingleLine | gdi::kDtNoPrefix);
}

gdi::Size Canvas::DrawText(std::string_view text, const gdi::FontSpec& font, float x, float y,
                           Color c) {
    const gdi::Size size = MeasureText(text, font);
    // Empty or unmeasurable text draws nothing but still returns its size.
    if (size.width <= 0 || size.height <= 0) return size;
    // Draw white on black, then use the result as the coverage of the colour. The margin keeps
    // what reaches past the advance (italic slants, overhanging letters).
    const int margin = size.height / 2;
    // The mask is padded by half the text height on both sides horizontally but not vertically.
    gdi::OwnedSurface mask(size.width + 2 * margin, size.height, gdi::kBlack);
    gdi::DeviceContext dc;
    dc.surface = mask.View();
    dc.textColor = gdi::ColorRef{0xFFFFFF};
    // The font is held in a local while dc uses its raw pointer during the draw.
    const auto fontPtr = gdi::Font::Get(font);
    dc.font = fontPtr.get();
    gdi::DrawText(dc, text, {margin, 0, margin + size.width, size.height},
                  gdi::kDtSingleLine | gdi::kDtNoPrefix | gdi::kDtNoClip);
    // The mask's left edge sits margin pixels left of x, so the text's advance starts at the
    // rounded x.
    const int ox = static_cast<int>(std::lround(x)) - margin;
    const int oy = static_cast<int>(std::lround(y));
    for (int py = 0; py < mask.Height(); ++py) {
        for (int px = 0; px < mask.Width(); ++px) {
            // White text on black gives grey anti-aliasing, and any one channel, here green,
            // serves as coverage.
            const float alpha = static_cast<float>(gdi::GreenOf(mask.At(px, py))) / 255.0f;
            Blend(ox + px, oy + py, c, alpha);
        }
    }
    return size;
}

void Canvas::AddNoise(float x, float y, float w, float h, float scale, float amplitude,
                      std::uint32_t seed) {
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float n = FractalNoise(static_cast<float>(px) / scale,
                                         static_cast<float>(py) / scale, 3, seed);
            Color& p = pixels_[Index(px, py)];
            // n in [0, 1] gives a factor between 1 − amplitude and 1 + amplitude. For example,
            // amplitude 0.25 scales by 0.75 to 1.25. There is no clamp here; ToSurface clamps
            // later.
            p = p * (1.0f + amplitude * (n * 2.0f - 1.0f));
        }
    }
}

gdi::OwnedSurface Canvas::ToSurface() const {
    gdi::OwnedSurface out(width_, height_);
    const auto channel = [](float v) {
        // lround rounds halves away from zero, so 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = Get(x, y);
            out.At(x, y) = gdi::Rgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return out;
}

float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const float tx = SmoothCurve(x - fx);
    const float ty = SmoothCurve(y - fy);
    const float a = HashUnit(ix, iy, seed);
    const float b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed);
    const float d = HashUnit(ix + 1, iy + 1, seed);
    // Bilinear interpolation of the four corner hashes, expanded into one formula, with smoothed
    // weights so slopes match across cells. The result stays between the corner values, inside [0,
    // 1).
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float FractalNoise(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0;
    float amplitude = 1;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave doubles the frequency, halves the weight and offsets the seed by 101, so
        // octaves do not repeat one another.
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
    }
    // The weighted sum is divided by the total weight to stay in [0, 1]. Three octaves weigh 1 +
    // 0.5 + 0.25 = 1.75. Zero octaves give 0.
    return total > 0 ? sum / total : 0;
}

void PaintBrickWall(Canvas& canvas, float x, float y, float w, float h, const BrickWallStyle& s) {
    // Mortar first, rough and slightly uneven.
    canvas.FillRect(x, y, w, h, s.mortarColor);
    canvas.AddNoise(x, y, w, h, 3.0f, 0.25f, s.seed + 7);
    const float rowStep = s.brickH + s.mortar;
    const float columnStep = s.brickW + s.mortar;
    // One extra row makes sure the last partial row reaches the bottom edge.
    const int rows = static_cast<int>(std::ceil(h / rowStep)) + 1;
    for (int row = 0; row < rows; ++row) {
        const float top = y + static_cast<float>(row) * rowStep + s.mortar / 2;
        // Odd rows start half a step to the left, so their joints fall mid-brick. With the
        // defaults (60 + 4), the offset is −32.
        const float offset = (row % 2 == 0) ? 0.0f : -columnStep / 2;
        // Subtracting the negative offset widens the span, so the shifted row still covers the
        // right edge.
        const int columns = static_cast<int>(std::ceil((w - offset) / columnStep)) + 1;
        for (int column = 0; column < columns; ++column) {
            const float left = x + offset + static_cast<float>(column) * columnStep + s.mortar / 2;
            // Clip each brick to the wall's box.
            const float bx0 = std::max(left, x);
            const float by0 = std::max(top, y);
            const float bx1 = std::min(left + s.brickW, x + w);
            const float by1 = std::min(top + s.brickH, y + h);
            if (bx1 <= bx0 || by1 <= by0) continue;
            // The shade is in [−variation, variation), fixed by column, row and seed, so the same
            // wall repaints identically.
            const float tone = (HashUnit(column, row, s.seed) - 0.5f) * 2.0f * s.variation;
            const Color face = Shade(s.brick, tone);
            canvas.FillRect(bx0, by0, bx1 - bx0, by1 - by0, face);
            // A bevel: light along the top and left edges, shadow along the bottom and right.
            const float bevel = std::max(1.0f, s.brickH / 10);
            canvas.FillRect(bx0, by0, bx1 - bx0, std::min(bevel, by1 - by0), Shade(face, 0.18f));
            canvas.FillRect(bx0, by0, std::min(bevel, bx1 - bx0), by1 - by0, Shade(face, 0.10f));
            canvas.FillRect(bx0, std::max(by0, by1 - bevel), bx1 - bx0, std::min(bevel, by1 - by0),
                            Shade(face, -0.30f));
            canvas.FillRect(std::max(bx0, bx1 - bevel), by0, std::min(bevel, bx1 - bx0), by1 - by0,
                            Shade(face, -0.20f));
            // Each brick gets its own noise seed, so neighbouring bricks do not share a texture.
            canvas.AddNoise(bx0, by0, bx1 - bx0, by1 - by0, 2.5f, 0.16f,
                            s.seed + static_cast<std::uint32_t>(row * 131 + column));
        }
    }
}

}  // namespace zv::assetgen
