#pragma once

#include <string>

#include "button/buton.h"

namespace zv {

/// The push button of the game's screens.
using ScreenButton = Buton;

/// Gives a screen button its design: the stored properties of a yellow gradient button with a
/// blue caption in Arial bold of the given size, read back through the button's persistence,
/// then its size in pixels.
void DesignButton(ScreenButton& button, const std::string& caption, double fontPoints,
                  int widthPixels, int heightPixels);

}  // namespace zv
