#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

class Form;

/// Twips in one pixel, horizontally and vertically, on every screen of this toolkit.
inline constexpr int kTwipsPerPixel = 15;

/// The unit in which a form or picture box measures its inner area and its controls.
enum class ScaleMode { Twip, Pixel };

constexpr double UnitsPerPixel(ScaleMode mode) {
    return mode == ScaleMode::Twip ? kTwipsPerPixel : 1.0;
}

/// @brief c in lower case, as access keys compare characters.
///
/// Covers the letters of ASCII, Latin-1, Latin Extended-A, Greek (U+0386-U+03AB) and basic
/// Cyrillic (U+0400-U+042F); every other character, and every character without case, comes
/// back unchanged. Self-contained, so the result does not depend on the machine's locale.
char32_t ToLowerCase(char32_t c);

/// Arguments of a mouse event; x and y are in the scale unit of the control that gets it.
struct MouseArgs {
    int button = 0;  ///< 1 left, 2 right, 4 middle; for a move, the mask of the held buttons
    int shift = 0;   ///< 1 Shift, 2 Ctrl, 4 Alt
    double x = 0;
    double y = 0;
};

/// @brief A control on a form: its place, visibility, focus, pointer and input.
///
/// Position and size are kept as set, as floating-point pixels of the form, and read and written
/// in the form's scale unit. Drawing and hit-testing place the control at the nearest whole
/// pixels (ties to the even one). A control registers itself with its form on construction
/// (in front of the controls made before it) and leaves it on destruction.
class Control {
public:
    explicit Control(Form& parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form& Parent() const { return parent_; }

    // Position and size in the parent form's scale unit.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double left);
    void SetTop(double top);
    void SetWidth(double width);
    void SetHeight(double height);
    void Move(double left, double top, double width, double height);

    /// The control's rectangle on its form, in whole pixels.
    gdi::Rect PixelBounds() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index) { tabIndex_ = index; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }
    /// Whether this kind of control can hold the keyboard focus (labels, images, shapes cannot).
    virtual bool CanFocus() const { return false; }
    /// CanFocus, visible and enabled.
    bool Focusable() const { return CanFocus() && visible_ && enabled_; }
    bool HasFocus() const;
    void SetFocus();

    /// The pointer shown over the control; nullptr for the standard arrow.
    const std::shared_ptr<const backend::CursorImage>& MouseIcon() const { return cursor_; }
    void SetMouseIcon(std::shared_ptr<const backend::CursorImage> icon) {
        cursor_ = std::move(icon);
    }

    /// Notes that the control's looks changed; the next pumping of events shows it. Nothing to
    /// show for a hidden control.
    void Invalidate() const;
    /// Notes that the part r (form pixels) of the control's looks changed.
    void Invalidate(const gdi::Rect& r) const;

    // Called by the toolkit. Mouse coordinates arrive here in form pixels relative to the
    // control's top-left corner; each control converts them to its own scale for its events.
    /// Draws the control into target, where the form's top-left pixel lies at origin: target
    /// may be only a part of the form (origin then lies outside it), and drawing clips to it.
    virtual void Paint(gdi::Surface target, gdi::Point origin) = 0;
    /// Whether Paint covers every pixel of the control's rectangle, so that nothing behind it
    /// shows there.
    virtual bool Opaque() const { return false; }
    /// Whether form pixel (x, y) belongs to the control; its rectangle unless a shape narrows it.
    virtual bool HitTest(int x, int y) const;
    virtual void HandleMouseDown(const MouseArgs&) {}
    virtual void HandleMouseMove(const MouseArgs&) {}
    virtual void HandleMouseUp(const MouseArgs&) {}
    virtual void HandleMouseWheel(int /*delta*/) {}
    virtual void HandleClick() {}
    virtual void HandleDblClick() {}
    /// A handler the control raises may change the key code; 0 swallows the key.
    virtual void HandleKeyDown(int& /*keyCode*/, int /*shift*/) {}
    /// keyAscii is the character's code point (8 Backspace, 13 Enter, 27 Esc included).
    virtual void HandleKeyPress(int& /*keyAscii*/) {}
    virtual void HandleKeyUp(int& /*keyCode*/, int /*shift*/) {}
    /// Whether the control takes Tab itself instead of letting it move the focus.
    virtual bool WantsTab() const { return false; }
    /// Whether plain letter keys are text for this control (then access keys need Alt).
    virtual bool TakesText() const { return false; }
    virtual void HandleGotFocus() {}
    virtual void HandleLostFocus() {}
    /// The control's access key, one character (a code point) in lower case, or 0 for none.
    virtual char32_t AccessKey() const { return 0; }
    virtual void HandleAccessKey() {}

protected:
    /// Form-scale units to form pixels and back.
    double ToPixels(double units) const;
    double FromPixels(double pixels) const;
    /// Called after the pixel size changed.
    virtual void OnResize() {}

private:
    Form& parent_;
    double left_ = 0;  // form pixels, as set
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    std::shared_ptr<const backend::CursorImage> cursor_;
};

}  // namespace zv::forms
