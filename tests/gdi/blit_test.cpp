/*
 * Checks BitBlt and StretchBlt on in-memory surfaces, pixel by pixel against values worked out by
 * hand or by a small model. Most sources are "numbered" pictures, whose every pixel holds its own
 * column and row, so a test can read back which source pixel reached each destination pixel. The
 * groups cover the four raster operations, two-step masked sprites, nearest-pixel stretching by
 * floor(i * source / destination), clipping against both surfaces and views, and copies whose
 * source and destination share memory. Those last copies must give the same result as copying from
 * a separate copy of the surface.
 */
#include "platform/gdi/blit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zv::gdi {
namespace {

// Fills row by row from the list. A list of the wrong length is reported as a test failure, not an
// error.
OwnedSurface Picture(int width, int height, std::initializer_list<Pixel> pixels) {
    OwnedSurface s(width, height);
    int i = 0;
    for (Pixel p : pixels) {
        s.At(i % width, i / width) = p;
        ++i;
    }
    EXPECT_EQ(i, width * height) << "fixture size";
    return s;
}

// Every pixel different: the source coordinates can be read back from the value.
OwnedSurface Numbered(int width, int height) {
    OwnedSurface s(width, height);
    for (int y = 0; y < height; ++y) {
        // The column goes in the high bits and the row in the low 12 bits. This only works for
        // rows below 4096; the largest picture here has 600.
        for (int x = 0; x < width; ++x) s.At(x, y) = static_cast<Pixel>((x << 12) | y);
    }
    return s;
}
// Undoes Numbered: the bits above the low 12 give the column, the low 12 the row.
int XOf(Pixel p) {
    return static_cast<int>(p >> 12);
}
int YOf(Pixel p) {
    return static_cast<int>(p & 0xFFF);
}

// Stops at the first differing pixel, so one fault does not produce thousands of failures.
void ExpectSame(const OwnedSurface& actual, const OwnedSurface& expected) {
    ASSERT_EQ(actual.Width(), expected.Width());
    ASSERT_EQ(actual.Height(), expected.Height());
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << "at (" << x << ", " << y << ")";
        }
    }
}

// --- raster operations -------------------------------------------------------------------------

struct RopCase {
    const char* name;
    Rop rop;
    Pixel expected;
};

// Source and destination bits meet in all four combinations, so each operation gives a
// different result.
constexpr Pixel kSrc = 0xFEDCBA98 & 0xFFFFFF;  // 0xDCBA98
constexpr Pixel kDst = 0x89ABCDEF & 0xFFFFFF;  // 0xABCDEF

// Worked per hex digit: D AND A is 8 and C AND B is 8, giving 0x888888. The XOR of each pair is 7,
// giving 0x777777, and the OR of each pair is F, giving 0xFFFFFF.
const RopCase kRopCases[] = {
    {"SrcCopy", Rop::SrcCopy, 0xDCBA98},
    {"SrcAnd", Rop::SrcAnd, 0x888888},
    {"SrcInvert", Rop::SrcInvert, 0x777777},
    {"SrcPaint", Rop::SrcPaint, 0xFFFFFF},
};

TEST(RasterOp, OnePixelGivesEachOperationsResult) {
    for (const RopCase& c : kRopCases) {
        SCOPED_TRACE(c.name);
        OwnedSurface src(1, 1, kSrc);
        OwnedSurface dst(1, 1, kDst);
        BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop);
        EXPECT_EQ(dst.At(0, 0), c.expected);
    }
}

TEST(RasterOp, StretchAppliesTheSameOperationToEveryPixel) {
    for (const RopCase& c : kRopCases) {
        SCOPED_TRACE(c.name);
        OwnedSurface src(1, 1, kSrc);
        OwnedSurface dst(5, 3, kDst);
        StretchBlt(dst, 0, 0, 5, 3, src, 0, 0, 1, 1, c.rop);
        ExpectSame(dst, OwnedSurface(5, 3, c.expected));
    }
}

