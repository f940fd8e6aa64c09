/*
 * Procedural screen art is drawn on a Canvas through Coverage, a per-pixel float mask that can be
 * united, dilated, blurred, shifted and extruded, then painted in flat, gradient or bevelled
 * colour. TextCoverage rasterises glyphs into such a mask, and PaintTitle stacks shadow, outlines,
 * a stepped extrusion, a face gradient, bevel and gloss from it, painting back to front. Ball
 * characters are a rimmed shaded disc with a shine and a face whose eyes, brows and mouth depend
 * on Mood. Stars, sparkles, confetti quads and glow, vignette and darkening effects write straight
 * to the canvas, and Scatter supplies repeatable pseudo-random numbers.
 */
#include "tools/assetgen/screens_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace zv::assetgen::screens {

namespace {

// One box-blur pass along a line of n values that lie step apart in data.
void BoxBlurLine(float* data, int n, int step, int radius, std::vector<float>& scratch) {
    // Results go to scratch and are copied back at the end, because the running sum still reads
    // original values ahead of i. Samples outside 0..n-1 count as zero, so values fade toward the
    // ends. Example with radius 1 and data {0,3,0}: the sum starts at 3, and each output is 3/3 =
    // 1.
    scratch.assign(static_cast<std::size_t>(n), 0.0f);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    const auto value = [&](int i) {
        return i >= 0 && i < n ? data[static_cast<std::ptrdiff_t>(i) * step] : 0.0f;
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += value(i);
    for (int i = 0; i < n; ++i) {
        scratch[static_cast<std::size_t>(i)] = sum * scale;
        // Slide the window one step by adding the sample that enters and dropping the one that
        // leaves, so the cost does not depend on radius.
        sum += value(i + radius + 1) - value(i - radius);
    }
    for (int i = 0; i < n; ++i) {
        data[static_cast<std::ptrdiff_t>(i) * step] = scratch[static_cast<std::size_t>(i)];
    }
}

// A polygon between two curves over x0..x1: along upper(x) left to right, back along
// lower(x) right to left; lower is kept at or below upper.
std::vector<Vec2> BandPolygon(float x0, float x1, const std::function<float(float)>& upper,
                              const std::function<float(float)>& lower, int samples) {
    // Each side gets samples+1 points, so samples must be at least 1.
    std::vector<Vec2> points;
    for (int i = 0; i <= samples; ++i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(samples);
        points.push_back({x, upper(x)});
    }
    for (int i = samples; i >= 0; --i) {
        const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(samples);
        // Taking the max keeps the return edge at or below upper in y-down coordinates, so the
        // polygon never crosses itself.
        points.push_back({x, std::max(lower(x), upper(x))});
    }
    return points;
}

// The lower half of the ellipse with half-width a and depth b below y = top at centre x = cx:
// its depth below top at x, 0 beyond the ends.
float HalfEllipseDepth(float x, float cx, float a, float b) {
    // u is the distance from cx in half-widths. Example: a=10, b=4 and x=cx+6 give u=0.6 and depth
    // 4*0.8 = 3.2.
    const float u = (x - cx) / a;
    return u * u >= 1.0f ? 0.0f : b * std::sqrt(1.0f - u * u);
}

// A mouth that is open: the lower half of an ellipse under a gently sagging top edge, with
// the upper teeth and a tongue, all inside an ink outline.
struct OpenMouth {
    // The top edge is at y=top at the mouth's ends and dips by sag at cx. Depth is how far the
    // bottom hangs below top.
    float cx, top, halfWidth, depth, sag;
    bool teeth;
    bool tongue;

    // The edges of the mouth grown by `grow` pixels all round.
    float TopAt(float x, float grow) const {
        // A parabola that is sag lower at cx and back at top-grow at x = cx ± (halfWidth+grow).
        // Example: at cx with grow 0 the edge is top+sag.
        const float u = (x - cx) / (halfWidth + grow);
        return top + sag * (1.0f - u * u) - grow;
    }
    float BottomAt(float x, float grow) const {
        return top + HalfEllipseDepth(x, cx, halfWidth + grow, depth + grow);
    }
};

// Later bands cover earlier ones, so the ink band shows only as a ring of width line. The order is
// outline, dark interior, tongue, then teeth. Every band uses 48 samples per edge.
void DrawOpenMouth(Canvas& canvas, const OpenMouth& m, float line, Color ink) {
    const auto band = [&](float x0, float x1, auto upper, auto lower, Color c) {
        canvas.FillPolygon(BandPolygon(x0, x1, upper, lower, 48), c);
    };
    const float a = m.halfWidth;
    // The outline first: the same shape grown by the line width.
    band(
        m.cx - a - line, m.cx + a + line, [&](float x) { return m.TopAt(x, line); },
        [&](float x) { return m.BottomAt(x, line); }, ink);
    // The ungrown edges are reused to clip the tongue and teeth inside the mouth.
    const auto top = [&](float x) { return m.TopAt(x, 0); };
    const auto bottom = [&](float x) { return m.BottomAt(x, 0); };
    band(m.cx - a, m.cx + a, top, bottom, Color::Rgb(92, 16, 20));
    if (m.tongue) {
        // A tongue resting in the bottom of the mouth.
        const float ta = a * 0.52f;
        const float tcx = m.cx + a * 0.12f;
        const float base = m.top + m.depth * 1.05f;
        band(
            tcx - ta, tcx + ta,
            [&](float x) {
                // A dome rising up to 0.55 of the depth above base, held no higher than the
                // mouth's top edge.
                return std::max(top(x), base - HalfEllipseDepth(x, tcx, ta, m.depth * 0.55f));
            },
            [&](float x) { return std::min(bottom(x), base); }, Color::Rgb(238, 92, 104));
    }
    if (m.teeth) {
        // The teeth strip hangs 28% of the depth from the top edge. Near the corners the mouth is
        // shallower, so the strip is clipped to bottom there.
        const float th = m.depth * 0.28f;
        band(
            m.cx - a, m.cx + a, top, [&](float x) { return std::min(top(x) + th, bottom(x)); },
            Color::Rgb(252, 250, 240));
    }
}

// The ink ellipse is grown by line on each side, then the white is drawn over it. lookX and lookY
// move the pupil within the spare width. Example: w=20, pupilScale 0.5 and lookX 1 give px = ex+5,
// so the pupil's right edge touches the white's edge.
void DrawRoundEye(Canvas& canvas, float ex, float ey, float w, float h, float lookX, float lookY,
                  float pupilScale, float line, Color ink) {
    canvas.FillEllipse(ex - w / 2 - line, ey - h / 2 - line, w + 2 * line, h + 2 * line, ink);
    canvas.FillEllipse(ex - w / 2, ey - h / 2, w, h, Color::Rgb(255, 255, 255));
    const float pw = w * pupilScale;
    const float ph = h * pupilScale;
    const float px = ex + lookX * (w - pw) / 2;
    const float py = ey + lookY * (h - ph) / 2;
    canvas.FillEllipse(px - pw / 2, py - ph / 2, pw, ph, ink);
    // The glint is at least 1.2 px wide and sits up and to the left of the pupil's centre.
    const float glint = std::max(1.2f, pw * 0.38f);
    canvas.FillEllipse(px - pw * 0.3f - glint / 2, py - ph * 0.28f - glint / 2, glint, glint,
                       Color::Rgb(255, 255, 255));
}

// An eye shut in delight: an arch.
void DrawClosedEye(Canvas& canvas, float ex, float ey, float w, float line, Color ink) {
    canvas.StrokeArc(ex - w / 2, ey - w * 0.32f, w, w * 0.7f, kPi * 1.12f, kPi * 1.88f, line, ink);
}

// The box spans cy-h to cy+h, so the ellipse is centred on cy with vertical radius h. The angle
// range is the half opposite DrawClosedEye's 1.12π..1.88π, trimmed by 0.12π at each end.
void DrawSmileArc(Canvas& canvas, float cx, float cy, float w, float h, float line, Color ink) {
    canvas.StrokeArc(cx - w / 2, cy - h, w, 2 * h, kPi * 0.12f, kPi * 0.88f, line, ink);
}

// Two identical soft pink ovals sit 0.58r either side of centre and slightly below it.
void DrawBlush(Canvas& canvas, float cx, float cy, float r) {
    const Color pink = Color::Rgb(255, 110, 130);
    RadialGlow(canvas, cx - r * 0.58f, cy + r * 0.18f, r * 0.2f, r * 0.12f, pink, 0.55f);
    RadialGlow(canvas, cx + r * 0.58f, cy + r * 0.18f, r * 0.2f, r * 0.12f, pink, 0.55f);
}

}  // namespace

// ---- Coverage ----

Coverage::Coverage(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      values_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0.0f) {}

// Reads outside the grid return 0, so neighbour lookups at the border treat the outside as empty.
float Coverage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

// Writes outside the grid are dropped, which lets Dilated and Shifted write offsets without their
// own bounds checks.
void Coverage::Set(int x, int y, float value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)] = value;
}

