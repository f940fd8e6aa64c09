#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/sys_colors.h"

namespace zv::forms {

class Application;

/// How a form takes its place on the screen.
enum class WindowState {
    Normal,     ///< its own size, centred on the screen when first shown
    Maximized,  ///< covers the whole screen
};

/// @brief A borderless window: a back colour or a persistent image, and controls on it.
///
/// A game screen derives from Form, creates its controls as members in its constructor (the
/// design), registers them with AddControl and overrides the handlers it needs. Load runs once,
/// at the first Show (or an explicit Load); Activate at every activation, also when a form in
/// front of it hides.
class Form {
public:
    explicit Form(Application& app);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& App() const { return app_; }

    // Design properties, set by the derived form's constructor.
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::string& Caption() const { return caption_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetWindowState(WindowState state);
    /// The inner size of a Normal form, in twips.
    void SetClientSize(double widthTwips, double heightTwips);
    void SetBackColor(gdi::ColorRef color);
    gdi::ColorRef BackColor() const { return backColor_; }
    /// With AutoRedraw the form keeps a persistent image that drawing goes into (Hdc) and that
    /// is shown behind its controls; without, it shows its back colour.
    void SetAutoRedraw(bool autoRedraw);
    /// With key preview the form's key handlers see every key before the focused control.
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    bool KeyPreview() const { return keyPreview_; }

    /// Runs Form_Load if it has not run yet.
    void Load();
    bool Loaded() const { return loaded_; }
    /// Makes the form visible, brings it to the front and activates it (modeless).
    void Show();
    void Hide();
    bool Visible() const { return visible_; }

    /// Inner size in the form's scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;
    /// Outer size in twips (borderless: the same area as the inner size).
    double Width() const;
    double Height() const;
    /// Where the form stands on the logical screen, in pixels.
    gdi::Rect ScreenRect() const { return rect_; }

    /// The drawing surface of the persistent image (AutoRedraw); drawing marks the screen changed.
    gdi::DeviceContext& Hdc();
    /// Shows the form's current image at once.
    void Refresh();

    // Controls, in z-order from back to front.
    /// Registers a control in front of those registered before.
    void AddControl(Control& control);
    void RemoveControl(Control& control);
    const std::vector<Control*>& Controls() const { return controls_; }
    /// The control that has the focus when this form is active, or nullptr.
    Control* FocusedControl() const { return focused_; }
    /// The front-most visible control containing form pixel (x, y), or nullptr.
    Control* ControlAt(int x, int y) const;
    /// Gives the focus to control (which must belong to this form and can take it).
    void FocusControl(Control* control);
    /// Moves the focus to the next (or previous) control in tab order.
    void TabToNext(bool backwards);

    // Handlers, overridden by the game's screens. Key codes are virtual-key codes; shift is the
    // shift-state mask. A key handler may set keyCode (or keyAscii) to 0 to swallow the key.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_KeyPress(int& /*keyAscii*/) {}
    virtual void Form_KeyUp(int& /*keyCode*/, int /*shift*/) {}

    /// Notes that the part r of the form (form pixels) changed, if the form is on the screen.
    void InvalidateArea(const gdi::Rect& r) const;

    // Called by the Application.
    /// Paints the part of the form that lies in area (screen pixels) onto screen.
    void Paint(gdi::Surface screen, const gdi::Rect& area);
    void PlaceOnScreen();

private:
    gdi::Rect CentredRect() const;
    // The persistent image, made when the form first needs it, as large as the form.
    void GrowImage();

    Application& app_;
    std::string caption_;
    ScaleMode scaleMode_ = ScaleMode::Twip;
    WindowState windowState_ = WindowState::Normal;
    double clientWidthTwips_ = 4800;  // the toolkit's default new form
    double clientHeightTwips_ = 3600;
    gdi::ColorRef backColor_ = gdi::GetSysColor(gdi::kColorBtnFace);
    bool autoRedraw_ = false;
    bool keyPreview_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    bool placed_ = false;
    gdi::Rect rect_;
    gdi::OwnedSurface image_;
    gdi::DeviceContext dc_;
    std::vector<Control*> controls_;
    Control* focused_ = nullptr;
};

}  // namespace zv::forms
