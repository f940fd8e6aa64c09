#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "button/property_bag.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/sys_colors.h"

namespace zv {

/// The seven styles of the button (`ButtonType`); any other value draws the plain face only.
enum ButonStyle : std::int32_t {
    DoubleBevel = 1,
    ClassicBevel = 2,
    GradientRounded = 3,
    SoftRounded = 4,
    FlatBold = 5,
    FlatFramed = 6,
    FlatSimple = 7,
};

/// The colour schemes (`ColorScheme`); any other value behaves as SystemColors.
enum ButonScheme : std::int32_t {
    SystemColors = 1,
    CustomColors = 2,
    FixedGrey = 3,
};

/// The six colours a button draws with.
struct ButonPalette {
    gdi::ColorRef face;
    gdi::ColorRef light;
    gdi::ColorRef highlight;
    gdi::ColorRef shadow;
    gdi::ColorRef darkShadow;
    gdi::ColorRef text;
    friend bool operator==(const ButonPalette&, const ButonPalette&) = default;
};

/// The eight persisted properties of a button, with the defaults of a missing entry.
struct ButonProperties {
    std::int32_t buttonType = ClassicBevel;
    std::string caption;
    bool enabled = true;
    StdFont font;
    std::int32_t colorScheme = SystemColors;
    bool showFocusRect = true;
    gdi::ColorRef backColor = gdi::GetSysColor(gdi::kColorBtnFace);
    gdi::ColorRef foreColor = gdi::GetSysColor(gdi::kColorBtnText);
};

/// @brief Writes the eight properties under "btype", "tx", "enab", "font", "coltype",
/// "focusr", "bcol", "fcol", in this order, each even when it equals its default.
void WriteButonProperties(PropertyBag& bag, const ButonProperties& properties);
/// @brief Reads the eight properties in the same order (keys in any case); a missing entry
/// takes its default, the font's being defaultFont.
ButonProperties ReadButonProperties(const PropertyBag& bag, const StdFont& defaultFont);

/// @brief Shifts each channel of a colour &H00BBGGRR by amount and clamps it to 0..255; with
/// proportional the blue channel alone moves by blue * amount / 192 (truncated) instead.
///
/// The colour is split with signed 32-bit arithmetic, so a colour with the top bit set (a
/// system-colour code) comes out of its negative green and blue parts clamped.
gdi::ColorRef ShiftColor(gdi::ColorRef color, std::int32_t amount, bool proportional);

/// @brief The access key a caption marks with "&": one character in lower case (UTF-8, as the
/// caption), or empty. Looks at no more than two "&" groups; "&&" stands for a shown "&".
std::string CaptionAccessKey(std::string_view caption);

/// @brief The `FocusBox` frame, as left, top, right, bottom: 3 pixels either side of a caption
/// measured textWidth x textHeight and 1 pixel above and below it, centred in w x h.
gdi::Rect FocusBoxFrame(std::int32_t w, std::int32_t h, double textWidth, double textHeight);

struct LookOp;

/// @brief The game's own drawn push button: seven styles in an up, a down and a disabled
/// look, three colour schemes, a window shaped by its style, focus and access-key handling,
/// and its Click.
///
/// A button starts empty (as the toolkit creates one); it gets its properties either from
/// UserControl_InitProperties (a new button) or UserControl_ReadProperties (a stored design,
/// see LoadButon in button/design.h), and draws itself once it has a size. Every visible change
/// goes through Redraw into the control's persistent surface.
///
/// The events pass their arguments by reference; where the button acts on an argument after
/// raising an event (KeyDown, KeyUp), it uses the value the handler left.
class Buton : public forms::UserControl {
public:
    static constexpr std::uint8_t StateUp = 0;
    static constexpr std::uint8_t StateDown = 2;

    /// Creation: LastButton 1, the pressed caption's rectangle at (2, 2), the system palette.
    explicit Buton(forms::Form& parent);

    // Events.
    std::function<void()> onClick;
    std::function<void(int& button, int& shift, float& x, float& y)> onMouseDown;
    std::function<void(int& button, int& shift, float& x, float& y)> onMouseMove;
    std::function<void(int& button, int& shift, float& x, float& y)> onMouseUp;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int& shift)> onKeyDown;
    std::function<void(int& keyCode, int& shift)> onKeyUp;
    /// The toolkit's PropertyChanged: a setter ends by passing its property's key ("TX", ...).
    std::function<void(std::string_view key)> onPropertyChanged;