// A per-pixel max over flat indices. It stops at the shorter buffer and lines up pixels only when
// both sizes match.
void Coverage::Unite(const Coverage& other) {
    for (std::size_t i = 0; i < values_.size() && i < other.values_.size(); ++i) {
        values_[i] = std::max(values_[i], other.values_[i]);
    }
}

Coverage Coverage::Dilated(float radius) const {
    // Every pixel on the shape's border spreads its coverage over a disc; the inside of the
    // shape stays covered. A border pixel of coverage c reaches radius + c pixels.
    Coverage out(width_, height_);
    // A border pixel of coverage at most 1 reaches less than radius+1, so offsets beyond that are
    // never kept.
    const int reach = static_cast<int>(std::ceil(radius + 1.0f));
    struct Offset {
        int dx, dy;
        float distance;
    };
    std::vector<Offset> offsets;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (d < radius + 1.0f) offsets.push_back({dx, dy, d});
        }
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float c = At(x, y);
            if (c <= 0.0f) continue;
            // Fully covered pixels whose four neighbours are also full just stay full. This skips
            // the disc for them and keeps the cost tied to the border.
            const bool inner = c >= 1.0f && At(x - 1, y) >= 1.0f && At(x + 1, y) >= 1.0f &&
                               At(x, y - 1) >= 1.0f && At(x, y + 1) >= 1.0f;
            if (inner) {
                out.Set(x, y, 1.0f);
                continue;
            }
            for (const Offset& o : offsets) {
                // Coverage falls off linearly with distance, and the max over every contributing
                // pixel is kept. Example: radius 2 and c=0.5 give 1 at distance 1 and 0.5 at
                // distance 2.
                const float v = Clamp01(radius + c - o.distance);
                if (v > out.At(x + o.dx, y + o.dy)) out.Set(x + o.dx, y + o.dy, v);
            }
        }
    }
    return out;
}