// Source and destination widths differ (37 and 40), so their rows also start at different offsets.
TEST(RasterOp, LongRowsGiveTheSameResultAsOnePixel) {
    // Rows long enough for the vectorised part of the row loop and an odd tail.
    for (const RopCase& c : kRopCases) {
        SCOPED_TRACE(c.name);
        OwnedSurface src(37, 3, kSrc);
        OwnedSurface dst(40, 4, kDst);
        BitBlt(dst, 2, 1, 37, 3, src, 0, 0, c.rop);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The 37x3 block lands at columns 2 to 38 and rows 1 to 3. Row 0 and columns 0, 1
                // and 39 keep the destination value.
                const bool inside = x >= 2 && x < 39 && y >= 1;
                ASSERT_EQ(dst.At(x, y), inside ? c.expected : kDst) << x << "," << y;
            }
        }
    }
}

// --- masked sprites ------------------------------------------------------------------------------

constexpr Pixel W = kWhite;
constexpr Pixel K = kBlack;
constexpr Pixel R = 0xFF0000;
constexpr Pixel G = 0x00FF00;
constexpr Pixel B = 0x0000FF;

// A background with no black or white pixel, so a wrong AND or XOR shows.
OwnedSurface Backdrop() {
    // Each pixel is distinct, so a pixel kept or lost in the wrong place is caught.
    return Picture(4, 4,
                   {0x123456, 0x234567, 0x345678, 0x456789,  //
                    0x56789A, 0x6789AB, 0x789ABC, 0x89ABCD,  //
                    0x9ABCDE, 0xABCDEF, 0xBCDEF0, 0xCDEF01,  //
                    0xDEF012, 0xEF0123, 0xF01234, 0x012345});
}

TEST(MaskedSprite, AndMaskThenXorPictureKeepsOutsideAndTakesSprite) {
    const OwnedSurface mask = Picture(4, 4,
                                      {W, K, K, W,  //
                                       K, K, K, K,  //
                                       W, K, K, W,  //
                                       W, W, W, W});
    const OwnedSurface picture = Picture(4, 4,
                                         {K, R, G, K,  //
                                          B, W, R, G,  //
                                          K, G, B, K,  //
                                          K, K, K, K});
    OwnedSurface dst = Backdrop();
    OwnedSurface m = mask;
    OwnedSurface p = picture;
    // The AND keeps the backdrop where the mask is white and clears it where the mask is black.
    BitBlt(dst, 0, 0, 4, 4, m, 0, 0, Rop::SrcAnd);
    // The XOR leaves the kept backdrop alone where the picture is black and writes the picture's
    // colour over the cleared pixels. Pixel (1, 0) becomes 0 and then R; pixel (0, 0) stays
    // 0x123456.
    BitBlt(dst, 0, 0, 4, 4, p, 0, 0, Rop::SrcInvert);
    ExpectSame(dst, Picture(4, 4,
                            {0x123456, R, G, 0x456789,  //
                             B, W, R, G,                //
                             0x9ABCDE, G, B, 0xCDEF01,  //
                             0xDEF012, 0xEF0123, 0xF01234, 0x012345}));
}

TEST(MaskedSprite, StretchedSpriteKeepsOutsideAndTakesSprite) {
    // A 2x2 sprite whose left column is transparent, doubled to 4x4.
    OwnedSurface mask = Picture(2, 2,
                                {W, K,  //
                                 W, K});
    OwnedSurface picture = Picture(2, 2,
                                   {K, R,  //
                                    K, B});
    OwnedSurface dst = Backdrop();
    // Both steps are stretched with the same mapping, so each mask pixel covers exactly the
    // picture pixels it belongs to: source column 0 gives columns 0 and 1, column 1 gives columns
    // 2 and 3.
    StretchBlt(dst, 0, 0, 4, 4, mask, 0, 0, 2, 2, Rop::SrcAnd);
    StretchBlt(dst, 0, 0, 4, 4, picture, 0, 0, 2, 2, Rop::SrcInvert);
    ExpectSame(dst, Picture(4, 4,
                            {0x123456, 0x234567, R, R,  //
                             0x56789A, 0x6789AB, R, R,  //
                             0x9ABCDE, 0xABCDEF, B, B,  //
                             0xDEF012, 0xEF0123, B, B}));
}

