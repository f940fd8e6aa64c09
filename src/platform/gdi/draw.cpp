#include "platform/gdi/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zv::gdi {
namespace {

// Fills r, which the caller has clipped to the surface.
void UnsafeFill(Surface dst, Rect r, Pixel p) {
    for (int y = r.top; y < r.bottom; ++y) std::fill_n(dst.Row(y) + r.left, r.Width(), p);
}

void FillClipped(Surface dst, Rect r, Pixel p) {
    const Rect c = r.Intersect(dst.Bounds());
    if (!c.Empty()) UnsafeFill(dst, c, p);
}

// A one-pixel line. Pixel k (0 <= k < length) lies k steps along the major axis and
// m(k) = round(k * dMinor / dMajor) steps along the minor one, a tie rounding up in the octants
// that Windows biases (3, 5, 6 and 8 counted counter-clockwise from +x with y down) and down
// elsewhere, so a line and its reverse cover the same pixels. In closed form
// m(k) = floor((2 k dMinor + dMajor - 1 + bias) / (2 dMajor)); drawing walks it with the
// Bresenham error term e(k) = 2 dMinor (k + 1) - dMajor - 2 dMajor m(k).
struct CosmeticLine {
    long long major0 = 0;
    long long minor0 = 0;
    long long dMajor = 0;
    long long dMinor = 0;
    int majorStep = 1;
    int minorStep = 1;
    int bias = 0;
    bool xMajor = true;
};

CosmeticLine MakeCosmeticLine(Point from, Point to) {
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    CosmeticLine l;
    l.xMajor = std::llabs(dx) > std::llabs(dy);
    const bool biased = dy > 0 ? (dx <= 0 && !l.xMajor) : (dx < 0 || l.xMajor);
    l.bias = biased ? 1 : 0;
    if (l.xMajor) {
        l.major0 = from.x;
        l.minor0 = from.y;
        l.dMajor = std::llabs(dx);
        l.dMinor = std::llabs(dy);
        l.majorStep = dx < 0 ? -1 : 1;
        l.minorStep = dy < 0 ? -1 : 1;
    } else {
        l.major0 = from.y;
        l.minor0 = from.x;
        l.dMajor = std::llabs(dy);
        l.dMinor = std::llabs(dx);
        l.majorStep = dy < 0 ? -1 : 1;
        l.minorStep = dx < 0 ? -1 : 1;
    }
    return l;
}

void DrawCosmeticLine(Surface s, Point from, Point to, Pixel color) {
    const CosmeticLine l = MakeCosmeticLine(from, to);
    if (l.dMajor == 0) return;
    const long long majorExtent = l.xMajor ? s.Width() : s.Height();
    const long long minorExtent = l.xMajor ? s.Height() : s.Width();
    // Steps whose major coordinate lies on the surface.
    long long kFirst = 0;
    long long kLast = 0;
    if (l.majorStep > 0) {
        kFirst = std::max(0LL, -l.major0);
        kLast = std::min(l.dMajor, majorExtent - l.major0);
    } else {
        kFirst = std::max(0LL, l.major0 - majorExtent + 1);
        kLast = std::min(l.dMajor, l.major0 + 1);
    }
    if (kFirst >= kLast) return;

    long long m = (2 * kFirst * l.dMinor + l.dMajor - 1 + l.bias) / (2 * l.dMajor);
    long long err = 2 * l.dMinor * (kFirst + 1) - l.dMajor - 2 * l.dMajor * m;
    for (long long k = kFirst; k < kLast; ++k) {
        const long long major = l.major0 + k * l.majorStep;
        const long long minor = l.minor0 + m * l.minorStep;
        if (minor >= 0 && minor < minorExtent) {
            const int px = static_cast<int>(l.xMajor ? major : minor);
            const int py = static_cast<int>(l.xMajor ? minor : major);
            s.At(px, py) = color;
        }
        if (err + l.bias > 0) {
            ++m;
            err += 2 * l.dMinor - 2 * l.dMajor;
        } else {
            err += 2 * l.dMinor;
        }
    }
}

// The pixels within width / 2 of the segment a-b: a band with round caps.
struct Capsule {
    long long ax = 0;
    long long ay = 0;
    long long bx = 0;
    long long by = 0;
    long long dx = 0;
    long long dy = 0;
    long long len2 = 0;
    long long width2 = 0;
    double radius = 0;

