#pragma once

#include <string_view>

#include "button/buton.h"
#include "button/design.h"

namespace zv {

/// The push button of the game's screens.
using ScreenButton = Buton;

/// Gives a screen button the stored design of its screen's control (button/design.h), or of
/// the control array's index, read back through the button's persistence.
void DesignButton(ScreenButton& button, std::string_view screen, std::string_view control,
                  int index = kNotInArray);

}  // namespace zv
