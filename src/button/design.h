#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "button/buton.h"

namespace zv {

/// @brief The stored property bag of one of the game's buttons: "_extentx" and "_extenty" (the
/// size in 0.01 mm), then the eight properties as every screen design has them: GradientRounded,
/// custom colours (yellow face, blue caption), enabled, focus shown, bold Arial of fontPoints.
std::vector<std::uint8_t> ButtonDesign(std::string caption, double fontPoints, int widthPx,
                                       int heightPx);

/// @brief One button of a screen design.
struct StoredButton {
    std::string_view screen;   ///< the form, e.g. "MeniuPrincipal"
    std::string_view control;  ///< the control or control array, e.g. "Butoane"
    int index;                 ///< the index in its control array, or kNotInArray
    std::string_view caption;  ///< the caption in the design
    double fontPoints;
    int widthPx;
    int heightPx;
};

inline constexpr int kNotInArray = -1;

/// @brief The 19 buttons of the screen designs, screen by screen: the one home of their
/// designs, which the screens load their buttons from.
std::span<const StoredButton> StoredButtons();

/// @brief The stored bag of a design's button. std::invalid_argument when no screen design
/// has that button.
std::vector<std::uint8_t> StoredDesign(std::string_view screen, std::string_view control,
                                       int index = kNotInArray);

/// @brief Loads a button from its stored bag as the toolkit does when a form is created: the
/// properties are read (UserControl_ReadProperties), then the stored extent sets the size, so
/// the resize handling builds the region and draws the button.
void LoadButon(Buton& button, std::span<const std::uint8_t> stored);

/// Pixels (at 96 dpi) to the extent unit of 0.01 mm and back, to the nearest whole unit.
std::int32_t PixelsToExtent(int pixels);
int ExtentToPixels(std::int32_t extent);

}  // namespace zv
