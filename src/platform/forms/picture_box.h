#pragma once

#include <functional>

#include "platform/forms/clickable_control.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// The frame of a picture box or text box.
enum class BorderStyle {
    None,
    FixedSingle,  ///< a sunken 3-D border, 2 pixels on each side
};

/// Width in pixels of the border of style on each side.
constexpr int BorderPixels(BorderStyle style) {
    return style == BorderStyle::None ? 0 : 2;
}

/// @brief Draws the sunken 3-D border of a box on the outermost two pixel rings of r.
///
/// Outer ring top/left button shadow, bottom/right button highlight; inner ring top/left 3-D
/// dark shadow, bottom/right 3-D light. The bottom and right lines run the full length of their
/// ring, so the top-right and bottom-left corner pixels take the bottom/right colour.
void DrawSunkenBorder(gdi::Surface target, gdi::Rect r);

/// @brief A picture box: a border around an inner area that shows a persistent image.
///
/// The image is kept in memory whatever AutoRedraw says, so drawing into a hidden box works and
/// stays. It is at least as large as the inner area and as the picture, never shrinks, and the
/// inner area shows its top-left part.
class PictureBox : public ClickableControl {
public:
    explicit PictureBox(Form& parent);

    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);

    /// The unit of ScaleWidth, ScaleHeight, Line and the mouse events.
    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    /// The inner size (the outer size less the border) in the box's scale unit.
    double ScaleWidth() const;
    double ScaleHeight() const;
    /// The inner area in pixels of the form.
    gdi::Rect InnerPixelBounds() const;

    gdi::ColorRef BackColor() const { return backColor_; }
    /// Sets the back colour and clears the image to it (with the picture on top, as Cls).
    void SetBackColor(gdi::ColorRef color);
    /// The pen colour of Line and of drawing through Hdc.
    gdi::ColorRef ForeColor() const { return foreColor_; }
    void SetForeColor(gdi::ColorRef color);
    /// The pen width in pixels of Line and of drawing through Hdc.
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int width);
    /// Stored only: the box always keeps its image.
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool autoRedraw) { autoRedraw_ = autoRedraw; }

    /// @brief Sets the picture: the image becomes the back colour with the picture at (0, 0).
    void SetPicture(gdi::OwnedSurface picture);
    const gdi::OwnedSurface& Picture() const { return picture_; }
    /// The picture's size in pixels ({0, 0} without one).
    gdi::Size PictureSize() const { return {picture_.Width(), picture_.Height()}; }

    /// @brief A device context over the whole image (pen = ForeColor, DrawWidth); marks the
    /// screen changed.
    gdi::DeviceContext& Hdc();
    /// The persistent image, for reading.
    const gdi::OwnedSurface& Image() const { return image_; }
    /// @brief Restores the image to the back colour with the picture at (0, 0).
    void Cls();
    /// @brief Draws a line from (x1, y1) to (x2, y2), in the box's scale unit, with the pen;
    /// the end point is not drawn.
    void Line(double x1, double y1, double x2, double y2);
    /// Composes and presents the screen now.
    void Refresh();

    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& keyCode, int shift)> onKeyUp;

    void Paint(gdi::Surface target, gdi::Point origin) override;
    bool Opaque() const override { return true; }
    bool CanFocus() const override { return true; }
    void HandleKeyDown(int& keyCode, int shift) override;
    void HandleKeyPress(int& keyAscii) override;
    void HandleKeyUp(int& keyCode, int shift) override;

protected:
    void OnResize() override;
    MouseArgs EventArgs(const MouseArgs& args) const override;

private:
    void GrowImage();
    int UnitsToPixel(double units) const;

    BorderStyle borderStyle_ = BorderStyle::FixedSingle;
    ScaleMode scaleMode_ = ScaleMode::Twip;
    gdi::ColorRef backColor_;
    gdi::ColorRef foreColor_{0x000000};
    int drawWidth_ = 1;
    bool autoRedraw_ = false;
    gdi::OwnedSurface picture_;
    gdi::OwnedSurface image_;
    gdi::DeviceContext dc_;
};

}  // namespace zv::forms