TEST(MaskedSprite, OrMaskThenAndPictureKeepsOutsideAndTakesTitle) {
    // The title's way round: the mask is white where the title is, the picture white around it.
    OwnedSurface mask = Picture(4, 4,
                                {K, K, K, K,  //
                                 K, W, W, K,  //
                                 K, W, W, W,  //
                                 K, K, K, K});
    OwnedSurface picture = Picture(4, 4,
                                   {W, W, W, W,         //
                                    W, R, K, W,         //
                                    W, G, B, 0x808080,  //
                                    W, W, W, W});
    OwnedSurface dst = Backdrop();
    // The OR turns the title area white and leaves the area outside it untouched, where the mask
    // is black.
    BitBlt(dst, 0, 0, 4, 4, mask, 0, 0, Rop::SrcPaint);
    // The AND then lays the picture's colour onto the white area. Outside, the picture is white
    // and keeps the backdrop. A grey picture pixel such as 0x808080 comes through unchanged.
    BitBlt(dst, 0, 0, 4, 4, picture, 0, 0, Rop::SrcAnd);
    ExpectSame(dst, Picture(4, 4,
                            {0x123456, 0x234567, 0x345678, 0x456789,  //
                             0x56789A, R, K, 0x89ABCD,                //
                             0x9ABCDE, G, B, 0x808080,                //
                             0xDEF012, 0xEF0123, 0xF01234, 0x012345}));
}

// --- stretching --------------------------------------------------------------------------------

TEST(Stretch, TwoByTwoEnlargedToSixByFour) {
    OwnedSurface src = Picture(2, 2,
                               {R, G,  //
                                B, W});
    OwnedSurface dst(6, 4, 0x777777);
    // Column i takes source column i * 2 / 6: columns 0 to 2 take column 0 and columns 3 to 5 take
    // column 1. Row j takes source row j * 2 / 4.
    StretchBlt(dst, 0, 0, 6, 4, src, 0, 0, 2, 2, Rop::SrcCopy);
    ExpectSame(dst, Picture(6, 4, {R, R, R, G, G, G,  //
                                   R, R, R, G, G, G,  //
                                   B, B, B, W, W, W,  //
                                   B, B, B, W, W, W}));
}

TEST(Stretch, EightByEightShrunkToThreeByThree) {
    // Columns and rows 0, 2 and 5: floor(i * 8 / 3).
    OwnedSurface src = Numbered(8, 8);
    OwnedSurface dst(3, 3);
    StretchBlt(dst, 0, 0, 3, 3, src, 0, 0, 8, 8, Rop::SrcCopy);
    const int picks[] = {0, 2, 5};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(XOf(dst.At(i, j)), picks[i]);
            EXPECT_EQ(YOf(dst.At(i, j)), picks[j]);
        }
    }
}

