#include "platform/forms/control.h"

#include <algorithm>
#include <cstdint>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/vb/numbers.h"
#include "platform/vb/runtime_error.h"

namespace zv::forms {

namespace {
// How far from its form's origin a control's edges may lie, in pixels: well inside 32-bit whole
// numbers, so that the edges of its inner area and its place on the screen are whole numbers
// too.
constexpr std::int32_t kFarthestPixel = std::int32_t{1} << 30;

// A place or size in form pixels to the nearest whole pixel, ties to the even one, by the run
// time's rule: one that no control can take (a layout value out of all proportion) is error 6
// (Overflow), never an undefined conversion.
int NearestPixel(double pixels) {
    const std::int32_t whole = vb::CLng(pixels);
    if (whole > kFarthestPixel || whole < -kFarthestPixel) {
        throw vb::RuntimeError(vb::ErrorNumber::Overflow);
    }
    return whole;
}

// The whole-pixel rectangle of a place and size in form pixels; its far edges must be within
// reach as well.
gdi::Rect PixelRect(double left, double top, double width, double height) {
    const int x = NearestPixel(left);
    const int y = NearestPixel(top);
    const int w = NearestPixel(width);
    const int h = NearestPixel(height);
    NearestPixel(static_cast<double>(x) + w);
    NearestPixel(static_cast<double>(y) + h);
    return gdi::Rect::FromSize(x, y, w, h);
}

bool Between(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}
}  // namespace

char32_t ToLowerCase(char32_t c) {
    // ASCII, and Latin-1's capitals (the multiplication sign sits among them).
    if (Between(c, U'A', U'Z')) return c + 0x20;
    if (Between(c, U'\u00C0', U'\u00DE') && c != U'\u00D7') return c + 0x20;
    // Latin Extended-A pairs each capital with the small letter after it: the capitals sit on
    // even code points, except from U+0139 to U+0148 and from U+0179 to U+017E, where they sit
    // on odd ones. Dotted I, Y with diaeresis and the letters without case break the pattern.
    if (c == U'\u0130') return U'i';
    if (c == U'\u0178') return U'\u00FF';
    if (Between(c, U'\u0100', U'\u0137') && c != U'\u0131') return c % 2 == 0 ? c + 1 : c;
    if (Between(c, U'\u0139', U'\u0148') || Between(c, U'\u0179', U'\u017E')) {
        return c % 2 == 1 ? c + 1 : c;
    }
    if (Between(c, U'\u014A', U'\u0177')) return c % 2 == 0 ? c + 1 : c;
    // Greek: the capitals with tonos, then the plain capitals (U+03A2 is unassigned).
    if (c == U'\u0386') return U'\u03AC';
    if (Between(c, U'\u0388', U'\u038A')) return c + 0x25;
    if (c == U'\u038C') return U'\u03CC';
    if (Between(c, U'\u038E', U'\u038F')) return c + 0x3F;
    if (Between(c, U'\u0391', U'\u03AB') && c != U'\u03A2') return c + 0x20;
    // Cyrillic: the capitals with marks (Ѐ to Џ), then А to Я.
    if (Between(c, U'\u0400', U'\u040F')) return c + 0x50;
    if (Between(c, U'\u0410', U'\u042F')) return c + 0x20;
    return c;
}

Control::Control(Form& parent) : parent_(parent) {
    parent_.AddControl(*this);
}

Control::~Control() {
    parent_.RemoveControl(*this);
    parent_.App().ControlDestroyed(*this);
}

double Control::ToPixels(double units) const {
    return units / UnitsPerPixel(parent_.GetScaleMode());
}
double Control::FromPixels(double pixels) const {
    return pixels * UnitsPerPixel(parent_.GetScaleMode());
}

double Control::Left() const {
    return FromPixels(left_);
}
double Control::Top() const {
    return FromPixels(top_);
}
double Control::Width() const {
    return FromPixels(width_);
}
double Control::Height() const {
    return FromPixels(height_);
}

void Control::SetLeft(double left) {
    Move(left, Top(), Width(), Height());
}
void Control::SetTop(double top) {
    Move(Left(), top, Width(), Height());
}
void Control::SetWidth(double width) {
    Move(Left(), Top(), width, Height());
}
void Control::SetHeight(double height) {
    Move(Left(), Top(), Width(), height);
}

void Control::Move(double left, double top, double width, double height) {
    const gdi::Rect before = PixelBounds();
    const double newLeft = ToPixels(left);
    const double newTop = ToPixels(top);
    const double newWidth = std::max(0.0, ToPixels(width));
    const double newHeight = std::max(0.0, ToPixels(height));
    // Checked before the control takes them: on an overflow it stays as it was.
    const gdi::Rect after = PixelRect(newLeft, newTop, newWidth, newHeight);
    left_ = newLeft;
    top_ = newTop;
    width_ = newWidth;
    height_ = newHeight;
    if (after == before) return;
    if (visible_) parent_.InvalidateArea(before);
    Invalidate();
    if (after.Width() != before.Width() || after.Height() != before.Height()) OnResize();
}

gdi::Rect Control::PixelBounds() const {
    return PixelRect(left_, top_, width_, height_);
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (!visible && HasFocus()) parent_.TabToNext(false);
    parent_.InvalidateArea(PixelBounds());
}

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && HasFocus()) parent_.TabToNext(false);
    Invalidate();
}

bool Control::HasFocus() const {
    return parent_.FocusedControl() == this && parent_.App().ActiveForm() == &parent_;
}

void Control::SetFocus() {
    parent_.FocusControl(this);
}

void Control::Invalidate() const {
    if (visible_) parent_.InvalidateArea(PixelBounds());
}

void Control::Invalidate(const gdi::Rect& r) const {
    if (visible_) parent_.InvalidateArea(r.Intersect(PixelBounds()));
}

bool Control::HitTest(int x, int y) const {
    return PixelBounds().Contains(x, y);
}

}  // namespace zv::forms
