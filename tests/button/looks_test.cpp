/*
 * Checks the pixels each button style draws in its up, down and disabled looks. Most tests call
 * the ProbeButon's UserControl_ notification methods directly on a form that is never shown, then
 * read Image(). GameButton sets up the game's yellow button, ExpectPixels compares listed
 * coordinates, and RenderGrey builds a fresh 40 x 20 button in the fixed grey scheme for the other
 * styles. Further tests cover when a redraw is skipped, where each style shows the focus, the
 * geometry of FlatBold's FocusBoxFrame, and a sheet of every style compared with a stored
 * reference image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buton_fixture.h"
#include "button/buton.h"
#include "golden/golden.h"
#include "platform/gdi/font.h"

namespace zv::testing {
namespace {

// The three looks a test can ask for. The order must match kNames in Name.
enum class LookCase { Up, Down, Disabled };

// Indexes the name table by the enum's value, so both must stay in the same order.
const char* Name(LookCase look) {
    constexpr const char* kNames[] = {"up", "down", "disabled"};
    return kNames[static_cast<int>(look)];
}

// Shows look on button the way the toolkit's notifications would bring it about.
void ShowLook(ProbeButon& button, LookCase look) {
    // Down is a left press at (5, 5), which lies inside every button used here. Up needs no call,
    // because the buttons these tests set up start in the up look.
    if (look == LookCase::Down) button.UserControl_MouseDown(1, 0, 5, 5);
    if (look == LookCase::Disabled) button.SetEnabled(false);
}

// Painted into the drawing surface as a marker that shows whether a later call redrew.
constexpr gdi::Pixel kMagenta = Rgb(255, 0, 255);

// Fixture for the yellow game button, which sits at the origin so that image and control
// coordinates coincide.
class LooksTest : public ButonTest {
protected:
    // The game's yellow button, not focused (the form is never shown).
    ProbeButon& GameButton(std::int32_t style, const std::string& caption, int w = 233,
                           int h = 41) {
        SetUpGameButton(button, style, caption, 0, 0, w, h);
        return button;
    }

    // Counts the image's pixels that equal p exactly.
    int Count(gdi::Pixel p) const {
        const auto& pixels = button.Image().Pixels();
        return static_cast<int>(std::count(pixels.begin(), pixels.end(), p));
    }

    ProbeButon button{form};
};

// One expected colour at one image coordinate.
struct PixelCase {
    int x;
    int y;
    gdi::Pixel expected;
};

// Each failing pixel is reported with its coordinate and both colours in hexadecimal.
void ExpectPixels(const gdi::OwnedSurface& image, const std::vector<PixelCase>& cases) {
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(image.At(c.x, c.y), c.expected)
            << std::hex << "got " << image.At(c.x, c.y) << " expected " << c.expected;
    }
}

// The colours of GradientRounded's border lines and of its rounded-corner pixels, as the gradient
// tests below expect them.
const gdi::Pixel kBorder = Px(0x733C00);
const gdi::Pixel kCorner = Px(0x7B4D10);

// ---------------------------------------------------------------------------------------------
// GradientRounded

TEST_F(LooksTest, GradientUpLookOfAMenuButton) {
    // Worked example of the shift: row 20 loses 25 x 20 / 41 = 12.2, rounded to 12, giving 243.
    // Row 37 loses 22.6, rounded to 23, giving 232.
    GameButton(GradientRounded, "");
    ExpectPixels(button.Image(),
                 {
                     // The gradient, where no other line covers it: -(25/41 x i) per row.
                     {0, 1, Rgb(254, 254, 0)},
                     {232, 1, Rgb(254, 254, 0)},
                     {100, 3, Rgb(253, 253, 0)},
                     {100, 20, Rgb(243, 243, 0)},
                     {100, 37, Rgb(232, 232, 0)},
                     {1, 40, Rgb(231, 231, 0)},
                     {0, 0, Rgb(255, 255, 0)},  // the face, above the first gradient line
                                                // Border lines and corner pixels.
                     {100, 0, kBorder},
                     {100, 40, kBorder},
                     {0, 20, kBorder},
                     {232, 20, kBorder},
                     {2, 0, kBorder},
                     {230, 0, kBorder},
                     {231, 0, Rgb(255, 255, 0)},
                     {1, 1, kCorner},
                     {1, 39, kCorner},
                     {231, 1, kCorner},
                     {231, 39, kCorner},
                     // The bevel lines of an unfocused button.
                     {100, 39, Rgb(207, 207, 0)},
                     {100, 38, Rgb(223, 223, 0)},
                     {231, 20, Rgb(219, 219, 0)},
                     {230, 20, Rgb(231, 231, 0)},
                     {100, 1, Rgb(255, 255, 0)},
                     {1, 20, Rgb(250, 250, 0)},
                     {2, 20, Rgb(245, 245, 0)},
                 });
}

TEST_F(LooksTest, GradientRowsRoundTheirShiftHalfToEven) {
    // Row y shifts by y x 0.5, so every odd row lands exactly on a half. The expectations show
    // halves rounding to even: row 7 gives 3.5 and becomes 4, and row 5 gives 2.5 and becomes 2.
    GameButton(GradientRounded, "", 233, 50);  // a step of exactly 0.5
    ExpectPixels(button.Image(), {
                                     {0, 1, Rgb(255, 255, 0)},    // 0.5 -> 0
                                     {100, 3, Rgb(253, 253, 0)},  // 1.5 -> 2
                                     {100, 4, Rgb(253, 253, 0)},  // 2
                                     {100, 5, Rgb(253, 253, 0)},  // 2.5 -> 2
                                     {100, 7, Rgb(251, 251, 0)},  // 3.5 -> 4
                                     {1, 49, Rgb(231, 231, 0)},   // 24.5 -> 24
                                 });
}

TEST_F(LooksTest, GradientDownLookDarkensUpwardsFromThePressedBase) {
    GameButton(GradientRounded, "");
    // i counts rows from the bottom (i = 41 - y). The face darkens upward from 223 at row 40 to
    // 208 at row 0. Row 20 shows 215, between the two.
    ShowLook(button, LookCase::Down);
    ExpectPixels(button.Image(), {
                                     {0, 40, Rgb(223, 223, 0)},  // i = 1, shift 0
                                     {0, 0, Rgb(208, 208, 0)},   // i = 41, shift -15
                                     {232, 1, Rgb(208, 208, 0)},
                                     {100, 20, Rgb(215, 215, 0)},
                                     {100, 0, kBorder},
                                     {0, 20, kBorder},
                                     {1, 1, kCorner},
                                     {231, 39, kCorner},
                                     {100, 39, Rgb(239, 239, 0)},  // P(PressedBase, 16)
                                     {100, 38, Rgb(233, 233, 0)},
                                     {231, 20, Rgb(228, 228, 0)},
                                     {230, 20, Rgb(223, 223, 0)},
                                     {100, 1, Rgb(191, 191, 0)},
                                     {100, 2, Rgb(199, 199, 0)},
                                     {1, 20, Rgb(191, 191, 0)},
                                     {2, 20, Rgb(201, 201, 0)},
                                 });
}

TEST_F(LooksTest, GradientDisabledLookIsFlatAndEngravedInOneDarkerColour) {
    // The disabled look fills the face with one colour and draws border, corners and caption each
    // in a single darker yellow.
    GameButton(GradientRounded, "Exit");
    ShowLook(button, LookCase::Disabled);
    ExpectPixels(button.Image(), {
                                     {5, 20, Rgb(231, 231, 0)},
                                     {100, 1, Rgb(231, 231, 0)},
                                     {100, 0, Rgb(171, 171, 0)},
                                     {0, 20, Rgb(171, 171, 0)},
                                     {1, 1, Rgb(183, 183, 0)},
                                     {231, 39, Rgb(183, 183, 0)},
                                 });
    // The caption is written in (151, 151, 0), never in the enabled blue.
    EXPECT_GT(Count(Rgb(151, 151, 0)), 20);
    // InkBounds comes back empty because no pixel of the inner area matches BlueInk.
    EXPECT_EQ(InkBounds(button.Image(), {4, 4, 229, 37}, BlueInk), gdi::Rect{});
}

TEST_F(LooksTest, AFocusedUpLookShowsTheBlueRingInsteadOfTheBevel) {
    // With the focus, the ring's colours replace the bevel on all four sides. The gradient still
    // shows inside the ring.
    GameButton(GradientRounded, "");
    button.UserControl_GotFocus();
    ExpectPixels(button.Image(), {
                                     {1, 20, Px(0xE7AE8C)},
                                     {231, 20, Px(0xE7AE8C)},
                                     {100, 39, Px(0xEF826B)},
                                     {100, 1, Px(0xFFE7CE)},
                                     {100, 2, Px(0xF7D7BD)},
                                     {231, 2, Px(0xF7D7BD)},
                                     {2, 20, Px(0xF0D1B5)},
                                     {230, 20, Px(0xF0D1B5)},
                                     {100, 38, Px(0xE7AE8C)},
                                     {100, 37, Rgb(232, 232, 0)},  // the gradient, uncovered
                                     {100, 0, kBorder},
                                     {1, 1, kCorner},
                                 });
    // Losing the focus restores the bevel, here 250 at (1, 20) as in the unfocused up look.
    button.UserControl_LostFocus();
    EXPECT_EQ(button.Image().At(1, 20), Rgb(250, 250, 0));
}

// A focused pressed button must equal an unfocused pressed one of the same style, caption and
// size, so GradientRounded's down look draws no focus.
TEST_F(LooksTest, ThePressedGradientLookShowsNoFocus) {
    ProbeButon other{form};
    SetUpGameButton(other, GradientRounded, "Exit", 0, 100, 233, 41);
    GameButton(GradientRounded, "Exit");
    button.UserControl_GotFocus();
    ShowLook(button, LookCase::Down);
    ShowLook(other, LookCase::Down);
    EXPECT_EQ(button.Image(), other.Image());
}

// The caption's blue ink is measured before and after the press. The down bounds must equal the up
// bounds shifted by (1, 1), and the up bounds must centre within 2 and 3 pixels of the control's
// centre (116.5, 20.5).
TEST_F(LooksTest, ThePressedCaptionStandsOnePixelRightAndDown) {
    GameButton(GradientRounded, "Exit");
    const gdi::Rect inner{4, 4, 229, 37};
    const gdi::Rect up = InkBounds(button.Image(), inner, BlueInk);
    ShowLook(button, LookCase::Down);
    const gdi::Rect down = InkBounds(button.Image(), inner, BlueInk);
    ASSERT_FALSE(up.Empty());
    EXPECT_EQ(down, up.Offset(1, 1));
    // Centred in the whole control.
    EXPECT_NEAR((up.left + up.right) / 2.0, 233 / 2.0, 2);
    EXPECT_NEAR((up.top + up.bottom) / 2.0, 41 / 2.0, 3);
}

TEST_F(LooksTest, StylesOutsideOneToSevenShowOnlyTheFace) {
    // For styles 0, 8 and -1, all 60 x 30 = 1800 pixels stay face yellow in every look. No border,
    // bevel or caption is drawn, even when disabled.
    for (std::int32_t style : {0, 8, -1}) {
        for (LookCase look : {LookCase::Up, LookCase::Down, LookCase::Disabled}) {
            SCOPED_TRACE(::testing::Message() << style << " " << Name(look));
            // A fresh button each round, so that no look carries over between cases.
            ProbeButon plain{form};
            SetUpGameButton(plain, style, "Exit", 0, 0, 60, 30);
            ShowLook(plain, look);
            const auto& pixels = plain.Image().Pixels();
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), Rgb(255, 255, 0)), 60 * 30);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The redraw rule

TEST_F(LooksTest, AnUnforcedRedrawOfTheSameLookDrawsNothing) {
    // A redraw of the look already drawn is skipped unless it is forced, and the magenta marker
    // shows which calls drew. An AmbientChanged of BackColor forces a full redraw.
    GameButton(GradientRounded, "Exit");
    button.Hdc().surface.At(5, 20) = kMagenta;
    button.UserControl_MouseUp(1, 0, 5, 5);      // up again: skipped
    button.UserControl_MouseMove(1, 0, 300, 5);  // outside: up again, skipped
    EXPECT_EQ(button.Image().At(5, 20), kMagenta);

    button.UserControl_AmbientChanged("BackColor");  // forced
    EXPECT_EQ(SeenLook(button.Image()), Seen::Up);

    button.UserControl_MouseDown(1, 0, 5, 5);
    EXPECT_EQ(SeenLook(button.Image()), Seen::Down);
    button.Hdc().surface.At(5, 20) = kMagenta;
    // (233, 41) still counts as inside, so both far edges are inclusive, while 233.5 falls
    // outside.
    button.UserControl_MouseMove(1, 0, 233, 41);  // still inside, still down: skipped
    EXPECT_EQ(button.Image().At(5, 20), kMagenta);
    button.UserControl_MouseMove(1, 0, 233.5f, 41);  // just outside
    EXPECT_EQ(SeenLook(button.Image()), Seen::Up);
}

// After a left press, a move with no button (0) or the left one (1) sets the look from the pointer
// position, with inclusive bounds 0 to 233 and 0 to 41. With buttons 2, 3 or 4 held, the look
// stays down even at x 300.
TEST_F(LooksTest, TheLookFollowsThePointerOnlyWithNoButtonOrTheLeftOne) {
    const struct {
        int button;
        float x;
        float y;
        Seen expected;  // after a left press
    } kCases[] = {
        {1, 0, 0, Seen::Down},    {1, 233, 41, Seen::Down}, {1, -0.5f, 10, Seen::Up},
        {1, 10, 41.5f, Seen::Up}, {0, 10, 10, Seen::Down},  {0, 300, 10, Seen::Up},
        {2, 300, 10, Seen::Down}, {3, 300, 10, Seen::Down}, {4, 300, 10, Seen::Down},
    };
    GameButton(GradientRounded, "Exit");
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.button << " at " << c.x << ", " << c.y);
        button.UserControl_MouseDown(1, 0, 5, 5);
        button.UserControl_MouseMove(c.button, 0, c.x, c.y);
        EXPECT_EQ(SeenLook(button.Image()), c.expected);
        // A release inside returns the button to up before the next case presses again.
        button.UserControl_MouseUp(1, 0, 5, 5);
    }
}

// While the height is 0, SetCaption and MouseDown draw nothing, and LastCaption and LastState keep
// their earlier values. Moving back to a height of 41 draws with the caption set in the meantime.
TEST_F(LooksTest, AButtonOfHeightZeroDrawsNothingAndKeepsItsLastLook) {
    GameButton(GradientRounded, "Exit");
    button.Move(0, 0, 233, 0);
    button.SetCaption("Back");
    button.UserControl_MouseDown(1, 0, 5, 5);
    EXPECT_EQ(button.LastCaption(), "Exit");
    EXPECT_EQ(button.LastState(), Buton::StateUp);
    // The resize draws the new caption.
    button.Move(0, 0, 233, 41);
    EXPECT_EQ(button.LastCaption(), "Back");
    EXPECT_EQ(SeenLook(button.Image()), Seen::Up);
}

// Even when disabled, MouseDown records StateDown while the disabled look is drawn. Re-enabling
// the button then shows the up look, not the down state it noted.
TEST_F(LooksTest, ADisabledButtonDrawsItsDisabledLookButStillNotesTheState) {
    GameButton(GradientRounded, "Exit");
    button.SetEnabled(false);
    button.UserControl_MouseDown(1, 0, 5, 5);
    EXPECT_EQ(SeenLook(button.Image()), Seen::Disabled);
    EXPECT_EQ(button.LastState(), Buton::StateDown);
    button.SetEnabled(true);
    EXPECT_EQ(SeenLook(button.Image()), Seen::Up);
}

TEST_F(LooksTest, WithoutShowFocusRectTheFocusIsHiddenButKept) {
    // Turning ShowFocusRect off redraws without the ring but keeps the focus flag.
    GameButton(GradientRounded, "Exit");
    button.UserControl_GotFocus();
    ASSERT_EQ(button.Image().At(1, 20), Px(0xE7AE8C));
    button.SetShowFocusRect(false);
    EXPECT_EQ(button.Image().At(1, 20), Rgb(250, 250, 0));
    // The focus flag survived the redraw: allowing the focus shows it again.
    button.SetShowFocusRect(true);
    EXPECT_EQ(button.Image().At(1, 20), Px(0xE7AE8C));
}

// ---------------------------------------------------------------------------------------------
// The other styles, in the fixed grey scheme (face C0, light DF, highlight FF, shadow 80,
// dark shadow and text black) on a 40 x 20 button without caption.

constexpr gdi::Pixel kF = 0xC0C0C0;
constexpr gdi::Pixel kL = 0xDFDFDF;
constexpr gdi::Pixel kHl = 0xFFFFFF;
constexpr gdi::Pixel kSh = 0x808080;
constexpr gdi::Pixel kD = 0x000000;

// Builds a throwaway button with every property set before Move, so the resize draws with the
// scheme, style, font and caption already in place. Focus and look are applied after that.
// Comparing two results tells whether focus or ShowFocusRect changed any pixel.
gdi::OwnedSurface RenderGrey(forms::Form& form, std::int32_t style, LookCase look, bool focused,
                             bool showFocusRect, const std::string& caption = "") {
    ProbeButon b{form};
    b.UserControl_InitProperties();
    b.SetColorScheme(FixedGrey);
    b.SetButtonType(style);
    b.SetShowFocusRect(showFocusRect);
    b.SetFont(ArialBold(9));
    b.SetCaption(caption);
    b.Move(0, 0, 40, 20);
    if (focused) b.UserControl_GotFocus();
    ShowLook(b, look);
    return b.Image();
}

// One style and look to render unfocused, with the pixels it must show.
struct StyleCase {
    std::int32_t style;
    LookCase look;
    bool showFocusRect;
    std::vector<PixelCase> pixels;
};

// For most styles, the down look swaps the highlight and shadow sides of the up look: in
// DoubleBevel, (1, 1) goes from kHl to kSh and (38, 5) from kSh to kHl. ClassicBevel's down look
// changes with ShowFocusRect off even without focus, since its right and bottom edges then turn to
// highlight, as at (39, 19).
TEST_F(LooksTest, TheOtherStylesDrawTheirFramesAndBevels) {
    const StyleCase kCases[] = {
        {DoubleBevel,
         LookCase::Up,
         true,
         {{0, 0, kF},
          {5, 0, kD},
          {0, 5, kD},
          {39, 5, kD},
          {5, 19, kD},
          {1, 1, kHl},
          {5, 1, kHl},
          {2, 5, kHl},
          {38, 5, kSh},
          {37, 5, kSh},
          {5, 18, kSh},
          {5, 17, kSh},
          {10, 10, kF}}},
        {DoubleBevel,
         LookCase::Down,
         true,
         {{0, 0, kF},
          {5, 0, kD},
          {1, 1, kSh},
          {5, 1, kSh},
          {2, 5, kSh},
          {38, 5, kHl},
          {5, 18, kHl}}},
        {DoubleBevel, LookCase::Disabled, true, {{1, 1, kHl}, {38, 5, kSh}, {5, 0, kD}}},
        {ClassicBevel,
         LookCase::Up,
         true,
         {{0, 0, kHl},
          {5, 0, kHl},
          {1, 1, kL},
          {5, 1, kL},
          {39, 0, kD},
          {39, 19, kD},
          {38, 5, kSh},
          {5, 19, kD},
          {5, 18, kSh},
          {10, 10, kF}}},
        {ClassicBevel,
         LookCase::Down,
         true,
         {{0, 0, kD}, {39, 19, kD}, {1, 1, kSh}, {38, 18, kSh}, {5, 2, kF}, {10, 10, kF}}},
        {ClassicBevel,
         LookCase::Down,
         false,
         {{0, 0, kD},
          {38, 0, kD},
          {1, 1, kSh},
          {39, 0, kHl},
          {38, 5, kL},
          {5, 19, kHl},
          {5, 18, kL},
          {39, 19, kHl}}},
        {ClassicBevel, LookCase::Disabled, true, {{0, 0, kHl}, {1, 1, kL}, {39, 0, kD}}},
        {SoftRounded, LookCase::Up, true, {{0, 0, kF},    {1, 0, kF},   {10, 10, kL}, {5, 0, kD},
                                           {0, 5, kD},    {1, 1, kD},   {1, 2, kF},   {2, 1, kF},
                                           {5, 2, kHl},   {2, 5, kHl},  {3, 3, kHl},  {37, 5, kF},
                                           {5, 17, kF},   {36, 16, kF}, {38, 5, kSh}, {5, 18, kSh},
                                           {37, 17, kSh}, {2, 18, kF},  {2, 17, kL},  {38, 2, kF},
                                           {37, 2, kL}}},
        {SoftRounded,
         LookCase::Down,
         true,
         {{10, 10, 0x707070},
          {5, 1, 0x404040},
          {2, 2, 0x404040},
          {3, 3, 0x606060},
          {5, 2, 0x606060},
          {37, 5, kSh},
          {5, 17, kSh},
          {38, 5, 0x707070},
          {5, 18, 0x707070},
          {38, 17, 0x606060},
          {37, 18, 0x606060},
          {2, 18, 0x606060},
          {2, 17, 0x707070},
          {1, 17, 0x707070},
          {38, 2, 0x606060},
          {37, 2, 0x707070},
          {37, 1, 0x707070},
          {1, 1, kD},
          {5, 0, kD}}},
        {SoftRounded, LookCase::Disabled, true, {{10, 10, kL}, {5, 2, kHl}, {1, 1, kD}}},
        {FlatBold,
         LookCase::Up,
         true,
         {{10, 10, 0xCCCCCC},
          {1, 5, kHl},
          {39, 5, kHl},
          {5, 19, kHl},
          {5, 1, kHl},
          {0, 0, 0x666666},
          {38, 5, 0x666666},
          {5, 18, 0x666666},
          {1, 18, 0x9A9A9A},
          {38, 1, 0x9A9A9A},
          {39, 0, kF}}},
        {FlatBold,
         LookCase::Down,
         true,
         {{10, 10, 0x909090},
          {1, 1, 0x909090},
          {0, 0, 0x666666},
          {38, 5, 0x666666},
          {38, 18, 0x666666},
          {39, 5, kHl},
          {5, 19, kHl},
          {39, 19, kHl}}},
        {FlatBold, LookCase::Disabled, true, {{0, 0, kSh}, {39, 19, kSh}, {10, 10, kF}}},
        {FlatFramed,
         LookCase::Up,
         true,
         {{0, 0, 0xE7E7E7},
          {1, 1, 0xE7E7E7},
          {5, 0, 0xE7E7E7},
          {39, 0, kSh},
          {38, 5, kSh},
          {0, 19, kSh},
          {5, 18, kSh},
          {39, 19, kSh},
          {10, 10, kF}}},
        {FlatFramed,
         LookCase::Down,
         true,
         {{0, 0, kSh},
          {1, 1, kSh},
          {39, 0, 0xE7E7E7},
          {38, 5, 0xE7E7E7},
          {0, 19, 0xE7E7E7},
          {5, 18, 0xE7E7E7}}},
        {FlatFramed, LookCase::Disabled, true, {{0, 0, 0xE7E7E7}, {39, 0, kSh}}},
        {FlatSimple,
         LookCase::Up,
         true,
         {{0, 0, kHl},
          {5, 0, kHl},
          {39, 0, kSh},
          {0, 19, kSh},
          {39, 19, kSh},
          {10, 10, kF},
          {1, 1, kF}}},
        {FlatSimple,
         LookCase::Down,
         true,
         {{0, 0, kSh}, {0, 5, kSh}, {39, 0, kHl}, {0, 19, kHl}, {39, 19, kHl}}},
        {FlatSimple, LookCase::Disabled, true, {{0, 0, kHl}, {39, 0, kSh}, {0, 19, kSh}}},
    };
    for (const StyleCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " " << Name(c.look)
                                          << (c.showFocusRect ? "" : " without focus rect"));
        // Always rendered unfocused, so only the style, the look and the ShowFocusRect setting
        // vary.
        ExpectPixels(RenderGrey(form, c.style, c.look, false, c.showFocusRect), c.pixels);
    }
}

// A look shows the focus exactly when rendering it focused gives a different image from rendering
// it unfocused. The up and down flags state this for each style, and no style shows the focus when
// disabled.
TEST_F(LooksTest, EachLookShowsTheFocusOnlyWhereItsStyleDoes) {
    const struct {
        std::int32_t style;
        bool up;
        bool down;
    } kCases[] = {
        {DoubleBevel, true, true},   {ClassicBevel, false, true}, {GradientRounded, true, false},
        {SoftRounded, false, false}, {FlatBold, true, true},      {FlatFramed, true, true},
        {FlatSimple, true, true},
    };
    for (const auto& c : kCases) {
        for (LookCase look : {LookCase::Up, LookCase::Down, LookCase::Disabled}) {
            // Disabled falls through to the second branch, where look == Down fails, so shown is
            // false.
            const bool shown = look == LookCase::Up ? c.up : look == LookCase::Down && c.down;
            SCOPED_TRACE(::testing::Message() << "style " << c.style << " " << Name(look));
            EXPECT_EQ(RenderGrey(form, c.style, look, true, true) !=
                          RenderGrey(form, c.style, look, false, true),
                      shown);
            // Without ShowFocusRect no look shows it.
            EXPECT_EQ(RenderGrey(form, c.style, look, true, false),
                      RenderGrey(form, c.style, look, false, false));
        }
    }
}

// Inside the rectangle from (4, 4) to (W - 4, H - 4), the focused FlatSimple button alternates
// pixels. Where x + y is even, as at (4, 4) and (35, 15), the face is inverted: C0 XOR FF = 3F.
// The other pixels are XORed with the black text colour and stay kF.
TEST_F(LooksTest, TheFocusRectangleIsDottedByInversionOnTheFocusRect) {
    const gdi::OwnedSurface plain = RenderGrey(form, FlatSimple, LookCase::Up, false, true);
    const gdi::OwnedSurface focused = RenderGrey(form, FlatSimple, LookCase::Up, true, true);
    EXPECT_EQ(focused.At(4, 4), 0x3F3F3Fu);  // even: inverted
    EXPECT_EQ(focused.At(5, 4), kF);         // odd: XOR with the black text colour
    EXPECT_EQ(focused.At(35, 15), 0x3F3F3Fu);
    EXPECT_EQ(focused.At(36, 16), kF);  // outside (4, 4, W - 4, H - 4)
    EXPECT_EQ(focused.At(10, 10), plain.At(10, 10));
}

// Each case renders the caption "MM" and requires every listed ink to appear somewhere in the
// inner area from (3, 3) to (37, 17). Disabled FlatSimple must show both highlight and shadow ink.
TEST_F(LooksTest, CaptionsTakeTheColoursOfTheirLook) {
    const struct {
        std::int32_t style;
        LookCase look;
        std::vector<gdi::Pixel> inks;
    } kCases[] = {
        {SoftRounded, LookCase::Down, {kL}},           // light on the dark pressed face
        {FlatSimple, LookCase::Disabled, {kHl, kSh}},  // engraved
        {FlatFramed, LookCase::Disabled, {kSh}},
        {FlatBold, LookCase::Down, {kD}},  // the text colour the redraw set
        {ClassicBevel, LookCase::Up, {kD}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " " << Name(c.look));
        const gdi::OwnedSurface image = RenderGrey(form, c.style, c.look, false, true, "MM");
        for (gdi::Pixel ink : c.inks) {
            // The predicate matches only the exact ink, so a blended pixel does not count.
            EXPECT_NE(InkBounds(image, {3, 3, 37, 17}, [ink](gdi::Pixel p) { return p == ink; }),
                      gdi::Rect{})
                << std::hex << ink;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// FlatBold's FocusBox

TEST(FocusBoxFrameTest, StandsAroundTheMeasuredCaption) {
    // For a 101 x 31 control and a 50 x 14 caption, the box is 56 x 16 (the caption plus 6 and
    // plus 2) at (22, 7). The third and fourth cases show fractional sizes rounding half to even:
    // 50.5 becomes 50 and 51.5 becomes 52. The last case shows that a caption wider than the
    // control gives a negative origin, not a clipped box.
    const struct {
        std::int32_t w;
        std::int32_t h;
        double tw;
        double th;
        gdi::Rect frame;
    } kCases[] = {
        {101, 31, 50, 14, gdi::Rect::FromSize(22, 7, 56, 16)},
        {101, 31, 0, 14, gdi::Rect::FromSize(47, 7, 6, 16)},
        {100, 30, 50.5, 14.5, gdi::Rect::FromSize(22, 7, 56, 16)},  // halves to even
        {100, 30, 51.5, 15.5, gdi::Rect::FromSize(21, 6, 58, 18)},
        {20, 10, 50, 14, gdi::Rect::FromSize(-18, -3, 56, 16)},  // wider than the control
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << ", " << c.tw << " x " << c.th);
        EXPECT_EQ(FocusBoxFrame(c.w, c.h, c.tw, c.th), c.frame);
    }
}

// With both a regular and a bold font, FlatBold with the focus must size its box from the caption
// measured in bold Arial 12. The test probes the box's edges for the lavender frame. It then
// requires the control's font to keep the weight it was given.
TEST_F(LooksTest, FlatBoldMeasuresItsFocusBoxInBoldAndThenRestoresTheFont) {
    for (const bool boldFont : {false, true}) {
        SCOPED_TRACE(boldFont ? "bold font" : "regular font");
        StdFont font = ArialBold(12);
        font.weight = boldFont ? 700 : 400;
        ProbeButon b{form};
        SetUpGameButton(b, FlatBold, "Ok", 0, 0, 101, 31);
        b.SetFont(font);
        b.UserControl_GotFocus();

        const auto bold = gdi::Font::Get({"Arial", 12, true});
        const auto regular = gdi::Font::Get({"Arial", 12, false});
        // Guards the test itself: if bold and regular widths were equal, it could not tell which
        // font the box was measured in.
        ASSERT_NE(bold->Width("Ok"), regular->Width("Ok"));
        const gdi::Rect box = FocusBoxFrame(101, 31, bold->Width("Ok"), bold->Height());
        const gdi::Pixel lavender = Px(0xCC9999);
        EXPECT_EQ(b.Image().At(box.left, box.top + 2), lavender);
        // box.right is exclusive: the last frame column is right - 1, and right itself is outside.
        EXPECT_EQ(b.Image().At(box.right - 1, box.top + 2), lavender);
        EXPECT_NE(b.Image().At(box.right, box.top + 2), lavender);
        EXPECT_EQ(b.Image().At(box.left + 2, box.top), lavender);
        EXPECT_EQ(b.Image().At(box.left + 2, box.bottom - 1), lavender);
        // Reads the font through the forms::UserControl interface to check that the measuring left
        // its bold flag as set.
        EXPECT_EQ(static_cast<const forms::UserControl&>(b).Font().bold, boldFont);
    }
}

// An empty caption has width 0, so the box is 6 pixels wide, running from 101 / 2 - 3 = 47 to 52
// inclusive. Its height comes from bold Arial 18, the font this test measures the game button's
// box in.
TEST_F(LooksTest, AnEmptyFlatBoldCaptionWithFocusGetsASixPixelBoxAtTheMiddle) {
    GameButton(FlatBold, "", 101, 31);
    button.UserControl_GotFocus();
    const int th = gdi::Font::Get({"Arial", 18, true})->Height();
    // top is the box's upper edge, one pixel above the centred caption height, and row runs
    // through the box's middle.
    const int top = (31 - th) / 2 - 1;
    const int row = top + th / 2;
    const gdi::Pixel lavender = Px(0xCC9999);
    EXPECT_NE(button.Image().At(46, row), lavender);
    EXPECT_EQ(button.Image().At(47, row), lavender);  // 101 / 2 - 3
    EXPECT_EQ(button.Image().At(52, row), lavender);
    EXPECT_NE(button.Image().At(53, row), lavender);
    EXPECT_EQ(button.Image().At(49, top), lavender);
    EXPECT_EQ(button.Image().At(49, top + th + 1), lavender);
}

// ---------------------------------------------------------------------------------------------
// Every style in the game's colours, each row one style up, pressed and disabled, composed on a
// screen as a form shows them and compared with the reference sheet.

TEST(ButtonStylesSheetTest, EveryStyleInItsThreeLooksMatchesTheReference) {
    // The screen is 8 + 3 x (233 + 8) = 731 pixels wide and 8 + 7 x (41 + 8) = 351 high: seven
    // rows of three buttons with 8-pixel gaps all round.
    constexpr int kWidth = 233;
    constexpr int kHeight = 41;
    constexpr int kGap = 8;
    const struct {
        std::int32_t style;
        const char* caption;
    } kStyles[] = {{DoubleBevel, "Double Bevel"}, {ClassicBevel, "Classic Bevel"},
                   {GradientRounded, "Gradient"}, {SoftRounded, "Soft Rounded"},
                   {FlatBold, "Flat Bold"},       {FlatFramed, "Flat Framed"},
                   {FlatSimple, "Flat Simple"}};
    const LookCase kLooks[] = {LookCase::Up, LookCase::Down, LookCase::Disabled};

    // Its own backend, application and form, because the screen must be sized for the sheet rather
    // than for the fixture.
    backend::HeadlessBackend headless(kGap + 3 * (kWidth + kGap), kGap + 7 * (kHeight + kGap));
    forms::Application app(headless);
    TestForm form(app);
    // unique_ptr keeps each button at one address while the vector grows.
    std::vector<std::unique_ptr<ProbeButon>> buttons;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 3; ++column) {
            ProbeButon& b = *buttons.emplace_back(std::make_unique<ProbeButon>(form));
            SetUpGameButton(b, kStyles[row].style, kStyles[row].caption,
                            kGap + column * (kWidth + kGap), kGap + row * (kHeight + kGap), kWidth,
                            kHeight);
            b.SetShowFocusRect(false);  // the focus the shown form gives its first button
        }
    }
    // The form is shown and drained before the looks are applied. The second DoEvents presents the
    // final looks before the screen is compared.
    form.Show();
    app.DoEvents();
    // Buttons were created row by row, so i % 3 picks the column: up, down, then disabled.
    for (std::size_t i = 0; i < buttons.size(); ++i) ShowLook(*buttons[i], kLooks[i % 3]);
    app.DoEvents();
    // Compares the presented screen with the stored reference named "button_styles".
    EXPECT_MATCHES_REFERENCE("button_styles", headless.LastScreen());
}

}  // namespace
}  // namespace zv::testing