TEST(Stretch, BackWallShrinkSamplesFloorOfIndexTimesRatio) {
    // The back wall of the scene: an 800 x 600 picture onto 445 x 380.
    OwnedSurface src = Numbered(800, 600);
    OwnedSurface dst(636, 506);
    // The 445x380 target starts at column 95 of a larger surface, whose other pixels are expected
    // to stay black.
    StretchBlt(dst, 95, 0, 445, 380, src, 0, 0, 800, 600, Rop::SrcCopy);
    for (int j = 0; j < 380; j += 7) {
        for (int i = 0; i < 445; ++i) {
            const Pixel p = dst.At(95 + i, j);
            // The last column, 444, takes source column 444 * 800 / 445, which is 798. Row 379
            // takes source row 227400 / 380, which is 598.
            ASSERT_EQ(XOf(p), i * 800 / 445) << "column " << i;
            ASSERT_EQ(YOf(p), j * 600 / 380) << "row " << j;
        }
    }
    for (int j = 0; j < 380; ++j) {
        ASSERT_EQ(YOf(dst.At(300, j)), j * 600 / 380) << "row " << j;
    }
    EXPECT_EQ(dst.At(94, 0), kBlack);
    EXPECT_EQ(dst.At(540, 0), kBlack);
    EXPECT_EQ(dst.At(100, 380), kBlack);
}

TEST(Stretch, OnePixelStripsFromAFullPictureRowOrColumn) {
    OwnedSurface src = Numbered(800, 600);
    OwnedSurface dst(636, 506, 0x555555);
    // A floor strip: row 505 from x 0, 635 wide, from picture row 5.
    StretchBlt(dst, 0, 505, 635, 1, src, 0, 5, 800, 1, Rop::SrcCopy);
    for (int i = 0; i < 635; ++i) {
        // Column i of the strip takes source column i * 800 / 635; the row is always picture row
        // 5.
        ASSERT_EQ(dst.At(i, 505), static_cast<Pixel>(((i * 800 / 635) << 12) | 5)) << i;
    }
    // Column 635 lies just past the 635-wide strip, so it keeps the fill.
    EXPECT_EQ(dst.At(635, 505), 0x555555u);
    // A side-wall strip: column 1, 505 high, from picture column 8.
    StretchBlt(dst, 1, 0, 1, 505, src, 8, 0, 1, 600, Rop::SrcCopy);
    for (int j = 0; j < 505; ++j) {
        // The side strip maps 600 source rows onto 505, row j taking source row j * 600 / 505.
        // Columns 0 and 2 beside it stay untouched.
        ASSERT_EQ(dst.At(1, j), static_cast<Pixel>((8 << 12) | (j * 600 / 505))) << j;
    }
    for (int j = 0; j < 505; ++j) {
        ASSERT_EQ(dst.At(0, j), 0x555555u);
        ASSERT_EQ(dst.At(2, j), 0x555555u);
    }
}

TEST(Stretch, EqualSizesCopyLikeBitBlt) {
    OwnedSurface src = Numbered(9, 7);
    OwnedSurface viaStretch(12, 10, 0x333333);
    OwnedSurface viaBlit(12, 10, 0x333333);
    // The negative destination and source offsets make both calls clip, and equal sizes must clip
    // the same way in both.
    StretchBlt(viaStretch, -2, 4, 9, 7, src, 1, -1, 9, 7, Rop::SrcInvert);
    BitBlt(viaBlit, -2, 4, 9, 7, src, 1, -1, Rop::SrcInvert);
    ExpectSame(viaStretch, viaBlit);
}

// --- clipping ----------------------------------------------------------------------------------

struct ClipCase {
    const char* name;
    int x, y, width, height;  // destination block
    int srcX, srcY;           // source block, for BitBlt
    int srcWidth, srcHeight;  // for StretchBlt
};

// Each destination block is tested against a 6x5 destination and a 4x4 source. The last two
// columns are used only by StretchBlt.
const ClipCase kClipCases[] = {
    {"inside", 1, 1, 3, 2, 0, 0, 3, 2},
    {"left of dst", -2, 1, 4, 3, 0, 0, 3, 2},
    {"above dst", 1, -2, 3, 4, 0, 0, 2, 3},
    {"right of dst", 4, 1, 4, 3, 0, 0, 3, 5},
    {"below dst", 1, 3, 3, 4, 0, 0, 5, 3},
    {"all dst edges", -3, -2, 12, 10, 0, 0, 4, 4},
    {"src left and above", 1, 1, 4, 3, -2, -1, 3, 2},
    {"src right and below", 0, 0, 5, 5, 2, 3, 7, 6},
    {"src around dst", 0, 0, 6, 5, -1, -1, 6, 6},
    {"nothing overlaps", 7, 0, 3, 3, 0, 0, 3, 3},
    {"src entirely outside", 0, 0, 3, 3, 4, 0, 3, 3},
};

