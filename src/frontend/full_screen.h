#pragma once

#include "platform/forms/form.h"

namespace zv {

/// @brief The design of a screen that fills the display: maximized, black behind its pictures,
/// keeping what is drawn on it when autoRedraw is set, and laid out in the given scale mode.
void DesignFullScreen(forms::Form& form, forms::ScaleMode scaleMode, bool autoRedraw);

}  // namespace zv