// Three passes of a separable box blur, rows then columns, approximate a Gaussian. A radius of
// zero or less, or an empty grid, returns an unchanged copy.
Coverage Coverage::Blurred(int radius) const {
    Coverage out = *this;
    if (radius <= 0 || width_ == 0 || height_ == 0) return out;
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height_; ++y) {
            BoxBlurLine(
                &out.values_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)],
                width_, 1, radius, scratch);
        }
        for (int x = 0; x < width_; ++x) {
            // A column starts at index x, and its samples lie width_ apart.
            BoxBlurLine(&out.values_[static_cast<std::size_t>(x)], height_, width_, radius,
                        scratch);
        }
    }
    return out;
}

// Content moves by +dx,+dy. Pixels uncovered by the move become 0, and content pushed past the
// edge is lost.
Coverage Coverage::Shifted(int dx, int dy) const {
    Coverage out(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) out.Set(x, y, At(x - dx, y - dy));
    }
    return out;
}

// Unites copies shifted by (dx*k, dy*k) for k = 1..steps, smearing the shape in one direction. A
// steps value of zero or less returns a plain copy.
Coverage Coverage::Extruded(int dx, int dy, int steps) const {
    Coverage out = *this;
    for (int k = 1; k <= steps; ++k) out.Unite(Shifted(dx * k, dy * k));
    return out;
}