// The source pixel that destination pixel (px, py) takes, or false when it keeps its own.
bool SampleOf(const ClipCase& c, int px, int py, bool stretch, int& sx, int& sy) {
    // Position inside the destination block. Pixels outside the block keep their own value.
    const int i = px - c.x;
    const int j = py - c.y;
    if (i < 0 || i >= c.width || j < 0 || j >= c.height) return false;
    // When stretching, the mapping always uses the full requested sizes, so clipping drops pixels
    // without rescaling the rest. For "left of dst", destination column 0 is i = 2, which gives
    // source column 2 for BitBlt and 2 * 3 / 4 = 1 for StretchBlt.
    sx = c.srcX + (stretch ? i * c.srcWidth / c.width : i);
    sy = c.srcY + (stretch ? j * c.srcHeight / c.height : j);
    // A mapped source pixel outside the 4x4 source is not drawn.
    return sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
}

void CheckClipped(const ClipCase& c, bool stretch) {
    OwnedSurface src = Numbered(4, 4);
    OwnedSurface dst(6, 5, 0xEEEEEE);
    if (stretch) {
        StretchBlt(dst, c.x, c.y, c.width, c.height, src, c.srcX, c.srcY, c.srcWidth, c.srcHeight,
                   Rop::SrcCopy);
    } else {
        BitBlt(dst, c.x, c.y, c.width, c.height, src, c.srcX, c.srcY, Rop::SrcCopy);
    }
    for (int py = 0; py < 5; ++py) {
        for (int px = 0; px < 6; ++px) {
            int sx = 0;
            int sy = 0;
            // Every destination pixel is compared, so writes outside the block are caught as well
            // as missing ones.
            const Pixel expected =
                SampleOf(c, px, py, stretch, sx, sy) ? src.At(sx, sy) : Pixel{0xEEEEEE};
            ASSERT_EQ(dst.At(px, py), expected) << "at (" << px << ", " << py << ")";
        }
    }
}

TEST(Clip, BitBltWritesOnlyWhereBothSurfacesHaveThePixel) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        CheckClipped(c, false);
    }
}

TEST(Clip, StretchBltWritesOnlyWhereBothSurfacesHaveThePixel) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        CheckClipped(c, true);
    }
}

TEST(Clip, EmptyOrNegativeSizesDrawNothing) {
    OwnedSurface src = Numbered(4, 4);
    const OwnedSurface before(6, 5, 0xEEEEEE);
    // Each entry is {destination width, destination height, source width, source height}. Any zero
    // or negative size must leave the surface untouched.
    const int sizes[][4] = {{0, 3, 3, 3}, {3, 0, 3, 3}, {-3, 3, 3, 3}, {3, -3, 3, 3},
                            {3, 3, 0, 3}, {3, 3, 3, 0}, {3, 3, -3, 3}, {3, 3, 3, -3}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " from " << s[2] << "x" << s[3]);
        OwnedSurface dst = before;
        StretchBlt(dst, 1, 1, s[0], s[1], src, 0, 0, s[2], s[3], Rop::SrcCopy);
        ExpectSame(dst, before);
        if (s[0] > 0 && s[1] > 0) continue;  // BitBlt has no source size
        BitBlt(dst, 1, 1, s[0], s[1], src, 0, 0, Rop::SrcCopy);
        ExpectSame(dst, before);
    }
}

