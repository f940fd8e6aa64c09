/*
 * Implements the drawn push button. Properties come from a property bag or from the setters; each
 * setter stores the value, rebuilds the palette or region it affects, redraws, and raises
 * PropertyChanged. Mouse, Space and access-key input all go through Press, Release and
 * ClickHandling, which switch between the up and down looks and raise the events. Redraw is the
 * one drawing path: it clears, fills the face and hands off to DrawLook. Nothing is drawn until
 * UserControl_Resize has set a non-zero height, so properties read before sizing take effect on
 * the first resize.
 */
#include "button/buton.h"

#include <algorithm>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/backend/key_codes.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text.h"
#include "platform/vb/numbers.h"

namespace zv {

namespace {

using backend::kKeyDown;
using backend::kKeyLeft;
using backend::kKeyRight;
using backend::kKeySpace;
using backend::kKeyUp;
using backend::kLeftButton;
using backend::kRightButton;

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS, with "&" prefixes.
constexpr unsigned kCaptionFormat =
    gdi::kDtCenter | gdi::kDtVCenter | gdi::kDtSingleLine | gdi::kDtExpandTabs;

// Reinterprets the colour's bits as a signed Long so it can be stored in the bag: 0x80000005
// becomes a negative number. FromSigned reverses this bit for bit, so the round trip is exact.
std::int32_t Signed(gdi::ColorRef color) {
    return static_cast<std::int32_t>(color.value);
}
gdi::ColorRef FromSigned(std::int32_t value) {
    return gdi::ColorRef{static_cast<std::uint32_t>(value)};
}

// CustomColors derives five shades from back. For back 0x808080: light 0x9F9F9F (128+31),
// highlight 0xAFAFAF (128+47), shadow 0x404040 (128-64), dark shadow 0 (128-192 clamped).
// FixedGrey ignores both arguments. Any other scheme reads the system colours at call time, so a
// change in them needs MakeColors again.
ButonPalette PaletteFor(std::int32_t scheme, gdi::ColorRef back, gdi::ColorRef fore) {
    switch (scheme) {
        case CustomColors:
            return {back,
                    ShiftColor(back, 31, false),
                    ShiftColor(back, 47, false),
                    ShiftColor(back, -64, false),
                    ShiftColor(back, -192, false),
                    fore};
        case FixedGrey:
            return {gdi::ColorRef{0xC0C0C0}, gdi::ColorRef{0xDFDFDF}, gdi::ColorRef{0xFFFFFF},
                    gdi::ColorRef{0x808080}, gdi::ColorRef{0x000000}, gdi::ColorRef{0x000000}};
        default:
            return {
                gdi::GetSysColor(gdi::kColorBtnFace),      gdi::GetSysColor(gdi::kColor3dLight),
                gdi::GetSysColor(gdi::kColorBtnHighlight), gdi::GetSysColor(gdi::kColorBtnShadow),
                gdi::GetSysColor(gdi::kColor3dDkShadow),   gdi::GetSysColor(gdi::kColorBtnText)};
    }
}

StdFont FontOf(const gdi::FontSpec& spec) {
    StdFont font;
    font.name = spec.face;
    font.points = spec.points;
    // Only the bold flag is mapped: 700 when bold, 400 otherwise.
    font.weight = spec.bold ? 700 : 400;
    font.italic = spec.italic;
    font.underline = spec.underline;
    return font;
}

gdi::FontSpec SpecOf(const StdFont& font) {
    return {font.name, font.points, font.Bold(), font.italic, font.underline};
}

std::int32_t ClampChannel(std::int32_t value) {
    return std::clamp(value, 0, 255);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free helpers

void WriteButonProperties(PropertyBag& bag, const ButonProperties& p) {
    // Keys are written in lower case; ReadButonProperties finds them in any case.
    bag.WriteProperty("btype", p.buttonType);
    bag.WriteProperty("tx", p.caption);
    bag.WriteProperty("enab", p.enabled);
    bag.WriteProperty("font", p.font);
    bag.WriteProperty("coltype", p.colorScheme);
    bag.WriteProperty("focusr", p.showFocusRect);
    bag.WriteProperty("bcol", Signed(p.backColor));
    bag.WriteProperty("fcol", Signed(p.foreColor));
}

ButonProperties ReadButonProperties(const PropertyBag& bag, const StdFont& defaultFont) {
    // Built at each call, so a missing colour entry takes the system colours of this moment.
    const ButonProperties defaults;  // the system colours as they are now
    ButonProperties p;
    // A stored value of an unconvertible kind makes a read throw. Because all eight reads fill a
    // local first, the caller applies nothing unless every read succeeds.
    p.buttonType = bag.ReadLong("BTYPE", defaults.buttonType);
    p.caption = bag.ReadString("TX", defaults.caption);
    p.enabled = bag.ReadBoolean("ENAB", defaults.enabled);
    p.font = bag.ReadFont("FONT", defaultFont);
    p.colorScheme = bag.ReadLong("COLTYPE", defaults.colorScheme);
    p.showFocusRect = bag.ReadBoolean("FOCUSR", defaults.showFocusRect);
    p.backColor = FromSigned(bag.ReadLong("BCOL", Signed(defaults.backColor)));
    p.foreColor = FromSigned(bag.ReadLong("FCOL", Signed(defaults.foreColor)));
    return p;
}

// Example, not proportional, amount 31 on 0x00336699: red 153→184, green 102→133, blue 51→82. With
// proportional, blue moves by 51*31/192 = 8 (truncated), giving 59.
gdi::ColorRef ShiftColor(gdi::ColorRef color, std::int32_t amount, bool proportional) {
    // Signed 32-bit arithmetic: / truncates toward zero and % keeps the dividend's sign, so a
    // colour with the top bit set splits into negative green and blue parts.
    const std::int32_t c = Signed(color);
    std::int32_t red = c & 255;
    // For 0x8000000F the value is negative: red is 15 from the bit mask, but green and blue come
    // out as -255 and clamp to 0 after the shift.
    std::int32_t green = (c / 256) % 256;
    std::int32_t blue = (c / 65536) % 256;
    blue = proportional ? blue + (blue * amount) / 192 : blue + amount;
    green += amount;
    red += amount;
    const auto r = static_cast<std::uint32_t>(ClampChannel(red));
    const auto g = static_cast<std::uint32_t>(ClampChannel(green));
    const auto b = static_cast<std::uint32_t>(ClampChannel(blue));
    return gdi::ColorRef{r + 256 * g + 65536 * b};
}

// Traces: "&a" gives "a". In "Save && &Quit" the first "&" is doubled, the next "&" is at 8 and
// the key is "q". For "A&&B" no later "&" exists, so the result is empty. A third "&" group is
// never examined.
std::string CaptionAccessKey(std::string_view caption) {
    if (caption.size() < 2) return {};
    const std::size_t p = caption.find('&');
    if (p == std::string_view::npos || p + 1 >= caption.size()) return {};
    std::size_t keyAt = p + 1;
    if (caption[keyAt] == '&') {
        // "&&" shows one "&"; the key can only follow the next "&".
        const std::size_t q = caption.find('&', p + 2);
        if (q == std::string_view::npos || q + 1 >= caption.size()) return {};
        keyAt = q + 1;
        if (caption[keyAt] == '&') return {};
    }
    // The key is the whole character there, which in UTF-8 may take several bytes ("&" never
    // occurs inside one).
    std::string key;
    // NextCodePoint reads the whole UTF-8 character at keyAt, so a multi-byte key is kept intact.
    gdi::AppendUtf8(key, forms::ToLowerCase(gdi::NextCodePoint(caption, keyAt)));
    return key;
}

// Example: w 100, h 30 and a 40 x 13 caption give left (100-40)/2-3 = 27 and top (30-13)/2-1 = 7
// (integer division). The frame is 46 wide and 15 high.
gdi::Rect FocusBoxFrame(std::int32_t w, std::int32_t h, double textWidth, double textHeight) {
    const std::int32_t x = (w - vb::CLng(textWidth)) / 2 - 3;
    const std::int32_t y = (h - vb::CLng(textHeight)) / 2 - 1;
    return gdi::Rect::FromSize(x, y, vb::CLng(textWidth + 6), vb::CLng(textHeight + 2));
}

// ---------------------------------------------------------------------------------------------
// Creation and persistence

Buton::Buton(forms::Form& parent) : UserControl(parent) {
    // Starting at the left button lets an access key or Click act before any mouse press. Only
    // left and top of the pressed caption's rectangle are set here; UserControl_Resize fills in
    // right and bottom.
    lastButton_ = kLeftButton;
    pressedTextRect_.left = 2;
    pressedTextRect_.top = 2;
    // colorScheme_ is still 0 here, so PaletteFor falls to its default branch, the system palette.
    MakeColors();
}

void Buton::UserControl_InitProperties() {
    enabled_ = true;
    showFocusRect_ = true;
    font_ = FontOf(UserControl::Font());
    buttonType_ = ClassicBevel;
    colorScheme_ = SystemColors;
    backColor_ = gdi::GetSysColor(gdi::kColorBtnFace);
    foreColor_ = gdi::GetSysColor(gdi::kColorBtnText);
}

void Buton::UserControl_ReadProperties(const PropertyBag& propBag) {
    // All entries are read before any member changes, so a throwing read leaves the button as it
    // was.
    ButonProperties p = ReadButonProperties(propBag, FontOf(UserControl::Font()));
    buttonType_ = p.buttonType;
    caption_ = std::move(p.caption);
    enabled_ = p.enabled;
    font_ = std::move(p.font);
    colorScheme_ = p.colorScheme;
    showFocusRect_ = p.showFocusRect;
    backColor_ = p.backColor;
    foreColor_ = p.foreColor;

    // Calls the base setter: the button's own SetEnabled would redraw and raise PropertyChanged
    // during loading.
    UserControl::SetEnabled(enabled_);
    UserControl::SetFont(SpecOf(font_));
    MakeColors();
    SetAccessKeys();
    // Does nothing while the height is 0; the later resize draws.
    Redraw(StateUp, true);
}

void Buton::UserControl_WriteProperties(PropertyBag& propBag) const {
    WriteButonProperties(propBag, {buttonType_, caption_, enabled_, font_, colorScheme_,
                                   showFocusRect_, backColor_, foreColor_});
}

// ---------------------------------------------------------------------------------------------
// Properties

void Buton::PropertyChanged(std::string_view key) const {
    if (onPropertyChanged) onPropertyChanged(key);
}

void Buton::SetBackColor(gdi::ColorRef theCol) {
    backColor_ = theCol;
    MakeColors();
    // Colour and focus-rectangle changes keep the current up or down look; the other setters
    // redraw as up.
    Redraw(lastState_, true);
    PropertyChanged("BCOL");
}

void Buton::SetForeColor(gdi::ColorRef theCol) {
    foreColor_ = theCol;
    MakeColors();
    Redraw(lastState_, true);
    PropertyChanged("FCOL");
}

void Buton::SetButtonType(std::int32_t newValue) {
    buttonType_ = newValue;
    // The window region depends on the style, so the resize path rebuilds it; that path also
    // redraws once before the redraw below.
    UserControl_Resize();
    Redraw(StateUp, true);
    PropertyChanged("BTYPE");
}

void Buton::SetCaption(std::string newValue) {
    caption_ = std::move(newValue);
    SetAccessKeys();
    Redraw(StateUp, true);
    PropertyChanged("TX");
}

void Buton::SetEnabled(bool newValue) {
    enabled_ = newValue;
    Redraw(StateUp, true);
    UserControl::SetEnabled(newValue);
    PropertyChanged("ENAB");
}

void Buton::SetFont(const StdFont& newFont) {
    font_ = newFont;
    UserControl::SetFont(SpecOf(font_));
    Redraw(StateUp, true);
    PropertyChanged("FONT");
}

void Buton::SetColorScheme(std::int32_t newValue) {
    colorScheme_ = newValue;
    MakeColors();
    Redraw(StateUp, true);
    PropertyChanged("COLTYPE");
}

void Buton::SetShowFocusRect(bool newValue) {
    showFocusRect_ = newValue;
    Redraw(lastState_, true);
    PropertyChanged("FOCUSR");
}

// ---------------------------------------------------------------------------------------------
// Notifications

void Buton::UserControl_Resize() {
    // The size must be stored before the rectangles and region are built from it.
    h_ = vb::CLng(ScaleHeight());
    w_ = vb::CLng(ScaleWidth());
    textRect_.right = w_;
    textRect_.bottom = h_;
    pressedTextRect_.right = w_;
    pressedTextRect_.bottom = h_;
    // The focus rectangle is inset 4 pixels on each side.
    focusRect_ = {4, 4, w_ - 4, h_ - 4};
    MakeRegion();
    Redraw(StateUp, true);
}

void Buton::Press(int button, int shift, float x, float y) {
    // Records which button was pressed; after a right press, ClickHandling ignores the next Click.
    lastButton_ = vb::CByte(button);
    if (button != kRightButton) Redraw(StateDown, false);
    if (onMouseDown) onMouseDown(button, shift, x, y);
}

void Buton::Release(int button, int shift, float x, float y) {
    if (button != kRightButton) Redraw(StateUp, false);
    if (onMouseUp) onMouseUp(button, shift, x, y);
}

void Buton::ClickHandling() {
    // Clicks count only after a left press (or Space, or an access key) and only while the button
    // is enabled.
    if (lastButton_ != kLeftButton || !enabled_) return;
    Redraw(StateUp, true);
    // The up look reaches the screen before a long-running Click handler starts.
    Refresh();
    if (onClick) onClick();
}

void Buton::UserControl_MouseDown(int button, int shift, float x, float y) {
    Press(button, shift, x, y);
}

void Buton::UserControl_MouseMove(int button, int shift, float x, float y) {
    // Only with no button or the left one alone does the look follow the pointer.
    if (button < kRightButton) {
        // Both edges are inclusive: x equal to w_ still counts as inside.
        const bool inside = x >= 0 && double{x} <= w_ && y >= 0 && double{y} <= h_;
        if (!inside) {
            Redraw(StateUp, false);
        } else if (button == kLeftButton) {
            Redraw(StateDown, false);
        }
    }
    if (onMouseMove) onMouseMove(button, shift, x, y);
}

void Buton::UserControl_MouseUp(int button, int shift, float x, float y) {
    Release(button, shift, x, y);
}

void Buton::UserControl_Click() {
    ClickHandling();
}

void Buton::UserControl_DblClick() {
    // The second press of a double click comes here instead of as a press.
    if (lastButton_ == kLeftButton) Press(1, 1, 1, 1);
}

void Buton::UserControl_KeyDown(int& keyCode, int shift) {
    if (onKeyDown) onKeyDown(keyCode, shift);
    // Records the key after the handler ran, so a handler that changes keyCode decides whether
    // Space presses the button.
    lastKey_ = vb::CByte(keyCode);
    switch (keyCode) {
        case kKeySpace:
            Press(1, 1, 1, 1);
            break;
        case kKeyRight:
        case kKeyDown:
            // Arrow keys move the focus to the next or previous control, as Tab and Shift+Tab do.
            SendKeys("{Tab}");
            break;
        case kKeyLeft:
        case kKeyUp:
            SendKeys("+{Tab}");
            break;
        default:
            break;
    }
}

void Buton::UserControl_KeyPress(int& keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
}

void Buton::UserControl_KeyUp(int& keyCode, int shift) {
    if (onKeyUp) onKeyUp(keyCode, shift);
    // A Space release counts only after a Space press; LastKey is never cleared.
    if (lastKey_ != kKeySpace || keyCode != kKeySpace) return;
    Release(1, 1, 1, 1);
    // Set after the release so that a Space click fires even when the last mouse press was the
    // right button.
    lastButton_ = kLeftButton;
    ClickHandling();
}

void Buton::UserControl_AccessKeyPress(int /*keyAscii*/) {
    ClickHandling();
}

void Buton::UserControl_GotFocus() {
    hasFocus_ = true;
    Redraw(lastState_, true);
}

void Buton::UserControl_LostFocus() {
    hasFocus_ = false;
    Redraw(lastState_, true);
}

void Buton::UserControl_AmbientChanged(std::string_view /*propertyName*/) {
    Redraw(lastState_, true);
}

// ---------------------------------------------------------------------------------------------
// Redraw, palette, region, access key

void Buton::Redraw(std::uint8_t state, bool force) {
    // Unforced redraws are skipped when neither the look nor the caption has changed, which keeps
    // mouse moves cheap.
    if (!force && caption_ == lastCaption_ && state == lastState_) return;
    // Before the first resize, returns without recording the state or caption, so the first real
    // draw is never skipped.
    if (h_ == 0) return;
    lastState_ = state;
    lastCaption_ = caption_;
    // The focus shows only where ShowFocusRect allows it.
    const bool focusShown = hasFocus_ && showFocusRect_;
    Cls();
    DrawRect(0, 0, w_, h_, palette_.face, false);
    // The disabled look ignores the state and skips setting the text colour.
    if (!enabled_) {
        DrawLook(Look::Disabled, focusShown);
        return;
    }
    SetTextColour(palette_.text);
    // Any state other than up or down leaves only the plain face.
    if (state == StateUp) DrawLook(Look::Up, focusShown);
    if (state == StateDown) DrawLook(Look::Down, focusShown);
}

void Buton::MakeColors() {
    palette_ = PaletteFor(colorScheme_, backColor_, foreColor_);
}

void Buton::MakeRegion() {
    // Starts from the full rectangle and removes single pixels: 4 for DoubleBevel, 12 for the
    // rounded styles (3 per corner), 2 for FlatBold (bottom-left and top-right). The other styles
    // stay rectangular.
    gdi::Region region(gdi::Rect{0, 0, w_, h_});
    auto cut = [&region](std::int32_t x, std::int32_t y) {
        region.Subtract(gdi::Rect::FromSize(x, y, 1, 1));
    };
    const std::int32_t r = w_ - 1;
    const std::int32_t b = h_ - 1;
    switch (buttonType_) {
        case DoubleBevel:
            cut(0, 0);
            cut(0, b);
            cut(r, 0);
            cut(r, b);
            break;
        case GradientRounded:
        case SoftRounded:
            // Each corner pixel and its two neighbours along the edges.
            for (const auto [x, y, dx, dy] : {std::array{0, 0, 1, 1}, std::array{0, b, 1, -1},
                                              std::array{r, 0, -1, 1}, std::array{r, b, -1, -1}}) {
                cut(x, y);
                cut(x + dx, y);
                cut(x, y + dy);
            }
            break;
        case FlatBold:
            cut(0, b);
            cut(r, 0);
            break;
        default:
            break;
    }
    // The region is handed over by move, so this object's copy is not used again.
    SetWindowRegion(std::move(region));
}

void Buton::SetAccessKeys() {
    UserControl::SetAccessKeys(CaptionAccessKey(caption_));
}

// ---------------------------------------------------------------------------------------------
// Primitives

void Buton::DrawRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     gdi::ColorRef color, bool outline) {
    const gdi::Rect r = gdi::Rect::FromSize(x, y, width, height);
    if (outline) {
        // With outline, only the border of r is drawn; otherwise the whole of r is filled.
        gdi::FrameRect(Hdc().surface, r, color);
    } else {
        gdi::FillRect(Hdc().surface, r, color);
    }
}

void Buton::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     gdi::ColorRef color) {
    // The surface's pen is its foreground colour.
    UserControl::SetForeColor(color);
    gdi::MoveToEx(Hdc(), x1, y1);
    gdi::LineTo(Hdc(), x2, y2);
}

void Buton::DrawPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) {
    gdi::SetPixelV(Hdc().surface, x, y, color);
}

void Buton::DrawFocus() {
    SetTextColour(palette_.text);
    gdi::DrawFocusRect(Hdc(), focusRect_);
}

void Buton::SetTextColour(gdi::ColorRef color) {
    Hdc().textColor = color;
}

void Buton::DrawCaption(const gdi::Rect& rect) {
    gdi::DrawText(Hdc(), caption_, rect, kCaptionFormat);
}

}  // namespace zv
