#pragma once

#include "platform/gdi/surface.h"

namespace zv::gdi {

/// Indices of the system colours the game reads.
enum SysColorIndex : int {
    kColorWindow = 5,
    kColorWindowText = 8,
    kColorBtnFace = 15,
    kColorBtnShadow = 16,
    kColorBtnText = 18,
    kColorBtnHighlight = 20,
    kColor3dDkShadow = 21,
    kColor3dLight = 22,
};

/// @brief The system colour of an index (GetSysColor), from the standard desktop scheme.
/// An index the scheme does not name gives black.
constexpr ColorRef GetSysColor(int index) {
    switch (index) {
        case kColorWindow:
            return ColorRef{0xFFFFFF};
        case kColorWindowText:
            return ColorRef{0x000000};
        case kColorBtnFace:
            return ColorRef{0xF0F0F0};
        case kColorBtnShadow:
            return ColorRef{0xA0A0A0};
        case kColorBtnText:
            return ColorRef{0x000000};
        case kColorBtnHighlight:
            return ColorRef{0xFFFFFF};
        case kColor3dDkShadow:
            return ColorRef{0x696969};
        case kColor3dLight:
            return ColorRef{0xE3E3E3};
        default:
            return ColorRef{0x000000};
    }
}

}  // namespace zv::gdi
