#pragma once

#include <cstdint>

#include "platform/gdi/surface.h"

namespace zv::gdi {

/// @brief The raster operations the game combines pictures with, by their Windows codes.
///
/// Each works bitwise on the colour bits: SrcCopy dst = src, SrcAnd dst &= src,
/// SrcInvert dst ^= src, SrcPaint dst |= src.
enum class Rop : std::uint32_t {
    SrcCopy = 0x00CC0020,
    SrcAnd = 0x008800C6,
    SrcInvert = 0x00660046,
    SrcPaint = 0x00EE0086,
};

/// @brief Combines the width x height block of src at (srcX, srcY) into dst at (x, y).
///
/// Only pixels whose destination lies inside dst and whose source lies inside src are
/// written. A width or height of 0 or less draws nothing. dst and src may be views of the same
/// pixels, overlapping or not: the result is that of a copy through a temporary.
void BitBlt(Surface dst, int x, int y, int width, int height, Surface src, int srcX, int srcY,
            Rop rop);

/// @brief Stretches or shrinks the srcWidth x srcHeight block of src at (srcX, srcY) onto the
/// width x height block of dst at (x, y), by nearest-neighbour sampling.
///
/// Destination column i (counted from x) takes source column srcX + floor(i * srcWidth / width),
/// and rows likewise. Clipping, overlap and sizes of 0 or less behave as in BitBlt; equal sizes
/// give exactly BitBlt.
void StretchBlt(Surface dst, int x, int y, int width, int height, Surface src, int srcX, int srcY,
                int srcWidth, int srcHeight, Rop rop);

}  // namespace zv::gdi
