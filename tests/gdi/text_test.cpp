/*
 * Checks font loading and the routines that measure and draw text through a device context. Fonts
 * come from Font::Get keyed by a FontSpec; their pixel sizes, line metrics and widths are compared
 * with fixed numbers, so results depend on the font files installed. MeasureText is checked for
 * ampersand prefixes, line breaks, word wrapping and tab stops. Most drawing tests render the
 * expected result a second way, such as separate single-line draws at computed positions on an
 * identical Canvas, and require the surfaces to match exactly. Others compare the ink's bounding
 * box with the target rectangle.
 */
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/font.h"

namespace zv::gdi {
namespace {

constexpr unsigned kButtonFlags = 0x65;  // centred, one line, tabs expanded, as buttons draw
// Left-top single-line drawing, used as the plain reference layout that other draws are compared
// against.
constexpr unsigned kOneLine = kDtLeft | kDtTop | kDtSingleLine;
constexpr Pixel kPaper = Rgb(0x20, 0x40, 0x60);

std::shared_ptr<const Font> Arial(double points, bool bold = false, bool italic = false) {
    return Font::Get({"Arial", points, bold, italic});
}

// A surface in one colour and a device context that draws white text on it in font.
struct Canvas {
    // The device context holds a view of pixels. A copied Canvas would keep drawing into the
    // original's pixels, which is why copying is deleted.
    Canvas(int width, int height, const Font* font, Pixel paper = kPaper)
        : pixels(width, height, paper) {
        dc.surface = pixels.View();
        dc.font = font;
        dc.textColor = ColorRef{0xFFFFFF};
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Draw(std::string_view text, Rect r, unsigned flags) { DrawText(dc, text, r, flags); }

    OwnedSurface pixels;
    DeviceContext dc;
};

// Bounding box of the pixels that differ from paper; empty when none do.
Rect InkBox(const OwnedSurface& s, Pixel paper) {
    // Starts inverted, with left at the width and right at 0, so the first differing pixel sets
    // all four sides through min and max. If no pixel differs the box stays empty and Rect{} is
    // returned, so callers can compare against Rect{}.
    Rect box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.At(x, y) == paper) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    }
    return box.Empty() ? Rect{} : box;
}

int CountChanged(const OwnedSurface& s, Pixel paper, Rect area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) count += s.At(x, y) != paper ? 1 : 0;
    }
    return count;
}

// ---------------------------------------------------------------- fonts

TEST(FontTest, ArialResolvesToLiberationSansInTheAskedStyle) {
    struct Case {
        bool bold;
        bool italic;
        const char* style;
    };
    // All four styles must come from real font files, with no synthesised bold.
    for (const Case& c : {Case{false, false, "Regular"}, Case{true, false, "Bold"},
                          Case{false, true, "Italic"}, Case{true, true, "Bold Italic"}}) {
        SCOPED_TRACE(c.style);
        const auto font = Arial(18, c.bold, c.italic);
        EXPECT_EQ(font->FamilyName(), "Liberation Sans");
        EXPECT_EQ(font->StyleName(), c.style);
        EXPECT_FALSE(font->SynthesizedBold());
    }
}

