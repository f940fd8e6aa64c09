#pragma once

#include <vector>

#include "platform/gdi/surface.h"

namespace zv::gdi {

/// @brief A set of pixels: a rectangle less any number of rectangles, as a window region built
/// with CreateRectRgn and CombineRgn(RGN_DIFF) is.
///
/// Kept as bands of rows that share the same spans, each span a half-open [left, right) run of
/// pixels, bands and spans sorted, so a row's spans are found by one search and walked in order.
class Region {
public:
    /// @brief A run of contained pixels [left, right) of one row.
    struct Span {
        int left = 0;
        int right = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    /// @brief The empty region.
    Region() = default;
    /// @brief All pixels of base (none when base is empty).
    explicit Region(Rect base);

    /// @brief Removes the pixels of r.
    void Subtract(Rect r);

    bool Contains(int x, int y) const;
    /// @brief The smallest rectangle holding every contained pixel; empty for an empty region.
    Rect Bounds() const;
    /// @brief True when no pixel is contained.
    bool Empty() const { return bands_.empty(); }

    /// @brief Calls fn(left, right) for each contained span [left, right) of row y, left to right.
    template <typename F>
    void ForEachSpan(int y, F&& fn) const {
        const Band* band = FindBand(y);
        if (band == nullptr) return;
        for (const Span& s : band->spans) fn(s.left, s.right);
    }

    /// @brief Copies the contained pixels of src to dst, the region's (0, 0) landing on dst's
    /// (x, y): how a control's picture is shown through its window region.
    ///
    /// Region coordinates are src coordinates. Clips to both surfaces; pixels outside the
    /// region keep dst's pixels.
    void CopyThrough(Surface dst, int x, int y, Surface src) const;

private:
    // Rows top..bottom-1 all have the same spans.
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<Span> spans;
    };

    const Band* FindBand(int y) const;
    void SplitAt(int y);
    void Normalize();

    std::vector<Band> bands_;
};

}  // namespace zv::gdi
