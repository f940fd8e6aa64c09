/*
 * Checks Region, a set of pixels built from a rectangle with rectangles subtracted, through the
 * window shapes a button uses: a w x h rectangle less single-pixel cuts. Pixel counts are taken
 * two ways, by calling Contains over an area larger than the shape and by summing ForEachSpan runs
 * row by row, and the two must agree. Bounds and Empty are checked as cuts remove whole rows and
 * columns. CopyThrough is checked to copy only the region's pixels from a source surface onto a
 * destination at an offset, clipped to the destination.
 */
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zv::gdi {
namespace {

using Cut = std::pair<int, int>;

// The button's window shapes: a w x h rectangle less single pixels.
Region Shape(int w, int h, const std::vector<Cut>& cuts) {
    Region r(Rect{0, 0, w, h});
    // Each cut is a 1 x 1 rectangle, so a repeated cut subtracts an already-missing pixel and must
    // change nothing.
    for (const auto& [x, y] : cuts) r.Subtract(Rect{x, y, x + 1, y + 1});
    return r;
}

std::vector<Cut> FourCorners(int w, int h) {
    return {{0, 0}, {0, h - 1}, {w - 1, 0}, {w - 1, h - 1}};
}

std::vector<Cut> RoundedCorners(int w, int h) {
    // Three pixels per corner: the corner and its neighbour along each edge, 12 in all once w and
    // h are at least 4.
    return {{0, 0},         {1, 0},         {0, 1},      //
            {0, h - 1},     {1, h - 1},     {0, h - 2},  //
            {w - 1, 0},     {w - 2, 0},     {w - 1, 1},  //
            {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}};
}

std::vector<Cut> TwoCorners(int w, int h) {
    return {{0, h - 1}, {w - 1, 0}};
}

long long CountByContains(const Region& r, Rect area) {
    long long n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += r.Contains(x, y) ? 1 : 0;
    }
    return n;
}

long long CountBySpans(const Region& r, int top, int bottom) {
    long long n = 0;
    for (int y = top; y < bottom; ++y) {
        // Starts far to the left so the first span always passes. Each later span must start
        // strictly after the previous right, so touching spans that were not merged fail.
        int previousRight = -1000000;
        r.ForEachSpan(y, [&](int left, int right) {
            EXPECT_LT(left, right);
            EXPECT_GT(left, previousRight) << "spans in order and apart, row " << y;
            previousRight = right;
            n += right - left;
        });
    }
    return n;
}

struct StyleCase {
    const char* name;
    std::vector<Cut> cuts;
    long long expectedCount;
};

TEST(Region, ButtonShapesLackExactlyTheirCutPixels) {
    constexpr int w = 233;
    constexpr int h = 41;
    constexpr long long area = static_cast<long long>(w) * h;
    const StyleCase cases[] = {
        {"plain", {}, area},
        {"four corners", FourCorners(w, h), area - 4},
        {"rounded", RoundedCorners(w, h), area - 12},
        {"two corners", TwoCorners(w, h), area - 2},
    };
    // Extends three pixels past each side, so any pixel the region reports outside the shape is
    // counted.
    const Rect around{-3, -3, w + 3, h + 3};
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Region r = Shape(w, h, c.cuts);
        EXPECT_EQ(CountByContains(r, around), c.expectedCount);
        EXPECT_EQ(CountBySpans(r, around.top, around.bottom), c.expectedCount);
        for (const auto& [x, y] : c.cuts) EXPECT_FALSE(r.Contains(x, y)) << x << "," << y;
        // Each cut removes only a corner pixel, leaving every edge row and column partly inside,
        // so the bounds stay the full rectangle.
        EXPECT_EQ(r.Bounds(), (Rect{0, 0, w, h}));
        EXPECT_FALSE(r.Empty());
    }
}

TEST(Region, RoundedCornersKeepTheirInnerNeighbours) {
    const Region r = Shape(233, 41, RoundedCorners(233, 41));
    // The pixels just inside each three-pixel corner cut, plus the midpoints of all four edges,
    // must survive.
    const Cut kept[] = {{1, 1},   {2, 0},  {0, 2},    {231, 1},  {230, 0},  {232, 2},
                        {1, 39},  {2, 40}, {0, 38},   {231, 39}, {230, 40}, {232, 38},
                        {116, 0}, {0, 20}, {232, 20}, {116, 40}};
    for (const auto& [x, y] : kept) EXPECT_TRUE(r.Contains(x, y)) << x << "," << y;
    const Cut outside[] = {{-1, 5}, {233, 5}, {5, -1}, {5, 41}};
    for (const auto& [x, y] : outside) EXPECT_FALSE(r.Contains(x, y)) << x << "," << y;
}