TEST(FontTest, PointsBecomeWholePixelsAt96Dpi) {
    struct Case {
        double points;
        int pixels;
    };
    // Points times 96 / 72, rounded to the nearest pixel: 11 pt is 14.67 px and becomes 15, 10 pt
    // is 13.33 px and becomes 13, and 18 pt is exactly 24. The same size must appear as the font's
    // PixelSize.
    for (const Case& c :
         {Case{18, 24}, Case{14.25, 19}, Case{15.75, 21}, Case{12, 16}, Case{9.75, 13},
          Case{8.25, 11}, Case{24, 32}, Case{21, 28}, Case{10, 13}, Case{11, 15}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(PointsToPixels(c.points), c.pixels);
        EXPECT_EQ(Arial(c.points, true)->PixelSize(), c.pixels);
    }
}

TEST(FontTest, LineMetricsOfTheLabelFontsMatchGdi) {
    struct Case {
        double points;
        int ascent;
        int descent;
        int height;
    };
    // 14.25 pt: the high-score rows, 22 pixels high; 18 pt: the head-up display.
    for (const Case& c : {Case{14.25, 18, 4, 22}, Case{18, 22, 5, 27}, Case{15.75, 20, 4, 24},
                          Case{21, 26, 6, 32}, Case{24, 29, 7, 36}}) {
        SCOPED_TRACE(c.points);
        const auto font = Arial(c.points, true);
        EXPECT_EQ(font->Ascent(), c.ascent);
        EXPECT_EQ(font->Descent(), c.descent);
        EXPECT_EQ(font->Height(), c.height);
    }
}

TEST(FontTest, UnderlineSitsOneRowBelowTheBaseline) {
    struct Case {
        double points;
        bool bold;
        int offset;
        int thickness;
    };
    // The offset is 1 in each case, while the thickness grows with size and weight: 3 pixels at 18
    // pt bold, 1 at 8.25 pt regular.
    for (const Case& c : {Case{18, true, 1, 3}, Case{14.25, true, 1, 2}, Case{18, false, 1, 2},
                          Case{8.25, false, 1, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.points << (c.bold ? " bold" : ""));
        const auto font = Arial(c.points, c.bold);
        EXPECT_EQ(font->UnderlineOffset(), c.offset);
        EXPECT_EQ(font->UnderlineThickness(), c.thickness);
    }
}

TEST(FontTest, DigitsSpaceAndPeriodHaveArialWidths) {
    // Arial's digits are 1139/2048 em wide and its space and period 569/2048, in both weights;
    // at 24 px that is 13.35 and 6.67 px. A wider face (0.636 em digits) gives about 153.
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        const auto font = Arial(18, bold);
        const int digits = font->Width("0123456789");
        EXPECT_EQ(digits, 130);
        EXPECT_GE(digits, 130);
        EXPECT_LE(digits, 134);
        // Each digit's advance is rounded to a whole pixel before summing: 13.35 px becomes 13,
        // and ten digits give exactly 130 rather than 133 or 134. Space and period round from 6.67
        // to 7.
        EXPECT_EQ(font->Width("8") * 10, digits);
        EXPECT_EQ(font->Width(" "), 7);
        EXPECT_EQ(font->Width("."), 7);
    }
}

TEST(FontTest, MenuCaptionWidthsAtArial18Bold) {
    struct Case {
        const char* text;
        int bold;
        int regular;
    };
    // Pixel widths of menu captions, with bold wider than regular in each case.
    for (const Case& c :
         {Case{"New Game", 122, 119}, Case{"Super hard", 127, 117}, Case{"Score:", 74, 69}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Arial(18, true)->Width(c.text), c.bold);
        EXPECT_EQ(Arial(18, false)->Width(c.text), c.regular);
        EXPECT_GT(c.bold, c.regular);
    }
}

TEST(FontTest, WidthSumsAdvancesWithoutKerning) {
    const auto font = Arial(18, true);
    // "AV", "To" and "Ye" are kerned pairs in Arial; GDI's text extent ignores kerning.
    for (const char* pair : {"AV", "To", "Ye"}) {
        SCOPED_TRACE(pair);
        const std::string text(pair);
        // A kerned pair must measure exactly the sum of its two letters.
        EXPECT_EQ(font->Width(text), font->Width(text.substr(0, 1)) + font->Width(text.substr(1)));
    }
}

TEST(FontTest, UnknownFaceFallsBackToAnInstalledFont) {
    const auto font = Font::Get({"No Such Face Anywhere", 12});
    // The fallback must be a real file with a family name. Its pixel size still follows the points
    // (12 pt is 16 px), and its line height exceeds that.
    EXPECT_TRUE(std::filesystem::exists(font->FilePath())) << font->FilePath();
    EXPECT_FALSE(font->FamilyName().empty());
    EXPECT_EQ(font->PixelSize(), 16);
    EXPECT_GT(font->Height(), 16);
    EXPECT_GT(font->Width("abc"), 0);
}

TEST(FontTest, DefaultSpecIsTheToolkitFontWithArialWidths) {
    const FontSpec spec;
    EXPECT_EQ(spec.face, "MS Sans Serif");
    EXPECT_EQ(spec.points, 8.25);
    const auto font = Font::Get(spec);
    // 8.25 pt gives 11 px, and the face resolves to the same family with the same widths as Arial
    // at that size.
    EXPECT_EQ(font->PixelSize(), 11);
    EXPECT_EQ(font->FamilyName(), "Liberation Sans");
    EXPECT_EQ(font->Width("Name"), Arial(8.25)->Width("Name"));
}

TEST(FontTest, GetKeepsOneFontPerSpec) {
    const FontSpec spec{"Arial", 14.25, true, false, false};
    // A spec with its last two fields left at their defaults equals the five-field spec with
    // false, false, and both get the same cached object.
    EXPECT_EQ(Font::Get(spec).get(), Font::Get(FontSpec{"Arial", 14.25, true}).get());
    // Changing any one field (weight, size, italic, underline or face) must give an unequal spec
    // and a separate font object.
    for (const FontSpec& other :
         {FontSpec{"Arial", 14.25, false}, FontSpec{"Arial", 18, true},
          FontSpec{"Arial", 14.25, true, true}, FontSpec{"Arial", 14.25, true, false, true},
          FontSpec{"Times New Roman", 14.25, true}}) {
        EXPECT_FALSE(other == spec);
        EXPECT_NE(Font::Get(other).get(), Font::Get(spec).get());
    }
}

TEST(FontTest, BoldMissingFromTheFaceIsSynthesised) {
    // Faces installed with a regular style only; the first one present is used.
    for (const char* face : {"Noto Mono", "DejaVu Math TeX Gyre", "Droid Sans Fallback"}) {
        const auto regular = Font::Get({face, 18});
        const auto bold = Font::Get({face, 18, true});
        // When regular and bold resolve to the same file, the face has no bold file of its own.
        // Only such a face is tested; the first one found ends the test.
        if (regular->FilePath() != bold->FilePath()) continue;
        SCOPED_TRACE(face);
        EXPECT_FALSE(regular->SynthesizedBold());
        EXPECT_TRUE(bold->SynthesizedBold());
        EXPECT_GT(bold->Width("Hello"), regular->Width("Hello"));

        Canvas thin(200, 60, regular.get());
        Canvas thick(200, 60, bold.get());
        thin.Draw("Hello", {0, 0, 200, 60}, kOneLine);
        thick.Draw("Hello", {0, 0, 200, 60}, kOneLine);
        // Synthetic bold must change more than 25 percent more pixels than regular: with 400
        // changed in the thin text, more than 500 are needed in the thick.
        EXPECT_GT(CountChanged(thick.pixels, kPaper, {0, 0, 200, 60}),
                  CountChanged(thin.pixels, kPaper, {0, 0, 200, 60}) * 5 / 4);
        return;
    }
    GTEST_SKIP() << "no installed face lacks a bold style";
}

TEST(FontTest, NextCodePointReadsUtf8AndKeepsStrayBytes) {
    struct Case {
        const char* name;
        std::string text;
        char32_t code;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"ascii", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
        {"Latin-1 byte", "\xE9t", 0xE9, 1},
        {"overlong", "\xC0\x80", 0xC0, 1},
        {"overlong three", "\xE0\x80\x80", 0xE0, 1},
        {"cut short", "\xE2\x82", 0xE2, 1},
        {"surrogate", "\xED\xA0\x80", 0xED, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t pos = 0;
        // The decoder advances pos past what it read. For an invalid lead sequence (overlong, cut
        // short, surrogate, or above U+10FFFF) it returns the lead byte's own value with a length
        // of 1, reading it as Latin-1.
        EXPECT_EQ(NextCodePoint(c.text, pos), c.code);
        EXPECT_EQ(pos, c.length);
    }
}

// ---------------------------------------------------------------- measuring

TEST(MeasureTextTest, CountsTextAsDrawn) {
    const auto font = Arial(18, true);
    const int h = font->Height();
    struct Case {
        const char* text;
        unsigned flags;
        int wrapWidth;
        const char* widestLine;  // measured plainly with Font::Width
        int lines;
    };
    // Width of the first two words exactly, used to test wrapping right at and one pixel below the
    // fit.
    const int twoWords = font->Width("Easy Medium");
    const std::vector<Case> cases = {
        {"&Save", 0, 0, "Save", 1},
        {"a&&b", 0, 0, "a&b", 1},
        {"a&&b", kDtNoPrefix, 0, "a&&b", 1},
        {"&&&x", 0, 0, "&x", 1},
        {"ab&", 0, 0, "ab", 1},
        {"", 0, 0, "", 1},
        {"One\nThree", 0, 0, "Three", 2},
        {"One\r\nThree\rX", 0, 0, "Three", 3},
        {"abc\n", 0, 0, "abc", 1},
        {"a\n\nb", 0, 0, "b", 3},
        {"Easy Medium Hard", kDtWordBreak, twoWords, "Easy Medium", 2},
        {"Easy Medium Hard", kDtWordBreak, twoWords - 1, "Medium Hard", 2},
        {"Easy Medium Hard", kDtWordBreak, font->Width("Medium") + 5, "Medium", 3},
        {"Easy   Medium", kDtWordBreak, twoWords - 1, "Medium", 2},
        {"Supercalifragilistic x", kDtWordBreak, 10, "Supercalifragilistic", 2},
        {"Easy Medium Hard", kDtSingleLine | kDtWordBreak, 10, "Easy Medium Hard", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" flags " << c.flags);
        EXPECT_EQ(MeasureText(*font, c.text, c.flags, c.wrapWidth),
                  (Size{font->Width(c.widestLine), c.lines * h}));
    }
}

TEST(MeasureTextTest, TabsStopEveryEightAverageCharacters) {
    const auto font = Arial(14.25, true);
    // With an average width of 12, stops fall every 96 px from the line start, so "a\tb" is 96 px
    // plus the width of b.
    const int stop = 8 * font->AverageCharWidth();
    ASSERT_EQ(font->AverageCharWidth(), 12);
    EXPECT_EQ(MeasureText(*font, "a\tb", kDtExpandTabs).width, stop + font->Width("b"));
    EXPECT_EQ(MeasureText(*font, "\t\tb", kDtExpandTabs).width, 2 * stop + font->Width("b"));
    // Without kDtExpandTabs the tab is measured like any other character through Font::Width.
    EXPECT_EQ(MeasureText(*font, "a\tb", 0).width, font->Width("a\tb"));
}

// ---------------------------------------------------------------- drawing

TEST(DrawTextTest, PrefixUnderlinesTheNextCharacterAndHidesItself) {
    const auto font = Arial(18, true);
    const Rect r{10, 5, 190, 45};
    Canvas prefixed(200, 50, font.get());
    Canvas plain(200, 50, font.get());
    // The same rectangle and the same text without the '&', so any pixel difference must come from
    // the prefix.
    prefixed.Draw("&Save", r, kOneLine);
    plain.Draw("Save", r, kOneLine | kDtNoPrefix);

    const int baseline = r.top + font->Ascent();
    const int underTop = baseline + font->UnderlineOffset();
    const int underBottom = underTop + font->UnderlineThickness();
    const int sEnd = r.left + font->Width("S");
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The underline band runs from baseline + offset for thickness rows, across the
            // advance of "S" only. Everything outside it must match the plain drawing exactly.
            const bool underS = y >= underTop && y < underBottom && x >= r.left && x < sEnd;
            if (underS) {
                EXPECT_EQ(prefixed.pixels.At(x, y), kWhite) << x << "," << y;
            } else {
                ASSERT_EQ(prefixed.pixels.At(x, y), plain.pixels.At(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GE(underTop, baseline + 1);
    // The underline stays inside the line box.
    EXPECT_LE(underBottom, r.top + font->Height());
}

TEST(DrawTextTest, DoubledAndTrailingAmpersandsDrawLikePlainText) {
    const auto font = Arial(18, true);
    struct Case {
        const char* withPrefix;
        const char* plain;
    };
    for (const Case& c : {Case{"a&&b", "a&b"}, Case{"ab&", "ab"}, Case{"&&&&", "&&"},
                          Case{"New Game&", "New Game"}}) {
        for (unsigned flags : {kOneLine, kButtonFlags}) {
            SCOPED_TRACE(::testing::Message() << c.withPrefix << " flags " << flags);
            Canvas a(160, 50, font.get());
            Canvas b(160, 50, font.get());
            a.Draw(c.withPrefix, {5, 5, 155, 45}, flags);
            b.Draw(c.plain, {5, 5, 155, 45}, flags | kDtNoPrefix);
            // Requires some ink, so two blank canvases cannot pass the equality check.
            EXPECT_NE(InkBox(a.pixels, kPaper), Rect{});
            EXPECT_TRUE(a.pixels == b.pixels);
        }
    }
}

TEST(DrawTextTest, ButtonCaptionInkIsCentredInItsRectangle) {
    const auto font = Arial(18, true);
    // Its doubled centre is (273, 61); the ink's doubled centre must lie within 2 of that on each
    // axis.
    const Rect r{20, 10, 253, 51};  // a 233 x 41 menu button
    // The line box is centred; Arial leaves as much room above its capitals as its descent
    // takes below, so the ink of captions without descenders is centred too.
    for (const char* caption : {"New Game", "Medium", "Hard", "Ok", "Exit", "Main Menu"}) {
        SCOPED_TRACE(caption);
        Canvas canvas(280, 60, font.get());
        canvas.Draw(caption, r, kButtonFlags);
        const Rect ink = InkBox(canvas.pixels, kPaper);
        // Compare doubled centres: within 1 pixel either way.
        EXPECT_LE(std::abs((ink.left + ink.right) - (r.left + r.right)), 2) << ink.left;
        EXPECT_LE(std::abs((ink.top + ink.bottom) - (r.top + r.bottom)), 2) << ink.top;
    }
}

TEST(DrawTextTest, AlignmentPlacesTheLineBoxWithTruncatingHalves) {
    const auto font = Arial(18, true);
    const int w = font->Width("Ok");
    const int h = font->Height();
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 27);
    struct Case {
        const char* name;
        Rect r;
        unsigned flags;
        Point expected;  // top-left of the line box
    };
    const std::vector<Case> cases = {
        {"left top", {30, 20, 130, 80}, 0, {30, 20}},
        {"centre", {30, 20, 130, 80}, kDtCenter, {30 + 34, 20}},  // (100 - 32) / 2 = 34
        {"right", {30, 20, 130, 80}, kDtRight, {130 - w, 20}},
        {"vcentre", {30, 20, 130, 80}, kDtVCenter, {30, 20 + 16}},  // (60 - 27) / 2 = 16
        {"bottom", {30, 20, 130, 80}, kDtBottom, {30, 80 - h}},
        {"button", {30, 20, 130, 80}, kButtonFlags, {64, 36}},
        // Narrower and lower than the text: the halves truncate towards zero.
        // (11 - 32) / 2 = -10 and (10 - 27) / 2 = -8, not -11 and -9.
        {"centre, too narrow", {40, 40, 51, 50}, kDtCenter | kDtVCenter, {40 - 10, 40 - 8}},
        {"vcentre, too low", {30, 40, 130, 60}, kDtVCenter, {30, 40 - 3}},  // -7 / 2 = -3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas actual(160, 100, font.get());
        Canvas expected(160, 100, font.get());
        // Both draws use kDtNoClip, so clipping to a too-small rectangle cannot hide a wrong
        // position. The expected draw places the text left-top in a box exactly w x h at the
        // computed corner.
        actual.Draw("Ok", c.r, c.flags | kDtSingleLine | kDtNoClip);
        expected.Draw("Ok", Rect::FromSize(c.expected.x, c.expected.y, w, h), kOneLine | kDtNoClip);
        EXPECT_TRUE(actual.pixels == expected.pixels);
    }
}

TEST(DrawTextTest, SeveralLinesStartAtTheTopEvenWhenCentredVertically) {
    const auto font = Arial(14.25, true);
    Canvas actual(200, 120, font.get());
    Canvas expected(200, 120, font.get());
    // With more than one line, vertical centring and bottom alignment are ignored and lines stack
    // downwards from the top, one Height apart.
    actual.Draw("Easy\nHard", {0, 0, 200, 120}, kDtVCenter | kDtBottom);
    expected.Draw("Easy", {0, 0, 200, 120}, kOneLine);
    expected.Draw("Hard", {0, font->Height(), 200, 120}, kOneLine);
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

TEST(DrawTextTest, WordBreakWrapsAtBlanksOneLineHeightApart) {
    const auto font = Arial(14.25, true);
    const int h = font->Height();
    const std::string text = "Hit 'Esc' to pause the game";
    // Three pixels of slack fit the first four words but not " the", so the text wraps onto
    // exactly two lines.
    const int width = font->Width("Hit 'Esc' to pause") + 3;  // "the" no longer fits
    struct Case {
        const char* name;
        unsigned align;
    };
    for (const Case& c :
         {Case{"left", kDtLeft}, Case{"centre", kDtCenter}, Case{"right", kDtRight}}) {
        SCOPED_TRACE(c.name);
        const Rect r = Rect::FromSize(10, 8, width, 3 * h);
        Canvas actual(width + 20, 3 * h + 16, font.get());
        Canvas expected(width + 20, 3 * h + 16, font.get());
        actual.Draw(text, r, kDtWordBreak | c.align);
        expected.Draw("Hit 'Esc' to pause", Rect::FromSize(10, 8, width, h), kOneLine | c.align);
        expected.Draw("the game", Rect::FromSize(10, 8 + h, width, h), kOneLine | c.align);
        EXPECT_TRUE(actual.pixels == expected.pixels);
        // No third line is drawn, although the rectangle is three lines high.
        EXPECT_LE(InkBox(actual.pixels, kPaper).bottom, 8 + 2 * h);
    }
}

TEST(DrawTextTest, TabsExpandToStopsFromTheLineStart) {
    const auto font = Arial(14.25, true);
    const int stop = 8 * font->AverageCharWidth();
    Canvas actual(300, 40, font.get());
    Canvas expected(300, 40, font.get());
    actual.Draw("a\tb", {10, 5, 300, 40}, kOneLine | kDtExpandTabs);
    expected.Draw("a", {10, 5, 300, 40}, kOneLine);
    // The stop is measured from the line's start at x 10, not from the end of "a".
    expected.Draw("b", {10 + stop, 5, 300, 40}, kOneLine);
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

TEST(DrawTextTest, LeavesThePixelsAroundTheGlyphsAsTheyWere) {
    const auto font = Arial(18, true);
    OwnedSurface pattern(120, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            pattern.At(x, y) =
                Rgb(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 6),
                    static_cast<std::uint8_t>(x + y));
        }
    }
    Canvas canvas(120, 40, font.get());
    // The view is taken again after the pattern is assigned, so the context surely draws into the
    // current pixel storage.
    canvas.pixels = pattern;
    canvas.dc.surface = canvas.pixels.View();
    const Rect r{10, 5, 110, 35};
    canvas.Draw("I I", r, kOneLine);

    const int spaceLeft = r.left + font->Width("I");
    const int spaceRight = r.left + font->Width("I ");
    int changed = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool inSpace = x >= spaceLeft && x < spaceRight;
            const bool aboveCaps = y < r.top + 3;  // the ascent reaches above capitals
            if (inSpace || aboveCaps) {
                ASSERT_EQ(canvas.pixels.At(x, y), pattern.At(x, y)) << x << "," << y;
            }
            changed += canvas.pixels.At(x, y) != pattern.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0);
}

TEST(DrawTextTest, InkBlendsExactlyTowardsTheTextColour) {
    const auto font = Arial(18, true);
    const Rect r{4, 4, 116, 36};
    // White on black records each pixel's coverage in every channel.
    Canvas coverage(120, 40, font.get(), kBlack);
    coverage.Draw("Oak", r, kOneLine);

    const Pixel paper = Rgb(0x10, 0xE0, 0x70);
    Canvas canvas(120, 40, font.get(), paper);
    canvas.dc.textColor = ColorRef{0x00336699};  // &H00BBGGRR: red 0x99, green 0x66, blue 0x33
    canvas.Draw("Oak", r, kOneLine);

    // Rounded linear blend: a 0 keeps the paper and a 255 gives the text colour exactly. For a
    // 128, paper 0x10 and text 0x99: (16 * 127 + 153 * 128 + 127) / 255 = 21743 / 255, which
    // truncates to 85.
    const auto blend = [](unsigned d, unsigned c, unsigned a) {
        return (d * (255 - a) + c * a + 127) / 255;
    };
    int full = 0;
    int partial = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const Pixel cov = coverage.pixels.At(x, y);
            const unsigned a = BlueOf(cov);
            // Coverage must be the same in every channel for the blue channel to stand for it.
            ASSERT_EQ(RedOf(cov), a);
            const Pixel expected = Rgb(static_cast<std::uint8_t>(blend(0x10, 0x99, a)),
                                       static_cast<std::uint8_t>(blend(0xE0, 0x66, a)),
                                       static_cast<std::uint8_t>(blend(0x70, 0x33, a)));
            ASSERT_EQ(canvas.pixels.At(x, y), expected) << x << "," << y << " coverage " << a;
            full += a == 255 ? 1 : 0;
            partial += a > 0 && a < 255 ? 1 : 0;
        }
    }
    // Both fully and partly covered pixels must occur, so both ends of the blend are exercised.
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);
}

