#pragma once

#include <functional>

#include "platform/forms/clickable_control.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// @brief An image control: shows a picture at its natural size or stretched to the control.
///
/// Without a picture it shows nothing (what lies below stays visible). It takes no focus.
class Image : public ClickableControl {
public:
    explicit Image(Form& parent);

    /// Sets the picture; without Stretch the control takes the picture's size.
    void SetPicture(gdi::OwnedSurface picture);
    const gdi::OwnedSurface& Picture() const { return picture_; }

    bool Stretch() const { return stretch_; }
    /// With stretch the picture fills the control (StretchBlt); turning it off gives the
    /// control the picture's size again.
    void SetStretch(bool stretch);

    void Paint(gdi::Surface target, gdi::Point origin) override;

private:
    void FitToPicture();

    gdi::OwnedSurface picture_;
    bool stretch_ = false;
};

}  // namespace zv::forms
