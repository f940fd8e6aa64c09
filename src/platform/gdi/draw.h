#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/surface.h"

// Rectangles, pixels, lines and the focus rectangle, as the Win32 calls of the same names draw
// them. Every call clips to the surface it draws on. Coordinates are pixels and must lie within
// +-2^28, far beyond any surface.

namespace zv::gdi {

/// @brief Fills the pixels left..right-1, top..bottom-1 of r with color.
void FillRect(Surface dst, Rect r, ColorRef color);

/// @brief Draws a one-pixel border on the outermost pixels of r (inside it) with color.
void FrameRect(Surface dst, Rect r, ColorRef color);

/// @brief Sets one pixel to color.
void SetPixelV(Surface dst, int x, int y, ColorRef color);

/// @brief Moves the current point of dc to (x, y) without drawing.
void MoveToEx(DeviceContext& dc, int x, int y);

/// @brief Draws a line with dc's pen from its current point to (x, y), then makes (x, y) the
/// current point.
///
/// A pen of width 1 (or less) draws a one-pixel line that includes its start point and
/// excludes its end point, stepping along the major axis; a zero-length line draws nothing.
/// A wider pen w draws every pixel whose centre lies within w / 2 of the segment: a band with
/// round caps around both end points.
void LineTo(DeviceContext& dc, int x, int y);

/// @brief Draws the dotted focus rectangle on the one-pixel frame of r by inversion, so that
/// drawing it again removes it.
///
/// A frame pixel (x, y) is XORed with white where x + y is even and with dc.textColor where it
/// is odd; each frame pixel is touched once.
void DrawFocusRect(DeviceContext& dc, Rect r);

}  // namespace zv::gdi