gdi::Rect Coverage::Bounds() const {
    // The box starts inverted, so the first pixel above the 1/512 threshold sets all four sides.
    gdi::Rect r{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y) <= 1.0f / 512.0f) continue;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x + 1);
            r.bottom = std::max(r.bottom, y + 1);
        }
    }
    // When Empty() reports the box empty, a default Rect is returned instead.
    return r.Empty() ? gdi::Rect{} : r;
}

// ---- painting through coverage ----

Coverage CoverageOf(const Canvas& canvas) {
    // The red channel is read as coverage, so white drawn on black becomes a full mask.
    Coverage out(canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) out.Set(x, y, Clamp01(canvas.Get(x, y).r));
    }
    return out;
}

// Opacity scales coverage, and pixels with no coverage are skipped. The loops run over the shape's
// size, not the canvas's.
void Paint(Canvas& canvas, const Coverage& shape, Color c, float opacity) {
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            const float a = shape.At(x, y) * opacity;
            if (a > 0.0f) canvas.Blend(x, y, c, a);
        }
    }
}

void PaintGradient(Canvas& canvas, const Coverage& shape, float y0, float y1, Color top,
                   Color bottom) {
    for (int y = 0; y < shape.Height(); ++y) {
        // The gradient is sampled at the pixel centre between y0 and y1, and the divisor is held
        // at 1 or more. Example: y0=10 and y1=30 give row 19 a t of 9.5/20 = 0.475.
        const float t = Clamp01((static_cast<float>(y) + 0.5f - y0) / std::max(1.0f, y1 - y0));
        const Color c = Mix(top, bottom, t);
        for (int x = 0; x < shape.Width(); ++x) {
            const float a = shape.At(x, y);
            if (a > 0.0f) canvas.Blend(x, y, c, a);
        }
    }
}

void PaintBevel(Canvas& canvas, const Coverage& shape, int softness, float strength) {
    // The blurred shape serves as a height field. A wider blur gives gentler slopes, so the gain
    // grows with softness+1. Example: strength 0.5 and softness 2 give a gain of 3.3.
    const Coverage height = shape.Blurred(softness);
    const float gain = strength * 2.2f * static_cast<float>(softness + 1);
    for (int y = 0; y < shape.Height(); ++y) {
        for (int x = 0; x < shape.Width(); ++x) {
            const float a = shape.At(x, y);
            if (a <= 0.0f) continue;
            // The relief rises into the shape; slopes facing the upper left catch the light.
            const float gx = height.At(x + 1, y) - height.At(x - 1, y);
            const float gy = height.At(x, y + 1) - height.At(x, y - 1);
            // The gradient is projected on the diagonal (0.7071 ≈ 1/√2), then clamped to -1..1.
            const float light = std::clamp((gx + gy) * 0.7071f * gain, -1.0f, 1.0f);
            const Color here = canvas.Get(x, y);
            // Lit slopes move up to 75% toward white, and shaded slopes up to 60% toward black.
            // The result is blended by coverage, so soft edges stay soft.
            const Color lit = light >= 0 ? Mix(here, kWhiteColor, light * 0.75f)
                                         : Mix(here, kBlackColor, -light * 0.6f);
            canvas.Blend(x, y, lit, a);
        }
    }
}

// ---- text ----

Coverage TextCoverage(int width, int height, std::string_view text, const gdi::FontSpec& font,
                      float x, float y, float spacing, const std::vector<float>& bounce) {
    // Glyphs are drawn white on a black surface, and the green channel is read back as coverage.
    gdi::OwnedSurface mask(width, height, gdi::kBlack);
    const auto face = gdi::Font::Get(font);
    const gdi::Surface view = mask.View();
    float pen = x;
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < text.size()) {
        const char32_t ch = gdi::NextCodePoint(text, pos);
        // bounce is indexed per code point, not per byte. Glyphs past its end get no lift.
        const float lift = index < bounce.size() ? bounce[index] : 0.0f;
        // y is the top of the line, so the ascent is added to reach the baseline.
        const int baseline = static_cast<int>(std::lround(y - lift)) + face->Ascent();
        const int advance = face->DrawChar(view, view.Bounds(), static_cast<int>(std::lround(pen)),
                                           baseline, ch, gdi::kWhite);
        // The pen stays fractional and is rounded only when each glyph is drawn, so fractional
        // spacing still adds up.
        pen += static_cast<float>(advance) + spacing;
        ++index;
    }
    Coverage out(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            out.Set(px, py, static_cast<float>(gdi::GreenOf(mask.At(px, py))) / 255.0f);
        }
    }
    return out;
}

