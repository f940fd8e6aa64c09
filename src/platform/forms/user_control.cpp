/*
 * Hosts a self-drawn control: an offscreen image the size of the control holds what the control
 * draws, and dc_, a device context over that image, carries the pen colour and font. Paint copies
 * the image to the screen, through the window region when one is set, and HitTest applies the same
 * region. OnResize reallocates the image and rebinds dc_ to it. Mouse, key, focus and access-key
 * input is forwarded to protected virtual notifications that subclasses override.
 */
#include "platform/forms/user_control.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text.h"

namespace zv::forms {

UserControl::UserControl(Form& parent)
    : Control(parent),
      backColor_(gdi::GetSysColor(gdi::kColorBtnFace)),
      foreColor_(gdi::GetSysColor(gdi::kColorBtnText)),
      font_(gdi::Font::Get(fontSpec_)) {
    // dc_.font only borrows the Font that font_ owns, so every change of font_ must update it.
    dc_.penColor = foreColor_;
    dc_.textColor = foreColor_;
    dc_.font = font_.get();
}

gdi::DeviceContext& UserControl::Hdc() {
    // The caller draws through the returned context without further notice, so the screen is
    // marked changed when the context is handed out.
    Invalidate();
    return dc_;
}

void UserControl::Cls() {
    image_.View().Fill(gdi::ToPixel(backColor_));
    // The drawing position goes back to the top-left corner along with the cleared image.
    dc_.position = {0, 0};
    Invalidate();
}

void UserControl::SetForeColor(gdi::ColorRef color) {
    foreColor_ = color;
    // No repaint: what is already drawn keeps its colour, and only later drawing through dc_ uses
    // the new pen.
    dc_.penColor = color;
}

void UserControl::SetFont(const gdi::FontSpec& font) {
    fontSpec_ = font;
    font_ = gdi::Font::Get(fontSpec_);
    dc_.font = font_.get();
}

void UserControl::SetFontBold(bool bold) {
    // Only the bold flag differs from the current spec, so the font is fetched and rebound through
    // SetFont.
    gdi::FontSpec font = fontSpec_;
    font.bold = bold;
    SetFont(font);
}

int UserControl::TextWidth(std::string_view text) const {
    return gdi::MeasureText(*font_, text, gdi::kDtNoPrefix).width;
}

int UserControl::TextHeight(std::string_view text) const {
    return gdi::MeasureText(*font_, text, gdi::kDtNoPrefix).height;
}

void UserControl::SetWindowRegion(gdi::Region region) {
    region_ = std::move(region);
    Invalidate();
}

void UserControl::ClearWindowRegion() {
    region_.reset();
    Invalidate();
}

void UserControl::SetAccessKeys(std::string_view keys) {
    accessKeys_.clear();
    accessKey_ = 0;
    if (keys.empty()) return;
    std::size_t pos = 0;
    // Only the first code point is kept, lower-cased: "Ab" gives the access key 'a' and AccessKeys
    // "a".
    accessKey_ = ToLowerCase(gdi::NextCodePoint(keys, pos));
    gdi::AppendUtf8(accessKeys_, accessKey_);
}

void UserControl::SetCanGetFocus(bool canGetFocus) {
    canGetFocus_ = canGetFocus;
    // When focus is withdrawn from the control that holds it, the parent form moves the focus on.
    if (!canGetFocus_ && HasFocus()) Parent().TabToNext(false);
}

void UserControl::Refresh() {
    Invalidate();
    // Marks this control changed, then has the application compose and present at once rather than
    // later.
    Parent().App().Refresh();
}

void UserControl::SendKeys(std::string_view keys) {
    Parent().App().SendKeys(keys);
}

void UserControl::OnResize() {
    const gdi::Rect bounds = PixelBounds();
    // What fits stays; the rest takes the back colour.
    gdi::OwnedSurface resized(bounds.Width(), bounds.Height(), gdi::ToPixel(backColor_));
    // BitBlt clips to both surfaces, so growing keeps the old image at the top-left and shrinking
    // crops its right and bottom edges.
    gdi::BitBlt(resized, 0, 0, image_.Width(), image_.Height(), image_.View(), 0, 0,
                gdi::Rop::SrcCopy);
    image_ = std::move(resized);
    // dc_ drew on the old image, so it is pointed at the new one before the subclass's Resize
    // notification draws.
    dc_.surface = image_.View();
    Invalidate();
    UserControl_Resize();
}

void UserControl::Paint(gdi::Surface target, gdi::Point origin) {
    const gdi::Rect bounds = PixelBounds().Offset(origin.x, origin.y);
    if (region_) {
        // Only pixels inside the region are copied, leaving the rest of the target as it was.
        region_->CopyThrough(target, bounds.left, bounds.top, image_.View());
    } else {
        gdi::BitBlt(target, bounds.left, bounds.top, image_.Width(), image_.Height(), image_.View(),
                    0, 0, gdi::Rop::SrcCopy);
    }
}

bool UserControl::HitTest(int x, int y) const {
    const gdi::Rect bounds = PixelBounds();
    if (!bounds.Contains(x, y)) return false;
    // The region is in control pixels, so the point is made relative to the control's top-left
    // corner first.
    return !region_ || region_->Contains(x - bounds.left, y - bounds.top);
}

void UserControl::HandleMouseDown(const MouseArgs& args) {
    // Coordinates are passed through unchanged, only converted to float.
    UserControl_MouseDown(args.button, args.shift, static_cast<float>(args.x),
                          static_cast<float>(args.y));
}

void UserControl::HandleMouseMove(const MouseArgs& args) {
    UserControl_MouseMove(args.button, args.shift, static_cast<float>(args.x),
                          static_cast<float>(args.y));
}

void UserControl::HandleMouseUp(const MouseArgs& args) {
    UserControl_MouseUp(args.button, args.shift, static_cast<float>(args.x),
                        static_cast<float>(args.y));
}

void UserControl::HandleClick() {
    UserControl_Click();
}
void UserControl::HandleDblClick() {
    UserControl_DblClick();
}
void UserControl::HandleKeyDown(int& keyCode, int shift) {
    UserControl_KeyDown(keyCode, shift);
}
void UserControl::HandleKeyPress(int& keyAscii) {
    UserControl_KeyPress(keyAscii);
}
void UserControl::HandleKeyUp(int& keyCode, int shift) {
    UserControl_KeyUp(keyCode, shift);
}
void UserControl::HandleGotFocus() {
    UserControl_GotFocus();
}
void UserControl::HandleLostFocus() {
    UserControl_LostFocus();
}

void UserControl::HandleAccessKey() {
    // As a window that can take the focus would, the control takes it before the notification.
    if (Focusable()) SetFocus();
    // Passes the lower-cased character stored by SetAccessKeys.
    UserControl_AccessKeyPress(static_cast<int>(accessKey_));
}

}  // namespace zv::forms
