#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// @brief The host of a control that draws itself: a persistent drawing surface of the
/// control's pixel size, a drawing font, a window region, an access key, and the toolkit's
/// notifications as protected virtual handlers.
///
/// The control works in pixels: its surface has no border, and mouse coordinates reach the
/// handlers in control pixels. Resizing keeps what fits on the surface, fills the rest with the
/// back colour, then calls UserControl_Resize. What is shown (and what is hit) is clipped to
/// the window region when one is set.
class UserControl : public Control {
public:
    explicit UserControl(Form& parent);

    /// @brief A device context over the drawing surface (pen = ForeColor, font = Font); marks
    /// the screen changed.
    gdi::DeviceContext& Hdc();
    /// The drawing surface, for reading.
    const gdi::OwnedSurface& Image() const { return image_; }
    /// @brief Fills the drawing surface with the back colour.
    void Cls();
    /// The surface's size in pixels.
    double ScaleWidth() const { return image_.Width(); }
    double ScaleHeight() const { return image_.Height(); }

    gdi::ColorRef BackColor() const { return backColor_; }
    /// The colour Cls and resizing fill with; what is drawn stays until then.
    void SetBackColor(gdi::ColorRef color) { backColor_ = color; }
    /// The pen colour of lines drawn through Hdc.
    gdi::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::ColorRef color);

    /// The drawing font; Hdc().font follows it.
    const gdi::FontSpec& Font() const { return fontSpec_; }
    void SetFont(const gdi::FontSpec& font);
    void SetFontBold(bool bold);
    /// Width and height in pixels of text in the drawing font (no prefix processing).
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

    /// @brief Sets the window's shape, in control pixels: it clips what is shown and what is
    /// hit. Without one the window is the whole rectangle.
    void SetWindowRegion(gdi::Region region);
    void ClearWindowRegion();
    const std::optional<gdi::Region>& WindowRegion() const { return region_; }

    /// The access keys: empty or one character (UTF-8), kept in lower case.
    const std::string& AccessKeys() const { return accessKeys_; }
    /// Takes the first character of keys (UTF-8) in lower case; empty keys: no access key.
    void SetAccessKeys(std::string_view keys);

    bool CanGetFocus() const { return canGetFocus_; }
    void SetCanGetFocus(bool canGetFocus);

    /// Whether the container shows this control as its default button: no form has one.
    bool AmbientDisplayAsDefault() const { return false; }
    /// Tells the control that an ambient property of its container changed.
    void AmbientChanged(std::string_view name) { UserControl_AmbientChanged(name); }
    /// Composes and presents the screen now.
    void Refresh();
    /// Sends keystrokes ("{Tab}", "+{Tab}") to the active form.
    void SendKeys(std::string_view keys);

    // Control
    void Paint(gdi::Surface target, gdi::Point origin) override;
    bool HitTest(int x, int y) const override;
    bool CanFocus() const override { return canGetFocus_; }
    char32_t AccessKey() const override { return accessKey_; }
    void HandleMouseDown(const MouseArgs& args) override;
    void HandleMouseMove(const MouseArgs& args) override;
    void HandleMouseUp(const MouseArgs& args) override;
    void HandleClick() override;
    void HandleDblClick() override;
    void HandleKeyDown(int& keyCode, int shift) override;
    void HandleKeyPress(int& keyAscii) override;
    void HandleKeyUp(int& keyCode, int shift) override;
    void HandleGotFocus() override;
    void HandleLostFocus() override;
    void HandleAccessKey() override;

protected:
    // The toolkit's notifications, under their usual names. Mouse x and y are control pixels.
    virtual void UserControl_Resize() {}
    virtual void UserControl_MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void UserControl_MouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void UserControl_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void UserControl_KeyPress(int& /*keyAscii*/) {}
    virtual void UserControl_KeyUp(int& /*keyCode*/, int /*shift*/) {}
    virtual void UserControl_AccessKeyPress(int /*keyAscii*/) {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_AmbientChanged(std::string_view /*propertyName*/) {}

    void OnResize() override;

private:
    gdi::OwnedSurface image_;
    gdi::DeviceContext dc_;
    gdi::ColorRef backColor_;
    gdi::ColorRef foreColor_;
    gdi::FontSpec fontSpec_;
    std::shared_ptr<const gdi::Font> font_;
    std::optional<gdi::Region> region_;
    std::string accessKeys_;
    char32_t accessKey_ = 0;  // the character accessKeys_ holds, or 0
    bool canGetFocus_ = true;
};

}  // namespace zv::forms
