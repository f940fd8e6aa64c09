#pragma once

#include "platform/gdi/surface.h"

namespace zv::gdi {

class Font;

/// @brief What a drawing call needs besides the pixels: the current point, pen, text colour
/// and font of one drawing surface (a picture box, a control, an off-screen buffer).
///
/// Every call clips to `surface`.
struct DeviceContext {
    Surface surface;
    Point position{};      ///< current point of MoveToEx / LineTo
    ColorRef penColor{};   ///< colour of lines
    int penWidth = 1;      ///< in pixels; 1 draws cosmetic one-pixel lines
    ColorRef textColor{};  ///< colour of DrawText and of the focus rectangle's dots
    const Font* font = nullptr;
};

}  // namespace zv::gdi
