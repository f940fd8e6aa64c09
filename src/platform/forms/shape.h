#pragma once

#include "platform/forms/control.h"
#include "platform/gdi/surface.h"

namespace zv::forms {

/// The outline a Shape draws.
enum class ShapeKind { Rectangle, RoundedRectangle };

/// @brief An unfilled outline: a rectangle or a rounded rectangle whose border lies inside the
/// control's bounds. It takes neither the mouse nor the focus.
///
/// The rounded rectangle's corners are quarter circles of radius min(width, height) / 8, at
/// least the border width; the border is the ring between that outline and the same outline
/// moved in by the border width (its radius less the border width), and a pixel belongs to it
/// when its centre does, so the edges are smooth without blending colours.
class Shape : public Control {
public:
    explicit Shape(Form& parent);

    ShapeKind Kind() const { return kind_; }
    void SetKind(ShapeKind kind);
    /// Border width in pixels, at least 1.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    gdi::ColorRef BorderColor() const { return borderColor_; }
    void SetBorderColor(gdi::ColorRef color);

    void Paint(gdi::Surface target, gdi::Point origin) override;
    bool HitTest(int, int) const override { return false; }

private:
    void PaintRectangle(gdi::Surface target, gdi::Rect bounds) const;
    void PaintRounded(gdi::Surface target, gdi::Rect bounds) const;

    ShapeKind kind_ = ShapeKind::Rectangle;
    int borderWidth_ = 1;
    gdi::ColorRef borderColor_{0x000000};
};

}  // namespace zv::forms
