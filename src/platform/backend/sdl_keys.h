#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace zv::backend {

/// @brief The Windows virtual-key code of a key SDL reports; 0 for a key that has none.
///
/// Letters give 65-90 whatever the shift state, and punctuation the VK_OEM code of the character
/// the layout puts on the key (as Windows does); the digit row gives 48-57 by position, so layouts
/// whose unshifted digit row types other characters still give digits. Keypad keys follow
/// NumLock: digits 96-105 when it is on, the navigation keys printed on them when it is off.
int VirtualKeyFromSdl(const SDL_Keysym& key);

/// @brief The shift-state bits (1 Shift, 2 Ctrl, 4 Alt) of SDL's modifier flags.
int ShiftStateFromSdl(std::uint16_t mod);

}  // namespace zv::backend