TEST(Clip, SubregionViewsClipToTheirOwnArea) {
    OwnedSurface src(5, 5, R);
    OwnedSurface whole(8, 6, 0x444444);
    const Surface part = whole.View().Subregion(Rect{2, 1, 5, 4});  // 3x3 at (2, 1)
    // The 5x5 block at (-1, 1) inside the view is clipped to view columns 0 to 2 and rows 1 to 2,
    // which are columns 2 to 4 and rows 2 to 3 of the whole surface.
    BitBlt(part, -1, 1, 5, 5, src, 0, 0, Rop::SrcCopy);
    // Only view pixel (2, 0), which is (4, 1) of the whole surface, lies in both the view and the
    // 4x2 block at (2, -1).
    StretchBlt(part, 2, -1, 4, 2, src, 0, 0, 2, 2, Rop::SrcCopy);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool blitted = x >= 2 && x < 5 && y >= 2 && y < 4;
            const bool stretched = x == 4 && y == 1;
            ASSERT_EQ(whole.At(x, y), blitted || stretched ? R : 0x444444u) << x << "," << y;
        }
    }
}

TEST(Clip, WholeRowsOfPackedPictures) {
    // Source and destination rows of the same width: the rows form one block in memory.
    OwnedSurface src = Numbered(5, 4);
    OwnedSurface dst(5, 6, 0x444444);
    // Only three of the four rows fit, so destination rows 3 to 5 receive source rows 0 to 2.
    BitBlt(dst, 0, 3, 5, 4, src, 0, 0, Rop::SrcCopy);
    // Source rows 2 and 3 go to destination rows 0 and 1; row 2 keeps the fill.
    BitBlt(dst, 0, 0, 5, 2, src, 0, 2, Rop::SrcCopy);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Pixel expected = y < 2 ? src.At(x, y + 2) : y < 3 ? 0x444444 : src.At(x, y - 3);
            ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
        }
    }
    OwnedSurface narrow(4, 6, 0x444444);
    // Both width limits apply: 4 destination columns, and source columns 1 to 4. Each row then
    // needs its own copy.
    BitBlt(narrow, 0, 0, 5, 4, src, 1, 0, Rop::SrcCopy);  // pitches differ
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) ASSERT_EQ(narrow.At(x, y), src.At(x + 1, y)) << x << "," << y;
    }
}

TEST(Clip, ScreenSizedCopiesKeepEveryPixel) {
    // Over a megabyte, at each alignment of the destination rows.
    OwnedSurface src = Numbered(1003, 300);
    for (int dx = 0; dx < 4; ++dx) {
        SCOPED_TRACE(testing::Message() << "x " << dx);
        OwnedSurface dst(1010, 302, 0x444444);
        // Every start column from 0 to 3, so the start of each destination row moves by one pixel
        // against the source each time.
        BitBlt(dst, dx, 1, 1003, 300, src, 0, 0, Rop::SrcCopy);
        for (int y = 0; y < 302; ++y) {
            for (int x = 0; x < 1010; ++x) {
                const bool inside = x >= dx && x < dx + 1003 && y >= 1 && y < 301;
                const Pixel expected = inside ? src.At(x - dx, y - 1) : 0x444444;
                ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
            }
        }
    }
}

// --- copies inside one surface -----------------------------------------------------------------

struct Shift {
    const char* name;
    int dx, dy;
};

// Shifts in every direction and by 3, 2 and 1 pixels, with the in-place copy as a case of its own.
// Some moves push the block past the left or top edge, where it is clipped.
const Shift kShifts[] = {
    {"right", 3, 0},      {"left", -3, 0},     {"down", 0, 2},      {"up", 0, -2},
    {"right-down", 2, 1}, {"left-up", -2, -1}, {"right-up", 1, -3}, {"left-down", -1, 3},
    {"in place", 0, 0},   {"by one", 1, 0},
};