    // The exact test, on integers. The products stay exact in a double up to 2^53, that is
    // for any segment shorter than about 2^24 pixels.
    bool Contains(long long px, long long py) const {
        const long long ux = px - ax;
        const long long uy = py - ay;
        const long long t = ux * dx + uy * dy;
        if (t <= 0) return 4 * (ux * ux + uy * uy) <= width2;
        if (t >= len2) {
            const long long vx = px - bx;
            const long long vy = py - by;
            return 4 * (vx * vx + vy * vy) <= width2;
        }
        const auto cross = static_cast<double>(ux * dy - uy * dx);
        return 4.0 * cross * cross <= static_cast<double>(width2) * static_cast<double>(len2);
    }
};

constexpr double kInf = std::numeric_limits<double>::infinity();

// Narrows [lo, hi] to the x with low <= coef * x + offset <= high.
void Constrain(double coef, double offset, double low, double high, double& lo, double& hi) {
    if (coef == 0) {
        if (offset < low || offset > high) {
            lo = kInf;
            hi = -kInf;
        }
        return;
    }
    double a = (low - offset) / coef;
    double b = (high - offset) / coef;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// A slightly generous real span of row y inside the capsule; Contains() settles its ends.
// The capsule is convex, so the span is the hull of the two caps' and the band's spans.
bool ApproxSpan(const Capsule& c, long long y, double& lo, double& hi) {
    const double r = c.radius + 1e-6;
    const auto fy = static_cast<double>(y);
    lo = kInf;
    hi = -kInf;
    auto addCap = [&](long long cx, long long cy) {
        const double ry = fy - static_cast<double>(cy);
        const double h2 = r * r - ry * ry;
        if (h2 < 0) return;
        const double h = std::sqrt(h2);
        lo = std::min(lo, static_cast<double>(cx) - h);
        hi = std::max(hi, static_cast<double>(cx) + h);
    };
    addCap(c.ax, c.ay);
    addCap(c.bx, c.by);
    if (c.len2 > 0) {
        const auto dx = static_cast<double>(c.dx);
        const auto dy = static_cast<double>(c.dy);
        const double uy = fy - static_cast<double>(c.ay);
        const double reach = r * std::sqrt(static_cast<double>(c.len2));
        double bandLo = -kInf;
        double bandHi = kInf;
        Constrain(dx, uy * dy, 0, static_cast<double>(c.len2), bandLo, bandHi);  // along
        Constrain(dy, -uy * dx, -reach, reach, bandLo, bandHi);                  // across
        if (bandLo <= bandHi) {
            lo = std::min(lo, static_cast<double>(c.ax) + bandLo);
            hi = std::max(hi, static_cast<double>(c.ax) + bandHi);
        }
    }
    return lo <= hi;
}

void DrawCapsuleRow(Surface s, const Capsule& c, long long y, Pixel color) {
    double lo = 0;
    double hi = 0;
    if (!ApproxSpan(c, y, lo, hi)) return;
    const double maxX = s.Width() - 1;
    long long x0 = static_cast<long long>(std::ceil(std::max(lo, 0.0)));
    long long x1 = static_cast<long long>(std::floor(std::min(hi, maxX)));
    while (x0 <= x1 && !c.Contains(x0, y)) ++x0;
    while (x1 >= x0 && !c.Contains(x1, y)) --x1;
    if (x0 > x1) return;
    while (x0 > 0 && c.Contains(x0 - 1, y)) --x0;
    while (x1 < s.Width() - 1 && c.Contains(x1 + 1, y)) ++x1;
    std::fill_n(s.Row(static_cast<int>(y)) + x0, x1 - x0 + 1, color);
}

void DrawWideLine(Surface s, Point from, Point to, int width, Pixel color) {
    Capsule c;
    c.ax = from.x;
    c.ay = from.y;
    c.bx = to.x;
    c.by = to.y;
    c.dx = c.bx - c.ax;
    c.dy = c.by - c.ay;
    c.len2 = c.dx * c.dx + c.dy * c.dy;
    c.width2 = static_cast<long long>(width) * width;
    c.radius = width / 2.0;
    const auto reach = static_cast<long long>(std::ceil(c.radius));
    const long long yFirst = std::max(0LL, std::min(c.ay, c.by) - reach);
    const long long yLast = std::min<long long>(s.Height() - 1, std::max(c.ay, c.by) + reach);
    for (long long y = yFirst; y <= yLast; ++y) DrawCapsuleRow(s, c, y, color);
}

// XORs each pixel (x, y) of r that lies on s with even where x + y is even, with odd elsewhere.
void XorRect(Surface s, Rect r, Pixel even, Pixel odd) {
    const Rect c = r.Intersect(s.Bounds());
    for (int y = c.top; y < c.bottom; ++y) {
        for (int x = c.left; x < c.right; ++x) s.At(x, y) ^= ((x + y) & 1) == 0 ? even : odd;
    }
}

}  // namespace

void FillRect(Surface dst, Rect r, ColorRef color) {
    FillClipped(dst, r, ToPixel(color));
}

void FrameRect(Surface dst, Rect r, ColorRef color) {
    if (r.Empty()) return;
    const Pixel p = ToPixel(color);
    FillClipped(dst, {r.left, r.top, r.right, r.top + 1}, p);
    if (r.Height() > 1) FillClipped(dst, {r.left, r.bottom - 1, r.right, r.bottom}, p);
    FillClipped(dst, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, p);
    if (r.Width() > 1) FillClipped(dst, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, p);
}

void SetPixelV(Surface dst, int x, int y, ColorRef color) {
    if (dst.Bounds().Contains(x, y)) dst.At(x, y) = ToPixel(color);
}

void MoveToEx(DeviceContext& dc, int x, int y) {
    dc.position = {x, y};
}

void LineTo(DeviceContext& dc, int x, int y) {
    const Point to{x, y};
    const Pixel color = ToPixel(dc.penColor);
    if (dc.penWidth <= 1) {
        DrawCosmeticLine(dc.surface, dc.position, to, color);
    } else {
        DrawWideLine(dc.surface, dc.position, to, dc.penWidth, color);
    }
    dc.position = to;
}

void DrawFocusRect(DeviceContext& dc, Rect r) {
    if (r.Empty()) return;
    const Surface s = dc.surface;
    const Pixel even = kWhite;
    const Pixel odd = ToPixel(dc.textColor);
    XorRect(s, {r.left, r.top, r.right, r.top + 1}, even, odd);
    if (r.Height() > 1) XorRect(s, {r.left, r.bottom - 1, r.right, r.bottom}, even, odd);
    XorRect(s, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, even, odd);
    if (r.Width() > 1) XorRect(s, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, even, odd);
}

}  // namespace zv::gdi
