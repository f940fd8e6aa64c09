/*
 * Implements a single-line text box that keeps its text as UTF-32, so every position counts
 * characters rather than bytes. The selection is the range between anchor_ (fixed end) and caret_
 * (moving end); keyboard, mouse and property setters all move these two through MoveCaret or
 * ReplaceSelection. Any edit goes through ReplaceSelection, which raises TextChanged. Paint
 * derives per-character pixel offsets, updates scroll_ so the caret stays visible, then draws the
 * background, the selection band, the glyphs and the caret. PositionAt maps mouse x back to a
 * position using the scroll_ left by the last paint.
 */
#include "platform/forms/text_box.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/backend/key_codes.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text.h"

namespace zv::forms {

namespace {

using backend::kKeyA;
using backend::kKeyDelete;
using backend::kKeyEnd;
using backend::kKeyHome;
using backend::kKeyLeft;
using backend::kKeyRight;
// Character codes HandleKeyPress receives: 8 deletes backwards, and 127 is never typed as text.
constexpr int kCharBackspace = 8;
constexpr int kCharDelete = 127;

// The selection's colours: white text on the system's blue highlight.
constexpr gdi::ColorRef kHighlightBack = gdi::ToColorRef(gdi::Rgb(0x00, 0x78, 0xD7));
constexpr gdi::Pixel kHighlightText = gdi::kWhite;

// NextCodePoint advances pos past one UTF-8 sequence, so the loop ends once pos reaches the end of
// the text.
std::u32string FromUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(gdi::NextCodePoint(text, pos));
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    // The code-point count is only a lower bound on the byte count, since a non-ASCII character
    // takes more than one byte.
    out.reserve(text.size());
    for (char32_t c : text) gdi::AppendUtf8(out, c);
    return out;
}

}  // namespace

// fontSpec_ is declared before font_, so it is already default-constructed when font_ is looked up
// from it here.
TextBox::TextBox(Form& parent)
    : Control(parent),
      font_(gdi::Font::Get(fontSpec_)),
      foreColor_(gdi::GetSysColor(gdi::kColorWindowText)),
      backColor_(gdi::GetSysColor(gdi::kColorWindow)) {}

std::string TextBox::Text() const {
    return ToUtf8(text_);
}

void TextBox::SetText(std::string_view text) {
    std::u32string next = FromUtf8(text);
    // Invalidate comes before the equality test so the reset caret repaints even when the text is
    // unchanged; onChange fires only for a real difference.
    anchor_ = caret_ = 0;
    Invalidate();
    if (next == text_) return;
    text_ = std::move(next);
    TextChanged();
}

int TextBox::SelStart() const {
    return std::min(anchor_, caret_);
}
int TextBox::SelEnd() const {
    return std::max(anchor_, caret_);
}
int TextBox::SelLength() const {
    return SelEnd() - SelStart();
}

void TextBox::SetSelStart(int start) {
    // Anchor and caret coincide, so nothing is selected; for example, with 4 characters, start 9
    // becomes 4.
    anchor_ = caret_ = std::clamp(start, 0, Length());
    Invalidate();
}

void TextBox::SetSelLength(int length) {
    anchor_ = SelStart();
    // Negative lengths count as 0, and the end is capped at the text's end: with length 10,
    // SelStart 7 and length 5, the caret lands on 10.
    caret_ = std::clamp(anchor_ + std::max(0, length), anchor_, Length());
    Invalidate();
}

std::string TextBox::SelText() const {
    return ToUtf8(std::u32string_view(text_).substr(static_cast<std::size_t>(SelStart()),
                                                    static_cast<std::size_t>(SelLength())));
}

void TextBox::SetFont(const gdi::FontSpec& font) {
    fontSpec_ = font;
    FontChanged();
}

void TextBox::FontChanged() {
    font_ = gdi::Font::Get(fontSpec_);
    Invalidate();
}

void TextBox::SetForeColor(gdi::ColorRef color) {
    foreColor_ = color;
    Invalidate();
}

void TextBox::SetBackColor(gdi::ColorRef color) {
    backColor_ = color;
    Invalidate();
}

void TextBox::SetBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    Invalidate();
}

void TextBox::SetMaxLength(int maxLength) {
    // A negative limit becomes 0, which means no limit.
    maxLength_ = std::max(0, maxLength);
}

