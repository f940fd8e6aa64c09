#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/surface.h"

namespace zv::forms {

/// @brief The parts of the screen that changed since it was last composed: a few rectangles,
/// each inside the screen.
///
/// Two rectangles whose bounding box is hardly larger than the area they cover together (one
/// inside the other, or side by side along a whole edge) become that box; others stay apart,
/// so that the play field and a label above it are not composed as one box with all between.
/// Past kMaxRects the whole set becomes one box: a little more is composed again than
/// changed, never less.
class DirtyRects {
public:
    static constexpr std::size_t kMaxRects = 8;

    explicit DirtyRects(gdi::Rect screen) : screen_(screen) { AddAll(); }

    /// Marks r (clipped to the screen) as changed.
    void Add(gdi::Rect r) {
        r = r.Intersect(screen_);
        if (r.Empty()) return;
        // Merging can make a box that reaches others: merge until no other one fits it.
        for (bool merged = true; merged;) {
            merged = false;
            for (auto it = rects_.begin(); it != rects_.end(); ++it) {
                if (WorthMerging(*it, r)) {
                    r = Union(*it, r);
                    rects_.erase(it);
                    merged = true;
                    break;
                }
            }
        }
        rects_.push_back(r);
        if (rects_.size() > kMaxRects) {
            gdi::Rect box = rects_.front();
            for (const gdi::Rect& each : rects_) box = Union(box, each);
            rects_.assign(1, box);
        }
    }
    /// Marks the whole screen as changed.
    void AddAll() { rects_.assign(1, screen_); }
    void Clear() { rects_.clear(); }

    bool Empty() const { return rects_.empty(); }
    std::span<const gdi::Rect> Rects() const { return rects_; }

private:
    static std::int64_t Area(const gdi::Rect& r) {
        return r.Empty() ? 0 : std::int64_t{r.Width()} * r.Height();
    }
    // Whether the bounding box covers at most an eighth more than the two rectangles do.
    static bool WorthMerging(const gdi::Rect& a, const gdi::Rect& b) {
        const std::int64_t covered = Area(a) + Area(b) - Area(a.Intersect(b));
        return Area(Union(a, b)) * 8 <= covered * 9;
    }
    static gdi::Rect Union(const gdi::Rect& a, const gdi::Rect& b) {
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }

    gdi::Rect screen_;
    std::vector<gdi::Rect> rects_;
};

}  // namespace zv::forms