TEST(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
    const auto font = Arial(18, true);
    const Rect r{60, 10, 110, 30};  // narrower and lower than "Super hard"
    for (bool noClip : {false, true}) {
        SCOPED_TRACE(noClip ? "no clip" : "clipped");
        Canvas canvas(170, 50, font.get());
        // "Super hard" is wider and taller than the 50 x 20 rectangle. Clipped, its ink ends
        // exactly at both side edges; with kDtNoClip it spills left, right and below.
        canvas.Draw("Super hard", r, kButtonFlags | (noClip ? kDtNoClip : 0));
        const Rect ink = InkBox(canvas.pixels, kPaper);
        if (noClip) {
            EXPECT_LT(ink.left, r.left);
            EXPECT_GT(ink.right, r.right);
            EXPECT_GT(ink.bottom, r.bottom);
        } else {
            // Cut at both sides of the rectangle and nowhere outside it.
            EXPECT_EQ(ink.left, r.left);
            EXPECT_EQ(ink.right, r.right);
            EXPECT_GE(ink.top, r.top);
            EXPECT_LE(ink.bottom, r.bottom);
        }
    }
}

TEST(DrawTextTest, ClipsToTheSurface) {
    const auto font = Arial(18, true);
    // The same text drawn partly off a small surface and wholly on a larger one.
    Canvas whole(260, 70, font.get());
    whole.Draw("Super hard", {40, 30, 260, 70}, kOneLine);
    Canvas cut(60, 30, font.get());
    // The cut canvas's origin sits 60 px left of and 40 px above the whole canvas's origin, so cut
    // pixel (x, y) corresponds to whole pixel (x + 60, y + 40).
    cut.Draw("Super hard", {-20, -10, 200, 30}, kOneLine | kDtNoClip);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(cut.pixels.At(x, y), whole.pixels.At(x + 60, y + 40)) << x << "," << y;
        }
    }
    EXPECT_GT(CountChanged(cut.pixels, kPaper, {0, 0, 60, 30}), 0);
}