// ---- editing ----

void TextBox::MoveCaret(int position, bool extend) {
    // Clamping lets callers pass caret_ - 1 at the start or caret_ + 1 at the end without going
    // out of range; without extend the selection collapses to the caret.
    caret_ = std::clamp(position, 0, Length());
    if (!extend) anchor_ = caret_;
    Invalidate();
}

void TextBox::ReplaceSelection(std::u32string_view with) {
    const int start = SelStart();
    const int length = SelLength();
    text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), with);
    // The caret lands just after the inserted text. TextChanged is skipped when nothing was
    // removed and nothing inserted.
    anchor_ = caret_ = start + static_cast<int>(with.size());
    if (length > 0 || !with.empty()) TextChanged();
}

void TextBox::TypeChar(char32_t ch) {
    // Counts the length after replacement: with 5 characters, 2 selected and a limit of 4, 5 - 2 +
    // 1 = 4 is allowed.
    if (maxLength_ > 0 && Length() - SelLength() + 1 > maxLength_) return;
    ReplaceSelection(std::u32string_view(&ch, 1));
}

void TextBox::Backspace() {
    if (SelLength() == 0) {
        if (caret_ == 0) return;
        // With no selection, the character before the caret is made into the selection so
        // ReplaceSelection removes it.
        anchor_ = caret_ - 1;
    }
    ReplaceSelection({});
}

void TextBox::DeleteForward() {
    if (SelLength() == 0) {
        if (caret_ == Length()) return;
        anchor_ = caret_ + 1;
    }
    ReplaceSelection({});
}

void TextBox::TextChanged() {
    Invalidate();
    if (onChange) onChange();
}

void TextBox::HandleKeyDown(int& keyCode, int shift) {
    // The switch below reads keyCode after the handler has run, so a handler that sets it to 0
    // falls into the default case and cancels the key.
    if (onKeyDown) onKeyDown(keyCode, shift);
    const bool extend = (shift & backend::kShiftMask) != 0;
    // Without Shift, Left or Right on a selection collapses it to its start or end instead of
    // moving one character.
    const bool collapse = !extend && SelLength() > 0;
    switch (keyCode) {
        case kKeyLeft:
            MoveCaret(collapse ? SelStart() : caret_ - 1, extend);
            break;
        case kKeyRight:
            MoveCaret(collapse ? SelEnd() : caret_ + 1, extend);
            break;
        case kKeyHome:
            MoveCaret(0, extend);
            break;
        case kKeyEnd:
            MoveCaret(Length(), extend);
            break;
        case kKeyDelete:
            DeleteForward();
            break;
        case kKeyA:
            if ((shift & backend::kCtrlMask) != 0) {
                // Anchor at 0 and MoveCaret with extend keep the anchor there, selecting the whole
                // text.
                anchor_ = 0;
                MoveCaret(Length(), true);
            }
            break;
        default:
            break;
    }
}

void TextBox::HandleKeyPress(int& keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
    // A handler that sets keyAscii to 0 cancels it too, since 0 is below the space and so is
    // neither typed nor treated as backspace.
    if (keyAscii == kCharBackspace) {
        Backspace();
    } else if (keyAscii >= ' ' && keyAscii != kCharDelete) {
        TypeChar(static_cast<char32_t>(keyAscii));
    }
}

void TextBox::HandleKeyUp(int& keyCode, int shift) {
    if (onKeyUp) onKeyUp(keyCode, shift);
}

// Every focus gain selects the whole text, with the caret at the end.
void TextBox::HandleGotFocus() {
    anchor_ = 0;
    caret_ = Length();
    Invalidate();
}

void TextBox::HandleLostFocus() {
    Invalidate();
}

// ---- mouse ----

std::vector<int> TextBox::CaretOffsets() const {
    std::vector<int> offsets(text_.size() + 1, 0);
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Running sum of character widths: widths 5 and 7 give offsets {0, 5, 12}.
        offsets[i + 1] = offsets[i] + font_->CharWidth(text_[i]);
    }
    return offsets;
}

