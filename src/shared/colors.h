#pragma once

#include "platform/gdi/surface.h"

namespace zv {

// The named colours of the game's screens and buttons, as the forms take them (0x00BBGGRR).
inline constexpr gdi::ColorRef kBlack{0x000000};
inline constexpr gdi::ColorRef kBlue{0xFF0000};
inline constexpr gdi::ColorRef kDarkBlue{0xC00000};
inline constexpr gdi::ColorRef kYellow{0x00FFFF};
inline constexpr gdi::ColorRef kPaleYellow{0x80FFFF};

}  // namespace zv
