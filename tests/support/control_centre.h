#pragma once

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/gdi/surface.h"

namespace zv::testing_support {

/// The middle of a control, in screen pixels: where a click on it lands.
inline gdi::Point ControlCentre(const forms::Control& control) {
    const gdi::Rect form = control.Parent().ScreenRect();
    const gdi::Rect r = control.PixelBounds();
    return {form.left + (r.left + r.right) / 2, form.top + (r.top + r.bottom) / 2};
}

}  // namespace zv::testing_support
