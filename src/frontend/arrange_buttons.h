#pragma once

#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace zv {

/// @brief Lays the menu buttons out in two columns in the bottom third of the main menu's inner
/// area: the first half (rounded down) on the left at a quarter of the width, the rest on the
/// right at three quarters, one row per button pair, an odd last button centred.
///
/// The main menu's size is used whichever screen's buttons are laid out (the menus are
/// maximised alike). Each button keeps its size.
void ArrangeButtons(const std::vector<forms::Control*>& buttons, const forms::Form& mainMenu);

}  // namespace zv
