/*
 * Checks the catalogue of stored button designs and how it is turned into live buttons.
 * StoredButtons lists every stored button and StoredDesign picks one out as a saved property bag.
 * LoadButon reads such a bag into a Buton, converting its extents into the form's scale mode.
 * UserControl_WriteProperties writes the bag back, and a round trip must give back every property.
 * The last test places the main menu's five buttons on a headless screen and checks pixels against
 * a golden reference image.
 */
#include "button/design.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "buton_fixture.h"
#include "button/buton.h"
#include "golden/golden.h"
#include "platform/forms/control_array.h"
#include "platform/gdi/font.h"
#include "platform/gdi/sys_colors.h"

namespace zv::testing {
namespace {

TEST(DesignTest, TheNineteenStoredButtonsAreTheScreensButtons) {
    const auto buttons = StoredButtons();
    ASSERT_EQ(buttons.size(), 19u);
    std::set<std::string> screens;
    int menuSized = 0;
    for (const StoredButton& b : buttons) {
        screens.insert(std::string(b.screen));
        // Sixteen of the nineteen have the 233 x 41 menu size; the other three have their own
        // sizes.
        if (b.widthPx == 233 && b.heightPx == 41) ++menuSized;
        // No stored caption has an ampersand, so no stored button has an access key.
        EXPECT_EQ(b.caption.find('&'), std::string_view::npos) << b.caption;
    }
    EXPECT_EQ(screens,
              (std::set<std::string>{"MeniuPrincipal", "Optiuni", "PauseMenu", "DifficultyLevel",
                                     "BrickSelect", "BgSelect", "Hscore", "frmHscore"}));
    EXPECT_EQ(menuSized, 16);
}

TEST(DesignTest, ExtentsConvertPixelsAtNinetySixDotsPerInch) {
    // 233 px at 96 dpi is 233 / 96 * 2540 = 6164.8 hundredths of a millimetre, rounded to 6165; 41
    // px gives 1084.8, rounded to 1085.
    EXPECT_EQ(PixelsToExtent(233), 6165);
    EXPECT_EQ(PixelsToExtent(41), 1085);
    for (const StoredButton& b : StoredButtons()) {
        SCOPED_TRACE(b.caption);
        // Every stored size must survive the round trip exactly, so rounding in either direction
        // never loses a pixel.
        EXPECT_EQ(ExtentToPixels(PixelsToExtent(b.widthPx)), b.widthPx);
        EXPECT_EQ(ExtentToPixels(PixelsToExtent(b.heightPx)), b.heightPx);
    }
}

TEST(DesignTest, AnUnknownButtonIsRefused) {
    // The main menu array has only indexes 1 to 5, so index 6 is refused, as is a name the Hscore
    // screen does not store.
    EXPECT_THROW(StoredDesign("MeniuPrincipal", "Butoane", 6), std::invalid_argument);
    EXPECT_THROW(StoredDesign("Hscore", "cancel"), std::invalid_argument);
}

class LoadTest : public ButonTest {};

TEST_F(LoadTest, ALoadedButtonHasEveryStoredPropertyAndItsSize) {
    Buton button{form};
    LoadButon(button, StoredDesign("Hscore", "reset"));
    EXPECT_EQ(button.ButtonType(), GradientRounded);
    EXPECT_EQ(button.Caption(), "Reset");
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.Font(), ArialBold(15.75));
    EXPECT_EQ(button.ColorScheme(), CustomColors);
    EXPECT_TRUE(button.ShowFocusRect());
    EXPECT_EQ(button.BackColor(), kYellow);
    EXPECT_EQ(button.ForeColor(), kBlue);
    EXPECT_EQ(button.Width(), 113);
    EXPECT_EQ(button.Height(), 33);
    // Applied: the palette, the drawing font, the region, the drawing.
    EXPECT_EQ(button.Palette().shadow, gdi::ColorRef{0x0000BFBF});
    // The cast reaches the control's own drawing font, a FontSpec, rather than the StdFont
    // property: weight 700 becomes bold = true.
    const gdi::FontSpec& drawing = static_cast<const forms::UserControl&>(button).Font();
    EXPECT_EQ(drawing, (gdi::FontSpec{"Arial", 15.75, true, false, false}));
    ASSERT_TRUE(button.WindowRegion().has_value());
    // The pixel next to the top-left corner lies outside the rounded region, so the corner is cut.
    EXPECT_FALSE(button.WindowRegion()->Contains(1, 0));
    EXPECT_EQ(button.Image().At(50, 0), Px(0x733C00));
    EXPECT_EQ(button.LastCaption(), "Reset");
}

TEST_F(LoadTest, AButtonOnATwipFormTakesItsSizeInTwips) {
    form.SetScaleMode(forms::ScaleMode::Twip);
    Buton button{form};
    LoadButon(button, StoredDesign("MeniuPrincipal", "Butoane", 1));
    // On a twip form each pixel is 15 twips: 233 * 15 = 3495 and 41 * 15 = 615. The image stays in
    // pixels.
    EXPECT_EQ(button.Width(), 3495);
    EXPECT_EQ(button.Height(), 615);
    EXPECT_EQ(button.Image().Width(), 233);
}

TEST_F(LoadTest, MissingEntriesTakeTheirDefaults) {
    PropertyBag bag;
    // The bag holds only the size, so every other property must fall back to its default.
    bag.WriteProperty("_extentx", PixelsToExtent(100));
    bag.WriteProperty("_extenty", PixelsToExtent(30));
    Buton button{form};
    LoadButon(button, bag.Save());
    EXPECT_EQ(button.ButtonType(), ClassicBevel);
    EXPECT_EQ(button.Caption(), "");
    EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(button.Font(), StdFont{});  // the toolkit's font
    EXPECT_EQ(button.ColorScheme(), SystemColors);
    EXPECT_TRUE(button.ShowFocusRect());
    EXPECT_EQ(button.BackColor(), gdi::GetSysColor(gdi::kColorBtnFace));
    EXPECT_EQ(button.ForeColor(), gdi::GetSysColor(gdi::kColorBtnText));
    EXPECT_EQ(button.Palette().face, gdi::GetSysColor(gdi::kColorBtnFace));
    // The top-left pixel shows the system highlight colour, the light edge of the classic bevel.
    EXPECT_EQ(button.Image().At(0, 0), gdi::ToPixel(gdi::GetSysColor(gdi::kColorBtnHighlight)));
}

TEST_F(LoadTest, StoredKeysAreReadInAnyCase) {
    PropertyBag bag;
    bag.WriteProperty("_extentx", PixelsToExtent(100));
    bag.WriteProperty("_extenty", PixelsToExtent(30));
    // The keys are written in mixed or upper case, but the loader must still find them.
    bag.WriteProperty("BType", FlatSimple);
    bag.WriteProperty("TX", std::string("Back"));
    bag.WriteProperty("Enab", false);
    Buton button{form};
    LoadButon(button, bag.Save());
    EXPECT_EQ(button.ButtonType(), FlatSimple);
    EXPECT_EQ(button.Caption(), "Back");
    EXPECT_FALSE(button.Enabled());
    // The cast checks the control's own enabled state, so the loaded value reaches the window and
    // not only the property.
    EXPECT_FALSE(static_cast<const forms::Control&>(button).Enabled());
}

TEST_F(LoadTest, WritePropertiesStoresAllEightEvenAtTheirDefaults) {
    Buton button{form};
    button.UserControl_InitProperties();
    PropertyBag bag;
    button.UserControl_WriteProperties(bag);
    std::vector<std::string> names;
    // Entries keeps the order of writing, so this also fixes the order in which the eight keys are
    // written, all in lower case.
    for (const auto& e : bag.Entries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"btype", "tx", "enab", "font", "coltype", "focusr",
                                               "bcol", "fcol"}));
    EXPECT_EQ(bag.ReadLong("btype", 0), ClassicBevel);
    EXPECT_EQ(bag.ReadString("tx", "?"), "");
    EXPECT_EQ(bag.ReadLong("coltype", 0), SystemColors);
    EXPECT_EQ(bag.ReadLong("bcol", 0), 0xF0F0F0);
    // The fallback font differs from StdFont{}, so a match shows the default font was really
    // stored.
    EXPECT_EQ(bag.ReadFont("font", ArialBold(1)), StdFont{});
}