    // Properties. Each setter stores the value, rebuilds what depends on it, redraws, and ends
    // with PropertyChanged. These hide UserControl's colours and font of the same names: those
    // are the drawing surface's.
    gdi::ColorRef BackColor() const { return backColor_; }
    void SetBackColor(gdi::ColorRef theCol);
    gdi::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::ColorRef theCol);
    std::int32_t ButtonType() const { return buttonType_; }
    void SetButtonType(std::int32_t newValue);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string newValue);
    bool Enabled() const { return enabled_; }
    /// Draws the up look first, then enables or disables the control's window.
    void SetEnabled(bool newValue) override;
    const StdFont& Font() const { return font_; }
    void SetFont(const StdFont& newFont);
    std::int32_t ColorScheme() const { return colorScheme_; }
    void SetColorScheme(std::int32_t newValue);
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool newValue);

    // The toolkit's persistence notifications.
    /// A new button: enabled, focus shown, the toolkit's font, ClassicBevel, system colours.
    void UserControl_InitProperties();
    /// A stored design: reads the eight properties, then applies them and draws (nothing while
    /// the height is 0); the size comes afterwards and builds the region.
    void UserControl_ReadProperties(const PropertyBag& propBag);
    /// Writes all eight properties, even at their defaults.
    void UserControl_WriteProperties(PropertyBag& propBag) const;

    // State, for containers and tests.
    const ButonPalette& Palette() const { return palette_; }
    std::uint8_t LastState() const { return lastState_; }
    const std::string& LastCaption() const { return lastCaption_; }
    std::uint8_t LastButton() const { return lastButton_; }
    std::uint8_t LastKey() const { return lastKey_; }

protected:
    void UserControl_Resize() override;
    void UserControl_MouseDown(int button, int shift, float x, float y) override;
    void UserControl_MouseMove(int button, int shift, float x, float y) override;
    void UserControl_MouseUp(int button, int shift, float x, float y) override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(int& keyCode, int shift) override;
    void UserControl_KeyPress(int& keyAscii) override;
    void UserControl_KeyUp(int& keyCode, int shift) override;
    void UserControl_AccessKeyPress(int keyAscii) override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_AmbientChanged(std::string_view propertyName) override;

private:
    enum class Look { Up, Down, Disabled };

    // Input handling shared by the mouse, Space and the double click.
    void Press(int button, int shift, float x, float y);
    void Release(int button, int shift, float x, float y);
    void ClickHandling();
    void PropertyChanged(std::string_view key) const;

    void Redraw(std::uint8_t state, bool force);
    void MakeColors();
    void MakeRegion();
    void SetAccessKeys();

    // Drawing primitives on the control's surface.
    void DrawRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  gdi::ColorRef color, bool outline);
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  gdi::ColorRef color);
    void DrawPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color);
    void DrawFocus();
    void SetTextColour(gdi::ColorRef color);
    void DrawCaption(const gdi::Rect& rect);

    // buton_looks.cpp: the looks of the seven styles as sequences of drawing steps.
    void DrawLook(Look look, bool focusShown);
    void Apply(const LookOp& op, bool focusShown);
    void DrawGradient(bool up);
    void DrawFocusBox();

    // Persisted properties.
    std::int32_t buttonType_ = 0;
    std::int32_t colorScheme_ = 0;
    gdi::ColorRef backColor_;
    gdi::ColorRef foreColor_;
    std::string caption_;
    StdFont font_;
    bool enabled_ = false;
    bool showFocusRect_ = false;

    // Size and the places of caption and focus rectangle, kept by the resize handling.
    std::int32_t h_ = 0;
    std::int32_t w_ = 0;
    gdi::Rect textRect_;
    gdi::Rect pressedTextRect_;
    gdi::Rect focusRect_;

    std::uint8_t lastButton_ = 0;
    std::uint8_t lastKey_ = 0;
    bool hasFocus_ = false;
    ButonPalette palette_;
    std::uint8_t lastState_ = 0;
    std::string lastCaption_;
};

}  // namespace zv