// Sums CharWidth per code point, with spacing only between glyphs. Example: three glyphs 10 wide
// with spacing 2 give 34. Empty text gives 0.
float TextWidth(std::string_view text, const gdi::FontSpec& font, float spacing) {
    const auto face = gdi::Font::Get(font);
    float width = 0;
    std::size_t pos = 0;
    int count = 0;
    while (pos < text.size()) {
        width += static_cast<float>(face->CharWidth(gdi::NextCodePoint(text, pos)));
        ++count;
    }
    return width + spacing * static_cast<float>(std::max(0, count - 1));
}

Coverage PaintTitle(Canvas& canvas, const Coverage& face, const TitleStyle& style) {
    // Each layer is built on the one before: the face is extruded one pixel diagonally per step,
    // outlined, then optionally given a second, outer outline. The outermost layer is returned.
    const Coverage body = face.Extruded(1, 1, style.extrudeSteps);
    const Coverage outlined = body.Dilated(style.outlineWidth);
    Coverage silhouette =
        style.outerOutlineWidth > 0 ? outlined.Dilated(style.outerOutlineWidth) : outlined;
    if (style.shadowOpacity > 0) {
        // The shadow is the silhouette moved by shadowOffset on both axes, then blurred.
        const Coverage shadow =
            silhouette.Shifted(style.shadowOffset, style.shadowOffset).Blurred(style.shadowBlur);
        Paint(canvas, shadow, kBlackColor, style.shadowOpacity);
    }
    if (style.outerOutlineWidth > 0) Paint(canvas, silhouette, style.outerOutline);
    Paint(canvas, outlined, style.outline);
    // The extrusion darkens with depth, so the letters seem to stand out of the picture.
    for (int k = style.extrudeSteps; k >= 1; --k) {
        // The deepest copy gets the full -0.35 shade. Example with 4 steps: k=4 gets -0.35 and k=1
        // gets -0.0875. With zero steps the loop never runs, so nothing is divided by zero.
        const float depth = static_cast<float>(k) / static_cast<float>(style.extrudeSteps);
        Paint(canvas, face.Shifted(k, k), Shade(style.extrusion, -0.35f * depth));
    }
    // The face's bounds set both the gradient's range and the rows the gloss may touch.
    const gdi::Rect box = face.Bounds();
    PaintGradient(canvas, face, static_cast<float>(box.top), static_cast<float>(box.bottom),
                  style.faceTop, style.faceBottom);
    if (style.bevel > 0) PaintBevel(canvas, face, style.bevelSoftness, style.bevel);
    if (style.gloss > 0) {
        // A glassy band over the upper part of the letters.
        const float mid = static_cast<float>(box.top) + static_cast<float>(box.Height()) * 0.45f;
        for (int y = box.top; y < box.bottom; ++y) {
            const float fy = static_cast<float>(y) + 0.5f;
            if (fy > mid) break;
            const float u =
                (fy - static_cast<float>(box.top)) / (mid - static_cast<float>(box.top));
            const float t = style.gloss * (0.35f + 0.65f * u) * (1.0f - SmoothStep(0.8f, 1.0f, u));
            for (int x = box.left; x < box.right; ++x) {
                const float a = face.At(x, y);
                if (a > 0) canvas.Blend(x, y, kWhiteColor, a * t * 0.45f);
            }
        }
    }
    return silhouette;
}

// ---- characters ----