TEST_F(LoadTest, WrittenPropertiesLoadIntoAnotherButton) {
    Buton first{form};
    first.UserControl_InitProperties();
    StdFont font = ArialBold(12);
    font.italic = true;
    // An italic and a non-default charset check that every font field survives the round trip, not
    // just name, size and weight.
    font.charset = 161;
    first.SetButtonType(SoftRounded);
    first.SetCaption("Sa&ve");
    first.SetEnabled(false);
    first.SetFont(font);
    first.SetColorScheme(FixedGrey);
    first.SetShowFocusRect(false);
    first.SetBackColor(gdi::ColorRef{0x123456});
    first.SetForeColor(gdi::ColorRef{0x654321});
    PropertyBag bag;
    bag.WriteProperty("_extentx", PixelsToExtent(80));
    bag.WriteProperty("_extenty", PixelsToExtent(24));
    first.UserControl_WriteProperties(bag);

    Buton second{form};
    // The bag is saved, loaded and saved again, so the loaded button comes from the serialized
    // form and not from the bag in memory.
    LoadButon(second, PropertyBag::Load(bag.Save()).Save());
    EXPECT_EQ(second.ButtonType(), SoftRounded);
    EXPECT_EQ(second.Caption(), "Sa&ve");
    // The access key is the letter after the ampersand in "Sa&ve".
    EXPECT_EQ(second.AccessKeys(), "v");
    EXPECT_FALSE(second.Enabled());
    EXPECT_EQ(second.Font(), font);
    EXPECT_EQ(second.ColorScheme(), FixedGrey);
    EXPECT_FALSE(second.ShowFocusRect());
    EXPECT_EQ(second.BackColor(), gdi::ColorRef{0x123456});
    EXPECT_EQ(second.ForeColor(), gdi::ColorRef{0x654321});
    EXPECT_EQ(second.Image().Width(), 80);
    EXPECT_EQ(second.Image().Height(), 24);
}

