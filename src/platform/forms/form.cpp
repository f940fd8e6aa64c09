#include "platform/forms/form.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/gdi/blit.h"
#include "platform/vb/numbers.h"

namespace zv::forms {

Form::Form(Application& app) : app_(app) {}

Form::~Form() {
    // Controls are members of the derived form and are gone by now; forget them.
    controls_.clear();
    focused_ = nullptr;
    app_.FormDestroyed(*this);
}

void Form::SetWindowState(WindowState state) {
    windowState_ = state;
    placed_ = false;
    if (visible_) PlaceOnScreen();
}

void Form::SetClientSize(double widthTwips, double heightTwips) {
    clientWidthTwips_ = widthTwips;
    clientHeightTwips_ = heightTwips;
    placed_ = false;
    if (visible_) PlaceOnScreen();
}

void Form::SetBackColor(gdi::ColorRef color) {
    backColor_ = color;
    InvalidateArea(rect_.Offset(-rect_.left, -rect_.top));
}

void Form::SetAutoRedraw(bool autoRedraw) {
    autoRedraw_ = autoRedraw;
    if (autoRedraw_ && placed_) GrowImage();
    InvalidateArea(rect_.Offset(-rect_.left, -rect_.top));
}

void Form::InvalidateArea(const gdi::Rect& r) const {
    if (visible_) app_.Invalidate(r.Offset(rect_.left, rect_.top));
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    PlaceOnScreen();
    Form_Load();
}

void Form::Show() {
    Load();
    if (!visible_) {
        visible_ = true;
        PlaceOnScreen();
    }
    app_.FormShown(*this);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    app_.FormHidden(*this);
}

gdi::Rect Form::CentredRect() const {
    const int w = static_cast<int>(vb::RoundHalfEven(clientWidthTwips_ / kTwipsPerPixel));
    const int h = static_cast<int>(vb::RoundHalfEven(clientHeightTwips_ / kTwipsPerPixel));
    const int x = (app_.ScreenWidthPixels() - w) / 2;
    const int y = (app_.ScreenHeightPixels() - h) / 2;
    return gdi::Rect::FromSize(x, y, w, h);
}

void Form::PlaceOnScreen() {
    // Where the form stood: a form that moves or shrinks uncovers that part of the screen.
    const gdi::Rect before = rect_;
    if (windowState_ == WindowState::Maximized) {
        // A maximised form follows the screen whenever it is placed.
        rect_ = {0, 0, app_.ScreenWidthPixels(), app_.ScreenHeightPixels()};
    } else if (!placed_) {
        // A normal form is centred when it is first placed and stays there.
        rect_ = CentredRect();
    }
    placed_ = true;
    // Only a form that shows or keeps drawings holds a screen-sized image.
    if (autoRedraw_ || !image_.Empty()) GrowImage();
    if (visible_) {
        app_.Invalidate(before);
        app_.Invalidate(rect_);
    }
}

void Form::GrowImage() {
    if (image_.Width() >= rect_.Width() && image_.Height() >= rect_.Height()) return;
    // The persistent image grows with the form and keeps what was drawn on it.
    gdi::OwnedSurface grown(std::max(image_.Width(), rect_.Width()),
                            std::max(image_.Height(), rect_.Height()), gdi::ToPixel(backColor_));
    gdi::BitBlt(grown, 0, 0, image_.Width(), image_.Height(), image_.View(), 0, 0,
                gdi::Rop::SrcCopy);
    image_ = std::move(grown);
    dc_.surface = image_.View();
}

double Form::ScaleWidth() const {
    return rect_.Width() * UnitsPerPixel(scaleMode_);
}
double Form::ScaleHeight() const {
    return rect_.Height() * UnitsPerPixel(scaleMode_);
}
double Form::Width() const {
    return rect_.Width() * double{kTwipsPerPixel};
}
double Form::Height() const {
    return rect_.Height() * double{kTwipsPerPixel};
}

gdi::DeviceContext& Form::Hdc() {
    if (!placed_) PlaceOnScreen();
    GrowImage();
    if (autoRedraw_) InvalidateArea(rect_.Offset(-rect_.left, -rect_.top));
    return dc_;
}

void Form::Refresh() {
    app_.Refresh();
}

void Form::AddControl(Control& control) {
    controls_.push_back(&control);
}

void Form::RemoveControl(Control& control) {
    std::erase(controls_, &control);
    if (focused_ == &control) focused_ = nullptr;
}

Control* Form::ControlAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->HitTest(x, y)) return *it;
    }
    return nullptr;
}

void Form::FocusControl(Control* control) {
    if (control == focused_) return;
    if (control != nullptr && !control->Focusable()) return;
    Control* previous = focused_;
    focused_ = control;
    const bool active = app_.ActiveForm() == this;
    if (active && previous != nullptr) previous->HandleLostFocus();
    // A LostFocus handler may have moved the focus on; only a control still focused gets it.
    if (active && control != nullptr && focused_ == control) control->HandleGotFocus();
}

void Form::TabToNext(bool backwards) {
    std::vector<Control*> order;
    for (Control* c : controls_) {
        if (c->Focusable() && c->TabStop()) order.push_back(c);
    }
    // Controls with equal tab indices keep the order in which they were made.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    if (order.empty()) {
        FocusControl(nullptr);
        return;
    }
    auto it = std::find(order.begin(), order.end(), focused_);
    const auto n = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t i = it == order.end() ? (backwards ? 0 : -1) : it - order.begin();
    i = ((backwards ? i - 1 : i + 1) % n + n) % n;
    FocusControl(order[static_cast<std::size_t>(i)]);
}

void Form::Paint(gdi::Surface screen, const gdi::Rect& area) {
    const gdi::Rect part = rect_.Intersect(area).Intersect(screen.Bounds());
    if (part.Empty()) return;
    const gdi::Surface target = screen.Subregion(part);
    // Where the form's top-left pixel lies in target: the form and its controls draw as if
    // target were the whole form, clipped to the part.
    const gdi::Point origin{rect_.left - part.left, rect_.top - part.top};
    const gdi::Rect inForm = part.Offset(-rect_.left, -rect_.top);
    // An opaque control that covers the whole part hides the form and the controls behind it
    // there (the play field, painted again every frame).
    auto first = controls_.begin();
    for (auto it = controls_.begin(); it != controls_.end(); ++it) {
        const Control& c = **it;
        if (c.Visible() && c.Opaque() && c.PixelBounds().Intersect(inForm) == inForm) first = it;
    }
    const bool covered = first != controls_.end() && (*first)->Visible() && (*first)->Opaque() &&
                         (*first)->PixelBounds().Intersect(inForm) == inForm;
    if (!covered) {
        if (autoRedraw_ && !image_.Empty()) {
            gdi::BitBlt(target, origin.x, origin.y, rect_.Width(), rect_.Height(), image_.View(), 0,
                        0, gdi::Rop::SrcCopy);
        } else {
            target.Fill(gdi::ToPixel(backColor_));
        }
    }
    for (auto it = first; it != controls_.end(); ++it) {
        Control* control = *it;
        if (!control->Visible() || control->PixelBounds().Intersect(inForm).Empty()) continue;
        control->Paint(target, origin);
    }
}

}  // namespace zv::forms
