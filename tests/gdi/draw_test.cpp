/*
 * Checks the pixel drawing routines by drawing on small surfaces filled with one paper colour and
 * reading back which pixels changed. Rectangle fills, frames and focus rectangles are checked
 * pixel by pixel against a half-open rectangle rule, using one shared table of rectangle cases.
 * Lines go through a device context with MoveToEx followed by LineTo. Thin lines are compared with
 * exact pixel sets and wide lines with ASCII art. Clipping is checked by drawing the same line on
 * a small surface and on a larger one shifted by a margin, then requiring the overlapping pixels
 * to match.
 */
#include "platform/gdi/draw.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zv::gdi {
namespace {

// The paper colour differs from the ink pixel, so Inked and Art can tell drawn pixels from
// untouched ones.
constexpr Pixel kPaper = 0x123456;
constexpr ColorRef kInk{0x00332211};  // Pixel 0x112233
constexpr Pixel kInkPixel = 0x112233;

using Points = std::set<std::pair<int, int>>;

// Collects every pixel that is no longer paper, whatever its colour, so a stray write in a wrong
// colour still shows up.
Points Inked(const OwnedSurface& s) {
    Points p;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.At(x, y) != kPaper) p.insert({x, y});
        }
    }
    return p;
}

// Rows of '#' (ink) and '.' (paper).
std::vector<std::string> Art(const OwnedSurface& s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        // Any pixel that is not exactly the ink pixel prints as '.', so Art alone cannot tell
        // paper from a wrong colour; the tests that need that distinction use Inked.
        for (int x = 0; x < s.Width(); ++x) row += s.At(x, y) == kInkPixel ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Draws on fresh paper and checks that LineTo leaves the current position at the end point, which
// a following LineTo would continue from.
OwnedSurface DrawLine(int width, int height, Point from, Point to, int penWidth) {
    OwnedSurface s(width, height, kPaper);
    DeviceContext dc{.surface = s, .penColor = kInk, .penWidth = penWidth};
    MoveToEx(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
    EXPECT_EQ(dc.position, to);
    return s;
}

// --- FillRect, FrameRect, SetPixelV ------------------------------------------------------------

struct RectCase {
    const char* name;
    Rect r;
};

// Covers degenerate and clipped cases on the 9 x 7 surface: zero width or height, inverted (left
// above right), overhanging each side, enclosing the whole surface, and wholly outside it.
const RectCase kRects[] = {
    {"plain", {2, 1, 7, 5}},           {"one pixel", {3, 3, 4, 4}},
    {"one column", {4, 0, 5, 6}},      {"one row", {1, 2, 8, 3}},
    {"two by two", {5, 4, 7, 6}},      {"empty width", {3, 1, 3, 5}},
    {"empty height", {1, 4, 6, 4}},    {"inverted", {6, 5, 2, 1}},
    {"over left top", {-2, -3, 3, 2}}, {"over right bottom", {6, 4, 12, 9}},
    {"around", {-1, -1, 10, 8}},       {"outside", {10, 1, 12, 3}},
};

constexpr int kW = 9;
constexpr int kH = 7;

TEST(FillRect, FillsLeftToRightMinusOneAndTopToBottomMinusOne) {
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.name);
        OwnedSurface s(kW, kH, kPaper);
        FillRect(s, c.r, kInk);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Half-open test: for the inverted case {6, 5, 2, 1} no x satisfies x >= 6 && x <
                // 2, so nothing may be inked; the same holds for the empty-width and empty-height
                // cases.
                const bool inside =
                    x >= c.r.left && x < c.r.right && y >= c.r.top && y < c.r.bottom;
                ASSERT_EQ(s.At(x, y), inside ? kInkPixel : kPaper) << x << "," << y;
            }
        }
    }
}

TEST(FrameRect, DrawsTheOutermostPixelsInsideTheRectangle) {
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.name);
        OwnedSurface s(kW, kH, kPaper);
        FrameRect(s, c.r, kInk);
        const Rect& r = c.r;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                // A pixel is framed only if it is inside the rectangle and on its first or last
                // row or column. For "one column" {4, 0, 5, 6}, left equals right - 1, so the
                // whole column is ink. For "around" {-1, -1, 10, 8}, every edge (x -1 or 9, y -1
                // or 7) lies off the surface, so nothing shows.
                const bool edge =
                    x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
                ASSERT_EQ(s.At(x, y), inside && edge ? kInkPixel : kPaper) << x << "," << y;
            }
        }
    }
}

