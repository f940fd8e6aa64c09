#pragma once

#include <string>

#include "platform/forms/clickable_control.h"
#include "platform/gdi/font.h"

namespace zv {

/// @brief A plain push button for the menus until the game's own drawn button takes their
/// place: a yellow face with a blue caption; a click, Space or Enter presses it.
class PlainButton final : public forms::ClickableControl {
public:
    explicit PlainButton(forms::Form& parent);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void SetFont(const gdi::FontSpec& font);

    void Paint(gdi::Surface target) override;
    bool CanFocus() const override { return true; }
    void HandleKeyUp(int& keyCode, int shift) override;
    void HandleGotFocus() override { Invalidate(); }
    void HandleLostFocus() override { Invalidate(); }

private:
    std::string caption_;
    std::shared_ptr<const gdi::Font> font_;
};

}  // namespace zv
