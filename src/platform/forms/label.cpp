/*
 * Label measures and draws its caption with the same flags from TextFlags, so the measured size
 * matches the drawn layout. Setters that can change the text's extent refit the label before
 * invalidating; colour, back style and alignment only invalidate.
 */
#include "platform/forms/label.h"

#include "platform/gdi/draw.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text.h"

namespace zv::forms {

Label::Label(Form& parent)
    : ClickableControl(parent),
      font_(gdi::Font::Get(fontSpec_)),
      foreColor_(gdi::GetSysColor(gdi::kColorBtnText)),
      backColor_(gdi::GetSysColor(gdi::kColorBtnFace)) {}

void Label::SetCaption(std::string_view caption) {
    // An equal caption returns early, so repeating the same text neither refits nor repaints.
    if (caption == caption_) return;
    caption_ = caption;
    FitToText();
    Invalidate();
}

void Label::SetFont(const gdi::FontSpec& font) {
    fontSpec_ = font;
    FontChanged();
}

void Label::SetFontSize(double points) {
    fontSpec_.points = points;
    FontChanged();
}

// The font object is fetched anew for the changed spec before refitting, since the text's measured
// size depends on it.
void Label::FontChanged() {
    font_ = gdi::Font::Get(fontSpec_);
    FitToText();
    Invalidate();
}

void Label::SetForeColor(gdi::ColorRef color) {
    foreColor_ = color;
    Invalidate();
}

void Label::SetBackColor(gdi::ColorRef color) {
    backColor_ = color;
    Invalidate();
}

void Label::SetBackStyle(BackStyle style) {
    backStyle_ = style;
    Invalidate();
}

void Label::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Invalidate();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    FitToText();
    Invalidate();
}

void Label::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    FitToText();
    Invalidate();
}

void Label::SetUseMnemonic(bool useMnemonic) {
    useMnemonic_ = useMnemonic;
    FitToText();
    Invalidate();
}

unsigned Label::TextFlags() const {
    unsigned flags = gdi::kDtExpandTabs;
    if (!useMnemonic_) flags |= gdi::kDtNoPrefix;
    // An auto-sized label without word wrap is as wide as its longest line: nothing to break.
    if (!autoSize_ || wordWrap_) flags |= gdi::kDtWordBreak;
    switch (alignment_) {
        case Alignment::Left:
            break;
        case Alignment::Right:
            flags |= gdi::kDtRight;
            break;
        case Alignment::Center:
            flags |= gdi::kDtCenter;
            break;
    }
    return flags;
}

void Label::FitToText() {
    if (!autoSize_) return;
    // The current pixel width is passed as the wrap width; it only shapes the result when
    // TextFlags includes word breaking.
    const int wrapWidth = PixelBounds().Width();
    const gdi::Size text = gdi::MeasureText(*font_, caption_, TextFlags(), wrapWidth);
    // With word wrap the width stays, e.g. a 100-pixel label whose text wraps to three lines keeps
    // 100 and takes three lines' height.
    const double width = wordWrap_ ? Width() : FromPixels(text.width);
    Move(Left(), Top(), width, FromPixels(text.height));
}

void Label::Paint(gdi::Surface target, gdi::Point origin) {
    const gdi::Rect bounds = PixelBounds().Offset(origin.x, origin.y);
    // A transparent label skips the fill, so what lies below shows between the letters.
    if (backStyle_ == BackStyle::Opaque) gdi::FillRect(target, bounds, backColor_);
    // A fresh device context per paint carries this label's colour and font onto target.
    gdi::DeviceContext dc;
    dc.surface = target;
    dc.textColor = foreColor_;
    dc.font = font_.get();
    gdi::DrawText(dc, caption_, bounds, TextFlags());
}

}  // namespace zv::forms