TEST(FrameRect, ButtonOutlineOfXYWidthHeight) {
    // A frame (1, 1, 1 + 5, 1 + 3) covers x 1..5 and y 1..3.
    OwnedSurface s(7, 5, kPaper);
    FrameRect(s, Rect::FromSize(1, 1, 5, 3), kInk);
    const std::vector<std::string> expected = {
        ".......",  //
        ".#####.",  //
        ".#...#.",  //
        ".#####.",  //
        ".......",
    };
    EXPECT_EQ(Art(s), expected);
}

TEST(SetPixelV, SetsOnePixelAndIgnoresPixelsOffTheSurface) {
    OwnedSurface s(4, 3, kPaper);
    SetPixelV(s, 3, 2, kInk);
    // One point just past each of the four edges; each must be dropped rather than wrapped onto
    // another row or column.
    for (const Point p : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 3}}) {
        SetPixelV(s, p.x, p.y, kInk);
    }
    // Inked shows that no other pixel changed, and At shows that the one pixel took the converted
    // ink colour.
    EXPECT_EQ(Inked(s), (Points{{3, 2}}));
    EXPECT_EQ(s.At(3, 2), kInkPixel);
}

// --- one-pixel lines ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    Point from;
    Point to;
    Points expected;
};

// A thin line includes its start pixel and excludes its end pixel. In "shallow with ties", x 1 has
// an exact y of 0.5 and gets (1, 0). In the reversed case, x 3 has an exact y of 1.5 and gets (3,
// 1). So in both directions these ties take the smaller y. In "steep", y 2 has an exact x of 0.67,
// which rounds to (1, 2). A zero-length line draws nothing.
const LineCase kThinLines[] = {
    {"horizontal",
     {0, 5},
     {10, 5},
     {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}}},
    {"horizontal leftwards", {4, 1}, {0, 1}, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
    {"vertical", {2, 0}, {2, 4}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
    {"vertical upwards", {3, 6}, {3, 3}, {{3, 6}, {3, 5}, {3, 4}}},
    {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"diagonal up-left", {5, 5}, {2, 2}, {{5, 5}, {4, 4}, {3, 3}}},
    {"steep", {0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
    {"shallow with ties", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
    {"shallow with ties reversed", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
    {"length zero", {3, 3}, {3, 3}, {}},
};

TEST(ThinLine, IncludesStartExcludesEnd) {
    for (const LineCase& c : kThinLines) {
        SCOPED_TRACE(c.name);
        const OwnedSurface s = DrawLine(12, 8, c.from, c.to, 1);
        EXPECT_EQ(Inked(s), c.expected);
    }
}

// Since each direction drops its own end pixel, erasing each line's start (which must have been
// drawn exactly once) leaves only the pixels strictly between the ends, and these must agree.
TEST(ThinLine, ReverseCoversTheSamePixelsBetweenTheEnds) {
    const std::pair<Point, Point> lines[] = {
        {{0, 0}, {10, 5}}, {{1, 1}, {9, 4}},  {{0, 7}, {11, 0}}, {{2, 0}, {5, 7}},
        {{0, 0}, {3, 7}},  {{11, 1}, {1, 6}}, {{6, 0}, {0, 2}},  {{0, 3}, {11, 4}},
    };
    for (const auto& [a, b] : lines) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " - " << b.x << "," << b.y);
        Points forward = Inked(DrawLine(12, 8, a, b, 1));
        Points backward = Inked(DrawLine(12, 8, b, a, 1));
        EXPECT_EQ(forward.erase({a.x, a.y}), 1u);
        EXPECT_EQ(backward.erase({b.x, b.y}), 1u);
        EXPECT_EQ(forward, backward);
    }
}

TEST(ThinLine, PenWidthZeroDrawsLikeOne) {
    // A pen width of 0 is treated as width 1.
    EXPECT_EQ(Art(DrawLine(12, 8, {1, 1}, {9, 6}, 0)), Art(DrawLine(12, 8, {1, 1}, {9, 6}, 1)));
}

// A line drawn on a small surface shows exactly the part that the same line shows on a larger
// surface around it.
void ExpectClippedLikeUnclipped(Point from, Point to, int penWidth) {
    // The 40-pixel margin exceeds the farthest overhang in kClippedLines (30 pixels), so the large
    // drawing never clips and serves as the reference.
    constexpr int kMargin = 40;
    const OwnedSurface clipped = DrawLine(12, 9, from, to, penWidth);
    const OwnedSurface big =
        DrawLine(12 + 2 * kMargin, 9 + 2 * kMargin, {from.x + kMargin, from.y + kMargin},
                 {to.x + kMargin, to.y + kMargin}, penWidth);
    int inked = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            ASSERT_EQ(clipped.At(x, y), big.At(x + kMargin, y + kMargin)) << x << "," << y;
            inked += clipped.At(x, y) == kInkPixel ? 1 : 0;
        }
    }
    // Requires some ink, so a line that wrongly misses the small surface cannot pass by matching
    // blank paper.
    EXPECT_GT(inked, 0);
}

// Endpoints lie up to 30 pixels off the 12 x 9 surface on every side, and most lines appear in
// both directions, so clipping is exercised where a line enters the surface and where it leaves.
const std::pair<Point, Point> kClippedLines[] = {
    {{-20, 3}, {30, 8}},
    {{30, 8}, {-20, 3}},
    {{5, -30}, {7, 38}},
    {{7, 38}, {5, -30}},
    {{-5, -5}, {20, 15}},
    {{25, 2}, {-10, 9}},
    {{-3, 4}, {6, 4}},
    {{6, 4}, {15, 4}},
    {{4, -6}, {4, 3}},
    {{11, 12}, {0, -1}},
    // The first visible pixel falls on a tie, in each of the biased octants.
    {{-3, 8}, {17, -2}},
    {{16, 9}, {-4, -1}},
    {{5, -3}, {0, 7}},
    {{6, 13}, {1, 3}},
};

TEST(ThinLine, ClipsToTheSurface) {
    for (const auto& [a, b] : kClippedLines) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " - " << b.x << "," << b.y);
        ExpectClippedLikeUnclipped(a, b, 1);
    }
}

