/*
 * Shape outlines its bounds in the border colour, as a square-cornered or a rounded rectangle, and
 * leaves the inside unpainted. The rounded kind is filled row by row: RowSpan gives the pixels of
 * a row whose centres fall inside a rounded rectangle, and the border on that row is the outer
 * span less the span of a rectangle inset by the border width.
 */
#include "platform/forms/shape.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gdi/draw.h"

namespace zv::forms {

namespace {

// A rounded rectangle (0, 0)-(width, height) with corner radius r, in pixel-edge coordinates.
struct Rounded {
    double width = 0;
    double height = 0;
    double r = 0;
};

// A run [left, right) of pixels on one row.
struct Span {
    int left = 0;
    int right = 0;
};

// The pixels of a row whose centres lie inside shape at height cy, if any.
std::optional<Span> RowSpan(const Rounded& shape, double cy) {
    // Rows above or below the shape, and shapes without area, have no span.
    if (shape.width <= 0 || shape.height <= 0 || cy < 0 || cy > shape.height) return std::nullopt;
    double dy = 0;
    // dy is how far the row lies into a corner's circle from its centre; it stays 0 along the
    // straight sides.
    if (cy < shape.r) dy = shape.r - cy;
    if (cy > shape.height - shape.r) dy = cy - (shape.height - shape.r);
    // How far the outline stands in from the side on this row.
    const double inset = shape.r - std::sqrt(std::max(0.0, shape.r * shape.r - dy * dy));
    // A pixel counts when its centre lies inside; e.g. inset 0 and width 10 give left ceil(-0.5) =
    // 0 and right floor(9.5) + 1 = 10.
    const int left = static_cast<int>(std::ceil(inset - 0.5));
    const int right = static_cast<int>(std::floor(shape.width - inset - 0.5)) + 1;
    if (right <= left) return std::nullopt;
    return Span{left, right};
}

}  // namespace

Shape::Shape(Form& parent) : Control(parent) {}

void Shape::SetKind(ShapeKind kind) {
    kind_ = kind;
    Invalidate();
}

void Shape::SetBorderWidth(int width) {
    // Widths below 1 become 1, so the outline never vanishes.
    borderWidth_ = std::max(1, width);
    Invalidate();
}

void Shape::SetBorderColor(gdi::ColorRef color) {
    borderColor_ = color;
    Invalidate();
}

void Shape::Paint(gdi::Surface target, gdi::Point origin) {
    const gdi::Rect bounds = PixelBounds().Offset(origin.x, origin.y);
    if (bounds.Empty()) return;
    if (kind_ == ShapeKind::Rectangle) {
        PaintRectangle(target, bounds);
    } else {
        PaintRounded(target, bounds);
    }
}

void Shape::PaintRectangle(gdi::Surface target, gdi::Rect b) const {
    const int w = borderWidth_;
    // Top and bottom bands span the full width and are clamped within the bounds; the side bands
    // fill only the rows between them.
    gdi::FillRect(target, {b.left, b.top, b.right, std::min(b.bottom, b.top + w)}, borderColor_);
    gdi::FillRect(target, {b.left, std::max(b.top, b.bottom - w), b.right, b.bottom}, borderColor_);
    gdi::FillRect(target, {b.left, b.top + w, std::min(b.right, b.left + w), b.bottom - w},
                  borderColor_);
    gdi::FillRect(target, {std::max(b.left, b.right - w), b.top + w, b.right, b.bottom - w},
                  borderColor_);
}

void Shape::PaintRounded(gdi::Surface target, gdi::Rect b) const {
    const double w = b.Width();
    const double h = b.Height();
    const double bw = borderWidth_;
    // The radius is an eighth of the shorter side, at least the border width, at most half the
    // shorter side; e.g. 80x40 with border 2 gives min(max(5, 2), 20) = 5.
    const double r = std::min(std::max(std::min(w, h) / 8, bw), std::min(w, h) / 2);
    const Rounded outer{w, h, r};
    // The inner outline lies bw inside with radius r - bw, keeping the border evenly thick around
    // the corners.
    const Rounded inner{w - 2 * bw, h - 2 * bw, std::max(0.0, r - bw)};
    for (int y = 0; y < b.Height(); ++y) {
        const double cy = y + 0.5;
        const std::optional<Span> out = RowSpan(outer, cy);
        if (!out) continue;
        // The inner rectangle starts bw rows lower, so its row centre is shifted by bw.
        const std::optional<Span> in = RowSpan(inner, cy - bw);
        const int row = b.top + y;
        // Rows with no inner span, the top and bottom bands, are filled solid across the outer
        // span.
        if (!in) {
            gdi::FillRect(target, {b.left + out->left, row, b.left + out->right, row + 1},
                          borderColor_);
            continue;
        }
        // Inner span columns count from the inner rectangle, so they shift by the border width
        // into the shape's columns.
        const int holeLeft = borderWidth_ + in->left;
        const int holeRight = borderWidth_ + in->right;
        gdi::FillRect(target, {b.left + out->left, row, b.left + holeLeft, row + 1}, borderColor_);
        gdi::FillRect(target, {b.left + holeRight, row, b.left + out->right, row + 1},
                      borderColor_);
    }
}

}  // namespace zv::forms
