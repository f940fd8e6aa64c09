/*
 * Builds the stored property bags for the game's buttons and loads them into controls.
 * ButtonDesign writes the size as extents in 0.01 mm, then the button's properties with a bold
 * Arial font of the given size. StoredDesign finds a button in the fixed table by screen, control
 * and index and builds its bag, and throws when nothing matches. LoadButon reads the properties
 * first. Only afterwards does it turn the stored extent back into pixels and then into the
 * parent's scale unit to size the control.
 */
#include "button/design.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "platform/forms/form.h"
#include "platform/vb/numbers.h"
#include "shared/colors.h"

namespace zv {

namespace {

// 0.01 mm in an inch, and the screen's pixels in an inch.
constexpr double kExtentPerInch = 2540;
constexpr double kPixelsPerInch = 96;

constexpr std::int16_t kBoldWeight = 700;

// StoredDesign searches this table from the start, so the first entry matching all three keys
// wins. Indices are listed as the screens number them; for example, the Optiuni entries start at
// 2.
constexpr std::array<StoredButton, 19> kStoredButtons = {{
    {"MeniuPrincipal", "Butoane", 1, "New Game", 18, 233, 41},
    {"MeniuPrincipal", "Butoane", 2, "Options", 18, 233, 41},
    {"MeniuPrincipal", "Butoane", 3, "Highscore", 18, 233, 41},
    {"MeniuPrincipal", "Butoane", 4, "Help", 18, 233, 41},
    {"MeniuPrincipal", "Butoane", 5, "Exit", 18, 233, 41},
    // The options screen's load step captions its sound toggle by the current state.
    {"Optiuni", "Butoane", 2, "Sound", 18, 233, 41},
    {"Optiuni", "Butoane", 3, "Difficulty Level", 18, 233, 41},
    {"Optiuni", "Butoane", 4, "Zarvellion Cover", 18, 233, 41},
    {"Optiuni", "Butoane", 5, "Background", 18, 233, 41},
    {"Optiuni", "Butoane", 6, "Back", 18, 233, 41},
    {"PauseMenu", "Butoane", 1, "Resume Game", 18, 233, 41},
    {"PauseMenu", "Butoane", 2, "New Game", 18, 233, 41},
    {"PauseMenu", "Butoane", 3, "End Game", 18, 233, 41},
    {"DifficultyLevel", "GoBack", kNotInArray, "Ok", 15.75, 233, 41},
    {"BrickSelect", "GoBack", kNotInArray, "Ok", 15.75, 233, 41},
    {"BgSelect", "GoBack", kNotInArray, "Ok", 15.75, 233, 41},
    {"Hscore", "reset", kNotInArray, "Reset", 15.75, 113, 33},
    {"Hscore", "butok", kNotInArray, "Ok", 15.75, 113, 33},
    {"frmHscore", "cmdok", kNotInArray, "Ok", 12, 89, 25},
}};

}  // namespace

std::int32_t PixelsToExtent(int pixels) {
    // Example: 233 px gives 233 × 2540 / 96 = 6164.79…, which is stored as 6165.
    return vb::CLng(pixels * kExtentPerInch / kPixelsPerInch);
}

int ExtentToPixels(std::int32_t extent) {
    // Example: 6165 × 96 / 2540 = 233.007…, which gives 233 again, so the round trip keeps the
    // pixel sizes in the table.
    return vb::CLng(extent * kPixelsPerInch / kExtentPerInch);
}

std::vector<std::uint8_t> ButtonDesign(std::string caption, double fontPoints, int widthPx,
                                       int heightPx) {
    StdFont font;
    font.name = "Arial";
    font.points = fontPoints;
    font.weight = kBoldWeight;

    PropertyBag bag;
    bag.WriteProperty("_extentx", PixelsToExtent(widthPx));
    bag.WriteProperty("_extenty", PixelsToExtent(heightPx));
    WriteButonProperties(bag, {GradientRounded, std::move(caption), true, std::move(font),
                               CustomColors, true, kYellow, kBlue});
    return bag.Save();
}

std::span<const StoredButton> StoredButtons() {
    return kStoredButtons;
}

std::vector<std::uint8_t> StoredDesign(std::string_view screen, std::string_view control,
                                       int index) {
    for (const StoredButton& b : kStoredButtons) {
        // The index must match exactly, so members of a control array need their index and single
        // controls need kNotInArray.
        if (b.screen == screen && b.control == control && b.index == index) {
            return ButtonDesign(std::string(b.caption), b.fontPoints, b.widthPx, b.heightPx);
        }
    }
    throw std::invalid_argument("no stored button " + std::string(screen) + "." +
                                std::string(control) + "(" + std::to_string(index) + ")");
}

void LoadButon(Buton& button, std::span<const std::uint8_t> stored) {
    const PropertyBag bag = PropertyBag::Load(stored);
    button.UserControl_ReadProperties(bag);
    // The size is set after the properties are read, in the container's unit.
    const double unit = forms::UnitsPerPixel(button.Parent().GetScaleMode());
    // A bag without an extent reads as 0, which makes that side of the control zero in size.
    const int width = ExtentToPixels(bag.ReadLong("_extentx", 0));
    const int height = ExtentToPixels(bag.ReadLong("_extenty", 0));
    button.Move(button.Left(), button.Top(), width * unit, height * unit);
}

}  // namespace zv
