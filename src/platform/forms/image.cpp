/*
 * Image shows its picture either at natural size, clipped to its bounds, or stretched over them.
 * While stretch is off, setting a picture or turning stretch off resizes the control to the
 * picture's pixel size and keeps its left and top.
 */
#include "platform/forms/image.h"

#include <algorithm>

#include "platform/gdi/blit.h"

namespace zv::forms {

Image::Image(Form& parent) : ClickableControl(parent) {}

void Image::SetPicture(gdi::OwnedSurface picture) {
    picture_ = std::move(picture);
    if (!stretch_) FitToPicture();
    Invalidate();
}

void Image::SetStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    if (!stretch_) FitToPicture();
    Invalidate();
}

void Image::FitToPicture() {
    // Without a picture the control keeps whatever size it has.
    if (picture_.Empty()) return;
    Move(Left(), Top(), FromPixels(picture_.Width()), FromPixels(picture_.Height()));
}

void Image::Paint(gdi::Surface target, gdi::Point origin) {
    if (picture_.Empty()) return;
    const gdi::Rect b = PixelBounds().Offset(origin.x, origin.y);
    if (stretch_) {
        gdi::StretchBlt(target, b.left, b.top, b.Width(), b.Height(), picture_.View(), 0, 0,
                        picture_.Width(), picture_.Height(), gdi::Rop::SrcCopy);
    } else {
        // Copies at most the smaller of control and picture in each direction, so a small control
        // clips the picture and a large one leaves its remainder unpainted.
        gdi::BitBlt(target, b.left, b.top, std::min(b.Width(), picture_.Width()),
                    std::min(b.Height(), picture_.Height()), picture_.View(), 0, 0,
                    gdi::Rop::SrcCopy);
    }
}

}  // namespace zv::forms
