/*
 * PictureBox keeps a persistent in-memory image, at least as large as its inner area and its
 * picture, and paints its top-left part inside an optional sunken border. Drawing goes through
 * dc_, whose surface is re-aimed each time GrowImage replaces the image and whose pen follows
 * ForeColor and DrawWidth. GrowImage runs on a border change, a resize and a new picture; Cls
 * fills the image with the back colour and copies the picture to its top-left. EventArgs moves
 * mouse coordinates past the border and into the box's scale unit.
 */
#include "platform/forms/picture_box.h"

#include <algorithm>
#include <cstdint>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/sys_colors.h"
#include "platform/vb/numbers.h"
#include "platform/vb/runtime_error.h"

namespace zv::forms {

namespace {
// The most pixels a picture box's image holds: 256 MiB, a picture of 8192 x 8192 pixels, more
// than a screen's worth on any display.
constexpr std::int64_t kMaxImagePixels = std::int64_t{8192} * 8192;
}  // namespace

void DrawSunkenBorder(gdi::Surface target, gdi::Rect r) {
    const struct {
        int inset;
        gdi::ColorRef topLeft;
        gdi::ColorRef bottomRight;
    } rings[] = {
        {0, gdi::GetSysColor(gdi::kColorBtnShadow), gdi::GetSysColor(gdi::kColorBtnHighlight)},
        {1, gdi::GetSysColor(gdi::kColor3dDkShadow), gdi::GetSysColor(gdi::kColor3dLight)},
    };
    for (const auto& ring : rings) {
        const gdi::Rect q{r.left + ring.inset, r.top + ring.inset, r.right - ring.inset,
                          r.bottom - ring.inset};
        // A rectangle too small for a ring stops the drawing, so a box 2 pixels wide gets only the
        // outer ring.
        if (q.Empty()) return;
        gdi::FillRect(target, {q.left, q.top, q.right - 1, q.top + 1}, ring.topLeft);
        gdi::FillRect(target, {q.left, q.top, q.left + 1, q.bottom - 1}, ring.topLeft);
        gdi::FillRect(target, {q.left, q.bottom - 1, q.right, q.bottom}, ring.bottomRight);
        gdi::FillRect(target, {q.right - 1, q.top, q.right, q.bottom}, ring.bottomRight);
    }
}

PictureBox::PictureBox(Form& parent)
    : ClickableControl(parent), backColor_(gdi::GetSysColor(gdi::kColorBtnFace)) {
    dc_.penColor = foreColor_;
    dc_.textColor = foreColor_;
    dc_.penWidth = drawWidth_;
}

void PictureBox::SetBorderStyle(BorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    // Removing the border widens the inner area by 4 pixels each way, so the image may have to
    // grow.
    GrowImage();
    Invalidate();
}

gdi::Rect PictureBox::InnerPixelBounds() const {
    const gdi::Rect b = PixelBounds();
    const int border = BorderPixels(borderStyle_);
    // Clamped at zero so a box narrower than its two borders gets an empty inner area, e.g. 3
    // pixels wide with FixedSingle gives max(0, 3 - 4) = 0.
    return gdi::Rect::FromSize(b.left + border, b.top + border, std::max(0, b.Width() - 2 * border),
                               std::max(0, b.Height() - 2 * border));
}

double PictureBox::ScaleWidth() const {
    return InnerPixelBounds().Width() * UnitsPerPixel(scaleMode_);
}

double PictureBox::ScaleHeight() const {
    return InnerPixelBounds().Height() * UnitsPerPixel(scaleMode_);
}

void PictureBox::SetBackColor(gdi::ColorRef color) {
    backColor_ = color;
    // A new back colour wipes earlier drawings as well, since Cls refills the whole image.
    Cls();
}

void PictureBox::SetForeColor(gdi::ColorRef color) {
    foreColor_ = color;
    dc_.penColor = color;
    dc_.textColor = color;
}

void PictureBox::SetDrawWidth(int width) {
    // Widths below 1 become 1, so 0 or a negative width still draws a 1-pixel pen.
    drawWidth_ = std::max(1, width);
    dc_.penWidth = drawWidth_;
}

void PictureBox::SetPicture(gdi::OwnedSurface picture) {
    picture_ = std::move(picture);
    // The image grows first so it can hold the whole picture before Cls copies it in.
    GrowImage();
    Cls();
}

gdi::DeviceContext& PictureBox::Hdc() {
    Invalidate(InnerPixelBounds());  // drawing changes the image, not the border
    return dc_;
}

void PictureBox::Cls() {
    // The whole image is filled, not only its visible part, so drawings beyond the inner area are
    // cleared too.
    image_.View().Fill(gdi::ToPixel(backColor_));
    gdi::BitBlt(image_, 0, 0, picture_.Width(), picture_.Height(), picture_.View(), 0, 0,
                gdi::Rop::SrcCopy);
    dc_.position = {0, 0};
    Invalidate();
}

// By the run time's rule: a coordinate beyond 32-bit whole numbers is error 6 (Overflow).
int PictureBox::UnitsToPixel(double units) const {
    return vb::CLng(units / UnitsPerPixel(scaleMode_));
}

void PictureBox::Line(double x1, double y1, double x2, double y2) {
    // Hdc is taken first so the inner area is marked changed before the line goes into the image.
    gdi::DeviceContext& dc = Hdc();
    gdi::MoveToEx(dc, UnitsToPixel(x1), UnitsToPixel(y1));
    gdi::LineTo(dc, UnitsToPixel(x2), UnitsToPixel(y2));
}

void PictureBox::Refresh() {
    Invalidate();
    // After marking the box changed, the application composes and presents at once.
    Parent().App().Refresh();
}

void PictureBox::GrowImage() {
    const gdi::Rect inner = InnerPixelBounds();
    // Each dimension takes the largest of image, inner area and picture, so the image never
    // shrinks; e.g. image 100x50, inner 80x120, no picture gives 100x120.
    const int width = std::max({image_.Width(), inner.Width(), picture_.Width()});
    const int height = std::max({image_.Height(), inner.Height(), picture_.Height()});
    // When neither dimension grew the existing image and dc_ stay untouched.
    if (width == image_.Width() && height == image_.Height()) return;
    // A box sized out of all proportion (from a layout value) would ask for more memory than
    // any screen's picture needs: the run time's error 7 rather than an allocation that fails.
    if (std::int64_t{width} * height > kMaxImagePixels) {
        throw vb::RuntimeError(vb::ErrorNumber::OutOfMemory);
    }
    // The new part takes the back colour; what was drawn stays.
    gdi::OwnedSurface grown(width, height, gdi::ToPixel(backColor_));
    // Earlier drawing is copied to the same place in the larger image.
    gdi::BitBlt(grown, 0, 0, image_.Width(), image_.Height(), image_.View(), 0, 0,
                gdi::Rop::SrcCopy);
    image_ = std::move(grown);
    // dc_ would otherwise still draw into the replaced image rather than the one that is painted.
    dc_.surface = image_.View();
}

void PictureBox::OnResize() {
    GrowImage();
}

void PictureBox::Paint(gdi::Surface target, gdi::Point origin) {
    if (borderStyle_ != BorderStyle::None) {
        DrawSunkenBorder(target, PixelBounds().Offset(origin.x, origin.y));
    }
    const gdi::Rect inner = InnerPixelBounds().Offset(origin.x, origin.y);
    // Only the inner area's size is copied from the image's top-left; any larger part of the image
    // stays unseen.
    gdi::BitBlt(target, inner.left, inner.top, inner.Width(), inner.Height(), image_.View(), 0, 0,
                gdi::Rop::SrcCopy);
}

MouseArgs PictureBox::EventArgs(const MouseArgs& args) const {
    const double border = BorderPixels(borderStyle_);
    const double units = UnitsPerPixel(scaleMode_);
    // E.g. with FixedSingle a mouse x of 2 pixels becomes 0, the inner area's first column, before
    // scaling.
    return {args.button, args.shift, (args.x - border) * units, (args.y - border) * units};
}

void PictureBox::HandleKeyDown(int& keyCode, int shift) {
    // Without an assigned callback the key passes on unchanged.
    if (onKeyDown) onKeyDown(keyCode, shift);
}

void PictureBox::HandleKeyPress(int& keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
}

void PictureBox::HandleKeyUp(int& keyCode, int shift) {
    if (onKeyUp) onKeyUp(keyCode, shift);
}

}  // namespace zv::forms