void DrawFace(Canvas& canvas, float cx, float cy, float r, Mood mood, Color ink) {
    const float line = std::max(1.6f, r * 0.085f);
    const float eyeX = r * 0.34f;
    const float eyeY = cy - r * 0.16f;
    const float eyeW = r * 0.3f;
    const float eyeH = r * 0.4f;
    const float mouthTop = cy + r * 0.16f;
    // There is no default branch, so a Mood not listed here draws no face.
    switch (mood) {
        case Mood::kGrin:
            DrawBlush(canvas, cx, cy, r);
            DrawClosedEye(canvas, cx - eyeX, eyeY, r * 0.34f, line, ink);
            DrawClosedEye(canvas, cx + eyeX, eyeY, r * 0.34f, line, ink);
            // Aggregate order: cx, top, halfWidth, depth, sag, teeth, tongue.
            DrawOpenMouth(canvas, {cx, mouthTop, r * 0.56f, r * 0.46f, r * 0.07f, true, true},
                          line * 0.8f, ink);
            break;
        case Mood::kLaugh:
            DrawBlush(canvas, cx, cy, r);
            DrawClosedEye(canvas, cx - eyeX, eyeY - r * 0.04f, r * 0.3f, line, ink);
            DrawClosedEye(canvas, cx + eyeX, eyeY - r * 0.04f, r * 0.3f, line, ink);
            DrawOpenMouth(canvas,
                          {cx, mouthTop - r * 0.04f, r * 0.46f, r * 0.54f, r * 0.05f, false, true},
                          line * 0.8f, ink);
            break;
        case Mood::kSmile:
            // The opposite lookX values turn both pupils toward the middle and slightly down.
            DrawRoundEye(canvas, cx - eyeX, eyeY, eyeW, eyeH, 0.2f, 0.1f, 0.56f, line * 0.5f, ink);
            DrawRoundEye(canvas, cx + eyeX, eyeY, eyeW, eyeH, -0.2f, 0.1f, 0.56f, line * 0.5f, ink);
            DrawOpenMouth(canvas,
                          {cx, mouthTop + r * 0.03f, r * 0.42f, r * 0.36f, r * 0.06f, false, true},
                          line * 0.8f, ink);
            break;
        case Mood::kStraight: {
            DrawRoundEye(canvas, cx - eyeX, eyeY, eyeW, eyeH * 0.9f, 0.0f, 0.0f, 0.56f, line * 0.5f,
                         ink);
            DrawRoundEye(canvas, cx + eyeX, eyeY, eyeW, eyeH * 0.9f, 0.0f, 0.0f, 0.56f, line * 0.5f,
                         ink);
            // Level brows over a level mouth: neither pleased nor upset.
            const float browY = eyeY - eyeH * 0.78f;
            canvas.StrokeLine({cx - eyeX - eyeW * 0.55f, browY}, {cx - eyeX + eyeW * 0.55f, browY},
                              line * 0.85f, ink);
            canvas.StrokeLine({cx + eyeX - eyeW * 0.55f, browY}, {cx + eyeX + eyeW * 0.55f, browY},
                              line * 0.85f, ink);
            const float my = cy + r * 0.38f;
            canvas.StrokeLine({cx - r * 0.3f, my}, {cx + r * 0.3f, my}, line * 1.1f, ink);
            break;
        }
        // The wide eyes, small 0.34 pupils and a round ink-outlined mouth are set apart from the
        // other moods.
        case Mood::kShocked: {
            const float w = r * 0.38f;
            const float h = r * 0.46f;
            const float ey = eyeY - r * 0.04f;
            DrawRoundEye(canvas, cx - eyeX - r * 0.02f, ey, w, h, 0.0f, 0.0f, 0.34f, line * 0.5f,
                         ink);
            DrawRoundEye(canvas, cx + eyeX + r * 0.02f, ey, w, h, 0.0f, 0.0f, 0.34f, line * 0.5f,
                         ink);
            // Brows raised high.
            canvas.StrokeArc(cx - eyeX - w * 0.55f, ey - h * 0.95f, w * 1.1f, h * 0.5f, kPi * 1.15f,
                             kPi * 1.85f, line * 0.8f, ink);
            canvas.StrokeArc(cx + eyeX - w * 0.55f, ey - h * 0.95f, w * 1.1f, h * 0.5f, kPi * 1.15f,
                             kPi * 1.85f, line * 0.8f, ink);
            const float mw = r * 0.3f;
            const float mh = r * 0.36f;
            const float my = cy + r * 0.44f;
            canvas.FillEllipse(cx - mw / 2 - line * 0.8f, my - mh / 2 - line * 0.8f,
                               mw + line * 1.6f, mh + line * 1.6f, ink);
            canvas.FillEllipse(cx - mw / 2, my - mh / 2, mw, mh, Color::Rgb(92, 16, 20));
            canvas.FillEllipse(cx - mw * 0.3f, my + mh * 0.05f, mw * 0.6f, mh * 0.4f,
                               Color::Rgb(238, 92, 104));
            break;
        }
        case Mood::kWink:
            DrawBlush(canvas, cx, cy, r);
            DrawRoundEye(canvas, cx - eyeX, eyeY, eyeW, eyeH, 0.25f, 0.0f, 0.56f, line * 0.5f, ink);
            DrawClosedEye(canvas, cx + eyeX, eyeY + r * 0.02f, r * 0.3f, line, ink);
            DrawSmileArc(canvas, cx + r * 0.02f, mouthTop + r * 0.02f, r * 0.7f, r * 0.26f, line,
                         ink);
            break;
        case Mood::kSad: {
            // A lookY of 0.7 drops both pupils low in the eye.
            DrawRoundEye(canvas, cx - eyeX, eyeY + r * 0.02f, eyeW, eyeH * 0.9f, 0.0f, 0.7f, 0.56f,
                         line * 0.5f, ink);
            DrawRoundEye(canvas, cx + eyeX, eyeY + r * 0.02f, eyeW, eyeH * 0.9f, 0.0f, 0.7f, 0.56f,
                         line * 0.5f, ink);
            // Worried brows, raised toward the middle.
            const float browY = eyeY - eyeH * 0.62f;
            canvas.StrokeLine({cx - eyeX - eyeW * 0.6f, browY + r * 0.04f},
                              {cx - eyeX + eyeW * 0.5f, browY - r * 0.1f}, line * 0.85f, ink);
            canvas.StrokeLine({cx + eyeX + eyeW * 0.6f, browY + r * 0.04f},
                              {cx + eyeX - eyeW * 0.5f, browY - r * 0.1f}, line * 0.85f, ink);
            const float mw = r * 0.5f;
            canvas.StrokeArc(cx - mw / 2, cy + r * 0.36f, mw, r * 0.36f, kPi * 1.15f, kPi * 1.85f,
                             line, ink);
            break;
        }
    }
}