TEST(DrawTextTest, UnderlinedFontUnderlinesTheWholeLine) {
    const auto plainFont = Arial(14.25, true);
    const auto underlined = Font::Get({"Arial", 14.25, true, false, true});
    const Rect r{5, 5, 195, 35};
    Canvas actual(200, 40, underlined.get());
    Canvas plain(200, 40, plainFont.get());
    actual.Draw("Name", r, kOneLine);
    plain.Draw("Name", r, kOneLine);
    // The underline band runs under the whole text width, from baseline + offset for thickness
    // rows.
    const int top = r.top + underlined->Ascent() + underlined->UnderlineOffset();
    const int bottom = top + underlined->UnderlineThickness();
    const int right = r.left + underlined->Width("Name");
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool underline = y >= top && y < bottom && x >= r.left && x < right;
            // Only the band turns white; every other pixel matches the same text drawn in the bold
            // font without underline.
            ASSERT_EQ(actual.pixels.At(x, y), underline ? kWhite : plain.pixels.At(x, y))
                << x << "," << y;
        }
    }
}

TEST(DrawTextTest, WithoutAFontDrawsInTheDefaultFont) {
    const auto defaultFont = Font::Get(FontSpec{});
    // A null font in the context must draw exactly as the font from a default FontSpec.
    Canvas actual(120, 30, nullptr);
    Canvas expected(120, 30, defaultFont.get());
    actual.Draw("Form1", {0, 0, 120, 30}, kButtonFlags);
    expected.Draw("Form1", {0, 0, 120, 30}, kButtonFlags);
    EXPECT_NE(InkBox(actual.pixels, kPaper), Rect{});
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

}  // namespace
}  // namespace zv::gdi
