#pragma once

#include <string_view>

#include "platform/gdi/surface.h"

namespace zv::backend {

/// @brief Where the parts of a drawn message box lie on the screen.
struct MessageBoxLayout {
    gdi::Rect box;       ///< the whole box, title bar included
    gdi::Rect okButton;  ///< the one button that acknowledges the message
};

/// @brief Draws a message box centred on screen, over what is there: a title bar with the
/// title, the text word-wrapped below it (its own line breaks kept), and an "OK" button with
/// the focus. The box grows with the text up to the screen's size; text that does not fit is
/// cut off at the box's edge.
MessageBoxLayout DrawMessageBox(gdi::Surface screen, std::string_view title, std::string_view text);

}  // namespace zv::backend