void AddShine(Canvas& canvas, float cx, float cy, float r) {
    // A soft white oval sits up and to the left of the centre.
    RadialGlow(canvas, cx - r * 0.42f, cy - r * 0.6f, r * 0.34f, r * 0.2f, kWhiteColor, 0.75f);
}

void DrawBallCharacter(Canvas& canvas, float cx, float cy, float r, Color base, Mood mood,
                       float shadowOpacity) {
    // The drop shadow is offset down and to the right and is a little larger than the ball.
    if (shadowOpacity > 0) {
        RadialGlow(canvas, cx + r * 0.16f, cy + r * 0.22f, r * 1.18f, r * 1.18f, kBlackColor,
                   shadowOpacity);
    }
    // The rim is a darker disc at least 1.2 px wider than the ball all round, and the shaded ball
    // is drawn over it.
    const float rim = std::max(1.2f, r * 0.045f);
    canvas.FillEllipse(cx - r - rim, cy - r - rim, 2 * (r + rim), 2 * (r + rim),
                       Shade(base, -0.78f));
    canvas.ShadedBall(cx - r, cy - r, 2 * r, base);
    AddShine(canvas, cx, cy, r);
    DrawFace(canvas, cx, cy, r, mood, Color::Rgb(34, 14, 10));
}

// ---- stars, sparkles, confetti ----

