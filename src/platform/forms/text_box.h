#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/picture_box.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// @brief A single-line text box with a caret, a selection and keyboard editing.
///
/// Positions (SelStart, SelLength, MaxLength) count characters, not bytes. Typed characters
/// replace the selection; Backspace and Delete delete; Left, Right, Home and End move the
/// caret, with Shift extending the selection; Ctrl+A selects all; a click places the caret.
/// Focus that arrives by Tab or by the form's activation selects the whole text, a click does
/// not. The text scrolls sideways to keep the caret in view.
class TextBox : public Control {
public:
    explicit TextBox(Form& parent);

    /// The text as UTF-8.
    std::string Text() const;
    /// Replaces the text (raises onChange when it differs) and puts the caret at the start.
    void SetText(std::string_view text);
    /// The start of the selection, or the caret when nothing is selected.
    int SelStart() const;
    /// Puts the caret at start (clamped to the text) and selects nothing.
    void SetSelStart(int start);
    int SelLength() const;
    /// Selects length characters from SelStart (clamped to the text).
    void SetSelLength(int length);
    /// The selected text as UTF-8.
    std::string SelText() const;

    const gdi::FontSpec& Font() const { return fontSpec_; }
    void SetFont(const gdi::FontSpec& font);

    gdi::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::ColorRef color);
    gdi::ColorRef BackColor() const { return backColor_; }
    void SetBackColor(gdi::ColorRef color);
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);
    /// The most characters typing may leave in the box; 0 for no limit. Setting Text is not
    /// limited.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength);

    /// A handler may set the code to 0 to cancel the key.
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    /// Raised after every change of the text.
    std::function<void()> onChange;

    void Paint(gdi::Surface target, gdi::Point origin) override;
    bool CanFocus() const override { return true; }
    bool TakesText() const override { return true; }
    void HandleMouseDown(const MouseArgs& args) override;
    void HandleMouseMove(const MouseArgs& args) override;
    void HandleKeyDown(int& keyCode, int shift) override;
    void HandleKeyPress(int& keyAscii) override;
    void HandleKeyUp(int& keyCode, int shift) override;
    void HandleGotFocus() override;
    void HandleLostFocus() override;

private:
    int Length() const { return static_cast<int>(text_.size()); }
    int SelEnd() const;
    void FontChanged();
    void MoveCaret(int position, bool extend);
    void ReplaceSelection(std::u32string_view with);
    void TypeChar(char32_t ch);
    void Backspace();
    void DeleteForward();
    void TextChanged();
    /// Pixel offsets of every caret position from the start of the text (Length() + 1 values).
    std::vector<int> CaretOffsets() const;
    /// The caret position nearest to x pixels from the inner area's left edge.
    int PositionAt(double x) const;
    /// The text area: the inner area less a 1-pixel margin on each side.
    gdi::Rect TextArea() const;
    void ScrollToCaret(const std::vector<int>& offsets, int visibleWidth);

    std::u32string text_;
    int anchor_ = 0;  // the fixed end of the selection
    int caret_ = 0;   // the moving end, where the caret stands
    int scroll_ = 0;  // pixels of text scrolled out on the left
    gdi::FontSpec fontSpec_;
    std::shared_ptr<const gdi::Font> font_;
    gdi::ColorRef foreColor_;
    gdi::ColorRef backColor_;
    BorderStyle borderStyle_ = BorderStyle::FixedSingle;
    int maxLength_ = 0;
};

}  // namespace zv::forms
