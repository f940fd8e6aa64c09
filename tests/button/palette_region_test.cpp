/*
 * Tests a button control's colour shifting, palette, window region and access keys. ShiftColor is
 * checked alone against a table of colours. The PaletteTest fixture builds a Buton on the base
 * fixture's form and drives it through its setters, then reads back Palette(), WindowRegion() and
 * AccessKeys(). Tests that depend on properties call UserControl_InitProperties first, then set
 * colours, scheme, style, size or caption. The region tests scan every pixel of the button's
 * rectangle to list the pixels the region leaves out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buton_fixture.h"
#include "button/buton.h"
#include "platform/gdi/sys_colors.h"

namespace zv::testing {
namespace {

using gdi::ColorRef;

// In a ColorRef the low byte is red, then green, then blue, as the clamping case shows. Red and
// green move by the amount, clamped to 0..255. Blue moves by the amount too unless proportional is
// set; then it moves by blue × amount / 192, truncated toward zero. The system-colour case shows
// the high byte is dropped from the result.
TEST(ShiftColorTest, ShiftsRedAndGreenPlainlyAndBlueAsAsked) {
    const struct {
        std::uint32_t color;
        std::int32_t amount;
        bool proportional;
        std::uint32_t expected;
    } kCases[] = {
        {0x0000FFFF, 48, true, 0x0000FFFF},   // red and green clamp, blue 0 stays 0
        {0x00808080, -32, true, 0x006B6060},  // blue 128 - 4096 \ 192 = 107
        {0x00C0C0C0, 48, true, 0x00F0F0F0},   // at blue 192 both shifts agree
        {0x8000000F, 10, false, 0x00000019},  // a system-colour code is not translated
        {0x0000FFFF, 31, false, 0x001FFFFF},  // a plain shift raises blue from 0
        {0x00C00000, 10, true, 0x00CA0A0A},   {0x00C00000, 10, false, 0x00CA0A0A},
        {0x00FF0000, -1, true, 0x00FE0000},  // -255 \ 192 truncates to -1
        {0x00010203, -10, false, 0x00000000}, {0x00102030, 300, false, 0x00FFFFFF},
    };
    for (const auto& c : kCases) {
        // Labels each case with its colour in hex, amount and mode, so a failed row can be told
        // apart inside the loop.
        SCOPED_TRACE(::testing::Message() << std::hex << c.color << " " << std::dec << c.amount
                                          << (c.proportional ? " proportional" : " plain"));
        EXPECT_EQ(ShiftColor(ColorRef{c.color}, c.amount, c.proportional).value, c.expected);
    }
}

// Each test gets a fresh button on the form the base fixture owns, so no palette, style or caption
// carries over between tests.
class PaletteTest : public ButonTest {
protected:
    Buton button{form};
};

// Six system colours, in the order of ButonPalette's members, as a button built without property
// initialisation should report them.
const ButonPalette kSystemPalette = {gdi::GetSysColor(15), gdi::GetSysColor(22),
                                     gdi::GetSysColor(20), gdi::GetSysColor(16),
                                     gdi::GetSysColor(21), gdi::GetSysColor(18)};

TEST_F(PaletteTest, ANewButtonHasTheSystemPalette) {
    EXPECT_EQ(button.Palette(), kSystemPalette);
}

TEST_F(PaletteTest, TheShippedColoursGiveTheYellowPalette) {
    button.UserControl_InitProperties();
    button.SetBackColor(kYellow);
    button.SetForeColor(kBlue);
    button.SetColorScheme(CustomColors);
    // The middle four match plain shifts of the yellow back colour by +31, +47, −64 and −192: red
    // and green clamp at 0xFF or fall to 0xBF and 0x3F, and blue starts from 0. Face is the back
    // colour and text the fore colour.
    const ButonPalette expected = {ColorRef{0x0000FFFF}, ColorRef{0x001FFFFF},
                                   ColorRef{0x002FFFFF}, ColorRef{0x0000BFBF},
                                   ColorRef{0x00003F3F}, ColorRef{0x00FF0000}};
    EXPECT_EQ(button.Palette(), expected);
}

// Only schemes 2 (CustomColors) and 3 build palettes of their own here; 1, 0 and the out-of-range
// 4 and −1 all give the system palette.
TEST_F(PaletteTest, EachSchemeTakesItsColoursFromItsOwnSource) {
    // Built the same way as the yellow palette: for example the red byte 0x60 + 31 = 0x7F gives
    // 0x005F6F7F, and 0x60 − 64 = 0x20 gives 0x00001020.
    const ButonPalette custom = {ColorRef{0x00405060}, ColorRef{0x005F6F7F}, ColorRef{0x006F7F8F},
                                 ColorRef{0x00001020}, ColorRef{0x00000000}, ColorRef{0x00123456}};
    const ButonPalette grey = {ColorRef{0xC0C0C0}, ColorRef{0xDFDFDF}, ColorRef{0xFFFFFF},
                               ColorRef{0x808080}, ColorRef{0x000000}, ColorRef{0x000000}};
    const struct {
        std::int32_t scheme;
        ButonPalette expected;
    } kCases[] = {
        {2, custom},         {3, grey},           {1, kSystemPalette},
        {0, kSystemPalette}, {4, kSystemPalette}, {-1, kSystemPalette},
    };
    button.UserControl_InitProperties();
    button.SetBackColor(ColorRef{0x00405060});
    button.SetForeColor(ColorRef{0x00123456});
    // The colours are set once, so each SetColorScheme call must rebuild the palette from the
    // stored back and fore colours.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.scheme);
        button.SetColorScheme(c.scheme);
        EXPECT_EQ(button.Palette(), c.expected);
    }
}

// Here the scheme is set before the colours, so each colour setter must rebuild an already custom
// palette at once. With back 0xC0C0C0, a shift of −64 gives the shadow 0x808080.
TEST_F(PaletteTest, TheColourPropertiesRebuildTheCustomPalette) {
    button.UserControl_InitProperties();
    button.SetColorScheme(CustomColors);
    button.SetBackColor(ColorRef{0x00C0C0C0});
    EXPECT_EQ(button.Palette().face, ColorRef{0x00C0C0C0});
    EXPECT_EQ(button.Palette().shadow, ColorRef{0x00808080});
    button.SetForeColor(ColorRef{0x000000FF});
    EXPECT_EQ(button.Palette().text, ColorRef{0x000000FF});
}

// ---------------------------------------------------------------------------------------------
// Region

std::vector<gdi::Point> MissingPixels(const Buton& button, int w, int h) {
    std::vector<gdi::Point> missing;
    // Scans rows from the top with x inner, so the list comes out in the row order the expected
    // vectors use.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!button.WindowRegion()->Contains(x, y)) missing.push_back({x, y});
        }
    }
    return missing;
}

// The button is 233 × 41 pixels. Each rounded style cuts three pixels at every corner: two on the
// edge row and one on the next row in. DoubleBevel cuts one pixel per corner, and FlatBold cuts
// only the top-right and bottom-left corners.
TEST_F(PaletteTest, EachStyleCutsItsCornerPixelsFromTheWindow) {
    const std::vector<gdi::Point> rounded = {{0, 0},  {1, 0},   {231, 0},  {232, 0},
                                             {0, 1},  {232, 1}, {0, 39},   {232, 39},
                                             {0, 40}, {1, 40},  {231, 40}, {232, 40}};
    const struct {
        std::int32_t style;
        std::vector<gdi::Point> missing;  // in row order
    } kCases[] = {
        {DoubleBevel, {{0, 0}, {232, 0}, {0, 40}, {232, 40}}},
        {ClassicBevel, {}},
        {GradientRounded, rounded},
        {SoftRounded, rounded},
        {FlatBold, {{232, 0}, {0, 40}}},
        {FlatFramed, {}},
        {FlatSimple, {}},
        {0, {}},
        {8, {}},
    };
    button.UserControl_InitProperties();
    button.Move(0, 0, 233, 41);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.style);
        button.SetButtonType(c.style);
        // Even the styles that cut nothing must still set a window region.
        ASSERT_TRUE(button.WindowRegion().has_value());
        EXPECT_EQ(MissingPixels(button, 233, 41), c.missing);
        // The pixels just past the right and bottom edges lie outside, so the region is bounded by
        // the button's own size.
        EXPECT_FALSE(button.WindowRegion()->Contains(233, 0));
        EXPECT_FALSE(button.WindowRegion()->Contains(0, 41));
    }
}

TEST_F(PaletteTest, AZeroWidthOrHeightGivesAnEmptyWindow) {
    button.UserControl_InitProperties();
    button.SetButtonType(GradientRounded);
    for (const auto& [w, h] : {std::pair{0, 41}, std::pair{233, 0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        // Restores the full size first, so that each zero-size move is a real change from a
        // drawable size.
        button.Move(0, 0, 233, 41);
        button.Move(0, 0, w, h);
        ASSERT_TRUE(button.WindowRegion().has_value());
        EXPECT_TRUE(button.WindowRegion()->Empty());
    }
}

// A 3 × 2 button has six pixels, and every one of them falls inside some corner cut, so the whole
// rectangle is left out.
TEST_F(PaletteTest, TinyRoundedButtonsOverlapTheirCutsHarmlessly) {
    button.UserControl_InitProperties();
    button.SetButtonType(GradientRounded);
    button.Move(0, 0, 3, 2);
    EXPECT_EQ(MissingPixels(button, 3, 2).size(), 6u);
}

// ---------------------------------------------------------------------------------------------
// Access keys

TEST_F(PaletteTest, TheCaptionsAmpersandGivesTheAccessKey) {
    // "&&" stands for a literal ampersand and is skipped. The character after a single "&" is the
    // key, returned in lower case. A trailing single "&" gives no key, and a caption without "&"
    // gives an empty key.
    const struct {
        const char* caption;
        const char* key;
    } kCases[] = {
        {"Save &As", "a"}, {"&&x", ""},    {"a&&b&c", "c"}, {"a&&b&&c", ""}, {"&", ""},
        {"a&", ""},        {"&Exit", "e"}, {"&&&x", "x"},   {"x&&", ""},     {"&&&", ""},
        {"a&&b&", ""},     {"", ""},       {"Exit", ""},    {"E&9", "9"},
    };
    button.UserControl_InitProperties();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.caption);
        button.SetCaption(c.caption);
        EXPECT_EQ(button.AccessKeys(), c.key);
        // The free function and the button's property must agree on every caption.
        EXPECT_EQ(CaptionAccessKey(c.caption), c.key);
    }
}

TEST_F(PaletteTest, ACaptionWithoutAmpersandClearsAnEarlierKey) {
    button.UserControl_InitProperties();
    button.SetCaption("Save &As");
    ASSERT_EQ(button.AccessKeys(), "a");
    button.SetCaption("Exit");
    EXPECT_EQ(button.AccessKeys(), "");
    // The single-character form reports no key as '\0'.
    EXPECT_EQ(button.AccessKey(), '\0');
}

}  // namespace
}  // namespace zv::testing