TEST_F(LoadTest, EverySetterEndsByReportingItsKeyAfterRedrawing) {
    Buton button{form};
    SetUpGameButton(button, GradientRounded, "Exit", 0, 0, 233, 41);
    std::vector<std::string> keys;
    std::string captionDrawn;
    button.onPropertyChanged = [&](std::string_view key) {
        keys.emplace_back(key);
        // Capturing the caption drawn at the moment of notification shows that each setter redraws
        // before it reports.
        captionDrawn = button.LastCaption();
    };
    // Each setter reports even when the new value equals the current one.
    button.SetBackColor(kYellow);
    button.SetForeColor(kBlue);
    button.SetButtonType(GradientRounded);
    button.SetCaption("Back");
    EXPECT_EQ(captionDrawn, "Back");
    button.SetEnabled(true);
    button.SetFont(ArialBold(18));
    button.SetColorScheme(CustomColors);
    button.SetShowFocusRect(true);
    // The reported keys are upper case, unlike the lower-case keys written to the bag.
    EXPECT_EQ(keys, (std::vector<std::string>{"BCOL", "FCOL", "BTYPE", "TX", "ENAB", "FONT",
                                              "COLTYPE", "FOCUSR"}));
}

// ---------------------------------------------------------------------------------------------
// The main menu's five buttons, composed on a screen as the menu shows them.

TEST(MainMenuButtonsTest, LookLikeTheGamesYellowButtons) {
    backend::HeadlessBackend headless(320, 340);
    forms::Application app(headless);
    TestForm form(app);
    forms::ControlArray<Buton> butoane;
    for (int index = 1; index <= 5; ++index) {
        Buton& button = butoane.Add(index, form);
        LoadButon(button, StoredDesign("MeniuPrincipal", "Butoane", index));
        button.SetLeft(43);
        // The tops are 20, 82, 144, 206 and 268, so the last button ends at 309, inside the
        // 340-pixel-high screen.
        button.SetTop(20 + (index - 1) * 62);
    }
    form.Show();
    app.DoEvents();
    const gdi::OwnedSurface& screen = headless.LastScreen();
    // Compares the whole screen with the stored "main_menu_buttons" image; the checks below pin
    // down specific pixels.
    EXPECT_MATCHES_REFERENCE("main_menu_buttons", screen);
    const gdi::Pixel background = Px(0x202020);
    const auto bold = gdi::Font::Get({"Arial", 18, true});
    for (const auto& [index, button] : butoane) {
        SCOPED_TRACE(button.Caption());
        const int left = 43;
        const int top = 20 + (index - 1) * 62;
        // Corners cut to the background, then the dark border and corner pixels.
        EXPECT_EQ(screen.At(left, top), background);
        EXPECT_EQ(screen.At(left + 1, top), background);
        EXPECT_EQ(screen.At(left, top + 1), background);
        // The bottom-right corner, (232, 40) of the 233 x 41 button, is also cut away.
        EXPECT_EQ(screen.At(left + 232, top + 40), background);
        EXPECT_EQ(screen.At(left + 2, top), Px(0x733C00));
        EXPECT_EQ(screen.At(left + 1, top + 1), Px(0x7B4D10));
        // The yellow gradient beside the caption.
        EXPECT_EQ(screen.At(left + 5, top + 20), Rgb(243, 243, 0));
        // A blue bold caption, centred.
        const gdi::Rect ink = InkBounds(screen, {left + 4, top + 4, left + 229, top + 37}, BlueInk);
        ASSERT_FALSE(ink.Empty());
        EXPECT_NEAR(ink.Width(), bold->Width(button.Caption()), 3);
        // The horizontal centre should be 43 + 116.5 = 159.5, within 2 pixels. The vertical check
        // allows 3, for the ascent and descent of the glyphs.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, left + 233 / 2.0, 2);
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, top + 41 / 2.0, 3);
        // Inside the ink, at least one pixel must be pure blue, so the caption is not made of
        // blended edge pixels only.
        EXPECT_NE(InkBounds(screen, ink, [](gdi::Pixel p) { return p == Rgb(0, 0, 255); }),
                  gdi::Rect{});
    }
}

}  // namespace
}  // namespace zv::testing