// The result of combining block (1, 1, 9, 6) into itself moved by (dx, dy), through a copy.
OwnedSurface ThroughCopy(const OwnedSurface& start, Shift s, Rop rop) {
    // Reading from a separate copy gives the result that an overlapping copy must match.
    OwnedSurface result = start;
    OwnedSurface copy = start;
    BitBlt(result, 1 + s.dx, 1 + s.dy, 9, 6, copy, 1, 1, rop);
    return result;
}

TEST(Overlap, BitBltInsideOneSurfaceEqualsCopyThroughTemporary) {
    for (const RopCase& op : kRopCases) {
        for (const Shift& s : kShifts) {
            SCOPED_TRACE(testing::Message() << op.name << " " << s.name);
            const OwnedSurface start = Numbered(13, 10);
            OwnedSurface actual = start;
            // Source and destination are the same surface, so pixels overwritten early would be
            // read again if the copy order ignored the overlap.
            BitBlt(actual, 1 + s.dx, 1 + s.dy, 9, 6, actual, 1, 1, op.rop);
            ExpectSame(actual, ThroughCopy(start, s, op.rop));
        }
    }
}

TEST(Overlap, ScrollRightDownMovesPixels) {
    OwnedSurface s = Picture(3, 3,
                             {1, 2, 3,  //
                              4, 5, 6,  //
                              7, 8, 9});
    // If rows were copied top-down in place, (2, 2) would take the 1 already written at (1, 1).
    // The expected 5 shows the source was read before it was overwritten.
    BitBlt(s, 1, 1, 2, 2, s, 0, 0, Rop::SrcCopy);
    ExpectSame(s, Picture(3, 3,
                          {1, 2, 3,  //
                           4, 1, 2,  //
                           7, 4, 5}));
    // Here the copy goes up and left: (0, 0) to (1, 1) take the current 1, 2, 4 and 5 from (1, 1)
    // to (2, 2).
    BitBlt(s, 0, 0, 2, 2, s, 1, 1, Rop::SrcCopy);
    ExpectSame(s, Picture(3, 3,
                          {1, 2, 3,  //
                           4, 5, 2,  //
                           7, 4, 5}));
}

TEST(Overlap, ViewsWithDifferentPitchOverTheSameMemory) {
    const OwnedSurface start = Numbered(12, 8);
    OwnedSurface actual = start;
    OwnedSurface expected = start;
    OwnedSurface copy = start;
    // The same pixels seen as 6 wide rows of pitch 6: a block that overlaps in memory only.
    const Surface narrow(actual.View().Row(0), 6, 16, 6);
    const Surface narrowCopy(copy.View().Row(0), 6, 16, 6);
    BitBlt(actual, 2, 1, 6, 5, narrow, 0, 0, Rop::SrcInvert);
    BitBlt(expected, 2, 1, 6, 5, narrowCopy, 0, 0, Rop::SrcInvert);
    ExpectSame(actual, expected);
}

TEST(Overlap, StretchInsideOneSurfaceEqualsCopyThroughTemporary) {
    for (const RopCase& op : kRopCases) {
        SCOPED_TRACE(op.name);
        const OwnedSurface start = Numbered(16, 12);
        OwnedSurface actual = start;
        OwnedSurface expected = start;
        OwnedSurface copy = start;
        StretchBlt(actual, 2, 1, 12, 9, actual, 1, 2, 5, 4, op.rop);
        StretchBlt(expected, 2, 1, 12, 9, copy, 1, 2, 5, 4, op.rop);
        ExpectSame(actual, expected);
        // A shrink from 13x10 to 4x3 inside the same surface, after the enlargement above.
        StretchBlt(actual, 0, 0, 4, 3, actual, 2, 1, 13, 10, op.rop);
        // The temporary copy lives until the end of the call, so the view stays valid while it is
        // read.
        StretchBlt(expected, 0, 0, 4, 3, OwnedSurface(expected).View(), 2, 1, 13, 10, op.rop);
        ExpectSame(actual, expected);
    }
}

}  // namespace
}  // namespace zv::gdi
