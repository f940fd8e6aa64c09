/*
 * Draws a focusable push button by hand. Each paint fills the control's pixel bounds yellow,
 * frames them, centres the caption on one line and, while the button has the focus, adds a focus
 * rectangle inset 4 pixels. Setting the caption or the font invalidates the button, so the next
 * paint shows the change.
 */
#include "frontend/plain_button.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"

namespace zv {

namespace {
constexpr gdi::ColorRef kFace{0x00FFFF};
constexpr gdi::ColorRef kText{0xFF0000};
constexpr gdi::ColorRef kEdge{0x733C00};
}  // namespace

PlainButton::PlainButton(forms::Form& parent)
    : ClickableControl(parent), font_(gdi::Font::Get({"Arial", 18, true})) {}

void PlainButton::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Invalidate();
}

void PlainButton::SetFont(const gdi::FontSpec& font) {
    font_ = gdi::Font::Get(font);
    Invalidate();
}

void PlainButton::Paint(gdi::Surface target) {
    const gdi::Rect r = PixelBounds();
    gdi::FillRect(target, r, kFace);
    gdi::FrameRect(target, r, kEdge);
    gdi::DeviceContext dc;
    dc.surface = target;
    dc.textColor = kText;
    dc.font = font_.get();
    gdi::DrawText(dc, caption_, r, gdi::kDtCenter | gdi::kDtVCenter | gdi::kDtSingleLine);
    if (HasFocus()) gdi::DrawFocusRect(dc, {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4});
}

void PlainButton::HandleKeyUp(int& keyCode, int /*shift*/) {
    // 32 and 13 are the Space and Enter key codes, so the button fires when the key is released.
    if (keyCode == 32 || keyCode == 13) HandleClick();
}

}  // namespace zv