TEST(Region, SmallButtonsWithOverlappingCuts) {
    // Below 4 pixels the corner cuts of the rounded shape overlap.
    EXPECT_EQ(CountByContains(Shape(3, 3, RoundedCorners(3, 3)), {0, 0, 3, 3}), 1);
    EXPECT_TRUE(Shape(3, 3, RoundedCorners(3, 3)).Contains(1, 1));
    // On 2 x 2 the cuts cover every pixel, and an empty region reports an empty Bounds.
    EXPECT_TRUE(Shape(2, 2, RoundedCorners(2, 2)).Empty());
    EXPECT_EQ(Shape(2, 2, RoundedCorners(2, 2)).Bounds(), Rect{});
    // On 4 x 1 the four corner cuts name (0, 0) twice and (3, 0) twice, leaving pixels 1 and 2.
    EXPECT_EQ(CountByContains(Shape(4, 1, FourCorners(4, 1)), {0, 0, 4, 1}), 2);
}

TEST(Region, EmptyRegions) {
    EXPECT_TRUE(Region().Empty());
    // Zero-width rectangles give empty regions.
    EXPECT_TRUE(Region(Rect{5, 5, 5, 9}).Empty());
    EXPECT_TRUE(Region(Rect{0, 0, 0, 41}).Empty());
    EXPECT_FALSE(Region().Contains(0, 0));
    Region r(Rect{2, 3, 6, 5});
    // The rectangle covers rows 3 and 4; this removes row 3, and the next two cuts remove row 4 in
    // halves split at x 4.
    r.Subtract(Rect{0, 0, 10, 4});
    EXPECT_FALSE(r.Empty());
    r.Subtract(Rect{4, 4, 10, 5});
    r.Subtract(Rect{0, 4, 4, 5});
    EXPECT_TRUE(r.Empty());
    EXPECT_EQ(r.Bounds(), Rect{});
}

TEST(Region, BoundsShrinkWhenEdgesAreCut) {
    Region r(Rect{10, 20, 30, 40});
    r.Subtract(Rect{0, 0, 100, 22});    // top two rows
    r.Subtract(Rect{27, 0, 100, 100});  // right three columns
    r.Subtract(Rect{10, 30, 11, 31});   // a hole on the left edge keeps the bounds
    EXPECT_EQ(r.Bounds(), (Rect{10, 22, 27, 40}));
    // What remains spans columns 10 to 26 (17) and rows 22 to 39 (18), less the one hole.
    EXPECT_EQ(CountByContains(r, {0, 0, 50, 50}), 17 * 18 - 1);
}

TEST(Region, RowSpansComeLeftToRight) {
    Region r(Rect{0, 0, 20, 3});
    // Row 0 loses columns 3 and 4, row 1 loses those and columns 12 to 14, and row 2 keeps all 20.
    r.Subtract(Rect{12, 1, 15, 2});
    r.Subtract(Rect{3, 0, 5, 2});
    std::vector<Region::Span> spans;
    r.ForEachSpan(1, [&](int left, int right) { spans.push_back({left, right}); });
    EXPECT_EQ(spans, (std::vector<Region::Span>{{0, 3}, {5, 12}, {15, 20}}));
    spans.clear();
    r.ForEachSpan(2, [&](int left, int right) { spans.push_back({left, right}); });
    EXPECT_EQ(spans, (std::vector<Region::Span>{{0, 20}}));
    spans.clear();
    // Row 3 is past the bottom, so no spans are reported.
    r.ForEachSpan(3, [&](int left, int right) { spans.push_back({left, right}); });
    EXPECT_TRUE(spans.empty());
}

TEST(Region, CopyThroughShowsTheControlOnlyInsideTheRegion) {
    OwnedSurface control(6, 4);
    for (int y = 0; y < 4; ++y) {
        // Distinct, nonzero values per pixel that all differ from kScreen, so each copied pixel
        // can be traced to its source.
        for (int x = 0; x < 6; ++x) control.At(x, y) = static_cast<Pixel>(0x100 * (y + 1) + x + 1);
    }
    const Region r = Shape(6, 4, RoundedCorners(6, 4));
    constexpr Pixel kScreen = 0xABCDEF;
    // Placed with its left column off the screen and its top at row 1.
    OwnedSurface screen(7, 6, kScreen);
    // Control pixel (cx, cy) lands on screen at (cx - 1, cy + 1), so control column 0 falls off
    // the screen and must be skipped.
    r.CopyThrough(screen, -1, 1, control);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Maps each screen pixel back to control coordinates by inverting the offset.
            const int cx = x + 1;
            const int cy = y - 1;
            const bool shown = cx >= 0 && cx < 6 && cy >= 0 && cy < 4 && r.Contains(cx, cy);
            const Pixel expected = shown ? control.At(cx, cy) : kScreen;
            ASSERT_EQ(screen.At(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(screen.At(0, 1), kScreen);  // (1, 0) is cut
    EXPECT_EQ(screen.At(1, 1), control.At(2, 0));
    EXPECT_EQ(screen.At(0, 2), control.At(1, 1));
}

}  // namespace
}  // namespace zv::gdi
