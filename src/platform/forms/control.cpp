#include "platform/forms/control.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/vb/numbers.h"

namespace zv::forms {

namespace {
int NearestPixel(double pixels) { return static_cast<int>(vb::RoundHalfEven(pixels)); }
}  // namespace

Control::Control(Form& parent) : parent_(parent) { parent_.AddControl(*this); }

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

double Control::Left() const { return FromPixels(left_); }
double Control::Top() const { return FromPixels(top_); }
double Control::Width() const { return FromPixels(width_); }
double Control::Height() const { return FromPixels(height_); }

void Control::SetLeft(double left) { Move(left, Top(), Width(), Height()); }
void Control::SetTop(double top) { Move(Left(), top, Width(), Height()); }
void Control::SetWidth(double width) { Move(Left(), Top(), width, Height()); }
void Control::SetHeight(double height) { Move(Left(), Top(), Width(), height); }

void Control::Move(double left, double top, double width, double height) {
    const gdi::Rect before = PixelBounds();
    left_ = ToPixels(left);
    top_ = ToPixels(top);
    width_ = std::max(0.0, ToPixels(width));
    height_ = std::max(0.0, ToPixels(height));
    const gdi::Rect after = PixelBounds();
    if (after == before) return;
    Invalidate();
    if (after.Width() != before.Width() || after.Height() != before.Height()) OnResize();
}

gdi::Rect Control::PixelBounds() const {
    const int x = NearestPixel(left_);
    const int y = NearestPixel(top_);
    return gdi::Rect::FromSize(x, y, NearestPixel(width_), NearestPixel(height_));
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (!visible && HasFocus()) parent_.TabToNext(false);
    Invalidate();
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

void Control::SetFocus() { parent_.FocusControl(this); }

void Control::Invalidate() const { parent_.App().Invalidate(); }

bool Control::HitTest(int x, int y) const { return PixelBounds().Contains(x, y); }

}  // namespace zv::forms