std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int points,
                             float angle) {
    // The output alternates outer and inner radii every π/points, giving 2*points vertices. With
    // angle 0, the first outer point lies at cy - outer in y-down coordinates.
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = angle - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float rad = i % 2 == 0 ? outer : inner;
        out.push_back({cx + std::cos(a) * rad, cy + std::sin(a) * rad});
    }
    return out;
}

void DrawStar(Canvas& canvas, float cx, float cy, float size, float angle, Color gold) {
    const float outer = size / 2;
    const float edge = std::max(1.2f, size * 0.06f);
    // Three layers are drawn: a darker star grown by edge, the gold star, then a smaller light
    // star nudged up and to the left.
    canvas.FillPolygon(StarPoints(cx, cy, outer + edge * 1.6f, outer * 0.46f + edge, 5, angle),
                       Shade(gold, -0.72f));
    canvas.FillPolygon(StarPoints(cx, cy, outer, outer * 0.46f, 5, angle), gold);
    canvas.FillPolygon(
        StarPoints(cx - size * 0.03f, cy - size * 0.04f, outer * 0.55f, outer * 0.25f, 5, angle),
        Shade(gold, 0.45f));
}

void DrawSparkle(Canvas& canvas, float cx, float cy, float size, Color c) {
    RadialGlow(canvas, cx, cy, size * 0.5f, size * 0.5f, c, 0.55f);
    // A soft glow is topped by a thin four-pointed star whose inner radius is 8% of size.
    canvas.FillPolygon(StarPoints(cx, cy, size / 2, size * 0.08f, 4, 0.0f), c);
}

float Scatter::Unit() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits are divided by 2^24, giving a value in [0,1) that a float holds exactly.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void DrawConfetti(Canvas& canvas, float cx, float cy, float w, float h, float angle, Color c) {
    // The corners of a w by h rectangle are rotated by angle about (cx,cy).
    const float ca = std::cos(angle);
    const float sa = std::sin(angle);
    std::vector<Vec2> corners;
    for (const auto& [u, v] :
         {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
        const float x = u * w / 2;
        const float y = v * h / 2;
        corners.push_back({cx + x * ca - y * sa, cy + x * sa + y * ca});
    }
    canvas.FillPolygon(corners, c);
}

// ---- light ----

void RadialGlow(Canvas& canvas, float cx, float cy, float rx, float ry, Color c, float strength) {
    // The loop box is clamped to the canvas. Strength falls smoothly from the centre to zero at
    // the ellipse's edge, and pixels at or past it are skipped.
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    const int x1 = std::min(canvas.Width(), static_cast<int>(std::ceil(cx + rx)) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    const int y1 = std::min(canvas.Height(), static_cast<int>(std::ceil(cy + ry)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d = std::sqrt(u * u + v * v);
            if (d >= 1.0f) continue;
            canvas.Blend(x, y, c, strength * (1.0f - SmoothStep(0.0f, 1.0f, d)));
        }
    }
}

void Vignette(Canvas& canvas, float amount) {
    const float hw = static_cast<float>(canvas.Width()) / 2;
    const float hh = static_cast<float>(canvas.Height()) / 2;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f - hw) / hw;
            const float v = (static_cast<float>(y) + 0.5f - hh) / hh;
            // d is 1 at the corners. Darkening starts at 0.35 and reaches the full amount at the
            // corners.
            const float d = std::sqrt(u * u + v * v) / std::numbers::sqrt2_v<float>;
            canvas.Blend(x, y, kBlackColor, amount * SmoothStep(0.35f, 1.0f, d));
        }
    }
}

void DarkenDown(Canvas& canvas, float y0, float y1, float amount) {
    for (int y = 0; y < canvas.Height(); ++y) {
        // Rows above y0 are skipped, and rows below y1 get the full amount.
        const float t = SmoothStep(y0, y1, static_cast<float>(y) + 0.5f);
        if (t <= 0) continue;
        for (int x = 0; x < canvas.Width(); ++x) canvas.Blend(x, y, kBlackColor, amount * t);
    }
}

}  // namespace zv::assetgen::screens