int TextBox::PositionAt(double x) const {
    const std::vector<int> offsets = CaretOffsets();
    // The 1-pixel margin of TextArea is removed and scroll_ is added back, so textX is measured
    // from the text's first pixel.
    const double textX = x - 1 + scroll_;  // past the margin, in scrolled text
    for (int i = 0; i < Length(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Returns the first character whose midpoint lies right of textX: with offsets {0, 5, 12},
        // textX 6 passes 2.5 but not 8.5, giving 1.
        if (textX < (offsets[at] + offsets[at + 1]) / 2.0) return i;
    }
    return Length();
}

void TextBox::HandleMouseDown(const MouseArgs& args) {
    if (args.button != backend::kLeftButton) return;
    const int border = BorderPixels(borderStyle_);
    // Only the left button places the caret; with Shift held it extends the selection instead.
    MoveCaret(PositionAt(args.x - border), (args.shift & backend::kShiftMask) != 0);
}

void TextBox::HandleMouseMove(const MouseArgs& args) {
    if ((args.button & backend::kLeftButton) == 0) return;
    // While the left button is held, moving drags the caret end of the selection and keeps the
    // anchor.
    MoveCaret(PositionAt(args.x - BorderPixels(borderStyle_)), true);
}

// ---- painting ----

gdi::Rect TextBox::TextArea() const {
    const gdi::Rect b = PixelBounds();
    const int inset = BorderPixels(borderStyle_) + 1;
    // For example, a single border of 1 pixel gives an inset of 2 on every side.
    return {b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
}

void TextBox::ScrollToCaret(const std::vector<int>& offsets, int visibleWidth) {
    const int caretX = offsets[static_cast<std::size_t>(caret_)];
    // Keeps the caret within columns 0 to visibleWidth - 1: width 100, caretX 150 and scroll 0
    // give scroll_ 51.
    if (caretX - scroll_ > visibleWidth - 1) scroll_ = caretX - (visibleWidth - 1);
    if (caretX < scroll_) scroll_ = caretX;
    // Never keep empty room on the right while text is scrolled out on the left.
    scroll_ = std::clamp(scroll_, 0, std::max(0, offsets.back() - (visibleWidth - 1)));
}

void TextBox::Paint(gdi::Surface target, gdi::Point origin) {
    const gdi::Rect bounds = PixelBounds().Offset(origin.x, origin.y);
    // The background is filled inside the border even when the text area is empty and painting
    // stops early.
    if (borderStyle_ != BorderStyle::None) DrawSunkenBorder(target, bounds);
    const int border = BorderPixels(borderStyle_);
    gdi::FillRect(
        target,
        {bounds.left + border, bounds.top + border, bounds.right - border, bounds.bottom - border},
        backColor_);
    const gdi::Rect area = TextArea().Offset(origin.x, origin.y);
    if (area.Empty()) return;
    const std::vector<int> offsets = CaretOffsets();
    // scroll_ is recomputed only while painting, so mouse positions use the scroll of the last
    // paint.
    ScrollToCaret(offsets, area.Width());

    const bool focused = HasFocus();
    const int lineBottom = area.top + font_->Height();
    const auto xOf = [&](int position) {
        return area.left + offsets[static_cast<std::size_t>(position)] - scroll_;
    };
    if (focused && SelLength() > 0) {
        const gdi::Rect band{xOf(SelStart()), area.top, xOf(SelEnd()), lineBottom};
        gdi::FillRect(target, band.Intersect(area), kHighlightBack);
    }
    const int baseline = area.top + font_->Ascent();
    // Glyphs are clipped to the visible area: the loop stops at the first one starting at or past
    // the right edge and skips those ending at or before the left edge.
    for (int i = 0; i < Length(); ++i) {
        const int x = xOf(i);
        if (x >= area.right) break;
        if (xOf(i + 1) <= area.left) continue;
        const bool selected = focused && i >= SelStart() && i < SelEnd();
        const gdi::Pixel color = selected ? kHighlightText : gdi::ToPixel(foreColor_);
        font_->DrawChar(target, area, x, baseline, text_[static_cast<std::size_t>(i)], color);
    }
    // The caret is a 1-pixel-wide bar the height of a line, drawn only while the box has the
    // focus.
    if (focused) {
        const int x = xOf(caret_);
        gdi::FillRect(target, gdi::Rect{x, area.top, x + 1, lineBottom}.Intersect(area),
                      foreColor_);
    }
}

}  // namespace zv::forms