// --- wide lines --------------------------------------------------------------------------------

TEST(WideLine, HorizontalWidthThreeCoversBandAndRoundCaps) {
    // The width-3 band covers rows 4 to 6 and columns 1 to 9, one pixel past each end, so unlike a
    // thin line the end point at x 8 is drawn.
    const OwnedSurface s = DrawLine(11, 8, {2, 5}, {8, 5}, 3);
    const std::vector<std::string> expected = {
        "...........",  //
        "...........",  //
        "...........",  //
        "...........",  //
        ".#########.",  //
        ".#########.",  //
        ".#########.",  //
        "...........",
    };
    EXPECT_EQ(Art(s), expected);
}

TEST(WideLine, VerticalWidthThreeIncludesBothEnds) {
    // Columns 1 to 3 and rows 0 to 6, again one pixel beyond both ends (1 and 5).
    const OwnedSurface s = DrawLine(5, 8, {2, 1}, {2, 5}, 3);
    const std::vector<std::string> expected = {
        ".###.",  //
        ".###.",  //
        ".###.",  //
        ".###.",  //
        ".###.",  //
        ".###.",  //
        ".###.",  //
        ".....",
    };
    EXPECT_EQ(Art(s), expected);
}

TEST(WideLine, SlopedWidthThreeIsACapsule) {
    // The art shows a cap around each end: row 1, columns 1 to 3, above the start (2, 2), and row
    // 6, columns 6 to 8, below the end (7, 5).
    const OwnedSurface s = DrawLine(11, 9, {2, 2}, {7, 5}, 3);
    const std::vector<std::string> expected = {
        "...........",  //
        ".###.......",  //
        ".####......",  //
        ".######....",  //
        "...######..",  //
        ".....####..",  //
        "......###..",  //
        "...........",  //
        "...........",
    };
    EXPECT_EQ(Art(s), expected);
}

