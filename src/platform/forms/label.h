#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/clickable_control.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// Whether a label paints its back colour behind the text.
enum class BackStyle { Transparent, Opaque };

/// Horizontal placement of a label's lines.
enum class Alignment { Left, Right, Center };

/// @brief A label: text in a font and colour, optionally on its back colour, optionally sizing
/// itself to its text. It takes no focus.
class Label : public ClickableControl {
public:
    explicit Label(Form& parent);

    const std::string& Caption() const { return caption_; }
    /// Sets the text; with AutoSize the label takes the text's size.
    void SetCaption(std::string_view caption);

    const gdi::FontSpec& Font() const { return fontSpec_; }
    /// Sets the font; with AutoSize the label takes the text's size in it.
    void SetFont(const gdi::FontSpec& font);
    void SetFontSize(double points);

    gdi::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::ColorRef color);
    gdi::ColorRef BackColor() const { return backColor_; }
    void SetBackColor(gdi::ColorRef color);
    BackStyle GetBackStyle() const { return backStyle_; }
    void SetBackStyle(BackStyle style);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);

    /// @brief With AutoSize the label keeps its left and top and takes its text's size: the
    /// widest line by the number of lines times the font's height, no padding. With WordWrap
    /// as well, the width stays and only the height follows the wrapped text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    /// With mnemonics "&" underlines the next character and "&&" shows one "&".
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool useMnemonic);

    void Paint(gdi::Surface target, gdi::Point origin) override;

private:
    void FontChanged();
    void FitToText();
    unsigned TextFlags() const;

    std::string caption_;
    gdi::FontSpec fontSpec_;
    std::shared_ptr<const gdi::Font> font_;
    gdi::ColorRef foreColor_;
    gdi::ColorRef backColor_;
    BackStyle backStyle_ = BackStyle::Opaque;
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    bool useMnemonic_ = true;
};

}  // namespace zv::forms