TEST(WideLine, ZeroLengthDrawsARoundDot) {
    // Width 3 gives a 3 x 3 square around (3, 3), while width 4 gives a five-pixel-tall diamond
    // reaching rows 1 and 5 and columns 1 and 5.
    const std::vector<std::string> three = {
        ".......", ".......", "..###..", "..###..", "..###..", ".......", ".......",
    };
    const std::vector<std::string> four = {
        ".......", "...#...", "..###..", ".#####.", "..###..", "...#...", ".......",
    };
    EXPECT_EQ(Art(DrawLine(7, 7, {3, 3}, {3, 3}, 3)), three);
    EXPECT_EQ(Art(DrawLine(7, 7, {3, 3}, {3, 3}, 4)), four);
}

TEST(WideLine, ClipsToTheSurface) {
    for (const auto& [a, b] : kClippedLines) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " - " << b.x << "," << b.y);
        ExpectClippedLikeUnclipped(a, b, 3);
    }
}

TEST(WideLine, SceneEdgeRunsToTheCorner) {
    // The left wall's foot of the scene: from the back wall's corner to the field's corner.
    const OwnedSurface s = DrawLine(636, 506, {95, 380}, {0, 506}, 3);
    // The end (0, 506) lies one row below the 506-row surface, yet the clipped line still reaches
    // the bottom-left pixels.
    EXPECT_EQ(s.At(0, 505), kInkPixel);
    EXPECT_EQ(s.At(1, 505), kInkPixel);
    // The start cap reaches exactly one pixel to the right of (95, 380) and no farther; row 377
    // above it stays paper.
    EXPECT_EQ(s.At(96, 380), kInkPixel);
    EXPECT_EQ(s.At(94, 379), kInkPixel);
    EXPECT_EQ(s.At(97, 380), kPaper);
    EXPECT_EQ(s.At(95, 377), kPaper);
    // Every row of the steep run has 2 to 5 ink pixels near the left, so the wide line has neither
    // gaps nor blobs.
    for (int y = 380; y < 506; ++y) {
        int run = 0;
        for (int x = 0; x < 100; ++x) run += s.At(x, y) == kInkPixel ? 1 : 0;
        ASSERT_GE(run, 2) << "row " << y;
        ASSERT_LE(run, 5) << "row " << y;
    }
}

// --- focus rectangle ---------------------------------------------------------------------------

OwnedSurface Varied(int width, int height) {
    OwnedSurface s(width, height);
    for (int y = 0; y < height; ++y) {
        // Gives pixels varying values, so an inverted or overwritten pixel differs from its value
        // in the untouched copy.
        for (int x = 0; x < width; ++x) s.At(x, y) = static_cast<Pixel>(0x10305 * (x + 7 * y));
    }
    return s;
}

TEST(FocusRect, OnceInvertsExactlyTheFrameTwiceRestores) {
    const ColorRef text{0x00FF0000};  // blue: Pixel 0x0000FF
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.name);
        const OwnedSurface before = Varied(kW, kH);
        OwnedSurface s = before;
        // The context carries only the surface and a text colour; the frame's second colour comes
        // from textColor.
        DeviceContext dc{.surface = s, .textColor = text};
        DrawFocusRect(dc, c.r);
        const Rect& r = c.r;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                const bool edge =
                    x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
                Pixel expected = before.At(x, y);
                // Frame pixels alternate in a checkerboard: where x + y is even they are fully
                // inverted, and where it is odd they are XORed with the blue text pixel. All other
                // pixels are unchanged.
                if (inside && edge) expected ^= (x + y) % 2 == 0 ? 0xFFFFFFu : 0x0000FFu;
                ASSERT_EQ(s.At(x, y), expected) << x << "," << y;
            }
        }
        // XOR applied twice cancels, so the second call must restore the surface exactly.
        DrawFocusRect(dc, c.r);
        EXPECT_EQ(s.Pixels(), before.Pixels());
    }
}

}  // namespace
}  // namespace zv::gdi
