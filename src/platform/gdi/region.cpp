/*
 * Keeps a region as sorted bands of rows, each band holding one sorted list of disjoint spans
 * shared by all its rows. Subtract splits bands at the cut's top and bottom, cuts the spans of the
 * bands in between, then Normalize drops emptied bands and merges equal neighbours; Contains,
 * ForEachSpan and Bounds search and walk that form.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/gdi/blit.h"

namespace zv::gdi {
namespace {

// The spans less [left, right).
std::vector<Region::Span> CutSpans(const std::vector<Region::Span>& spans, int left, int right) {
    std::vector<Region::Span> out;
    // Sorted, disjoint input lets at most one span straddle the whole cut and split in two, hence
    // the one extra slot: {[0,10)} less [3,5) gives {[0,3),[5,10)}.
    out.reserve(spans.size() + 1);
    for (const Region::Span& s : spans) {
        if (s.right <= left || s.left >= right) {
            out.push_back(s);
            continue;
        }
        if (s.left < left) out.push_back({s.left, left});
        if (s.right > right) out.push_back({right, s.right});
    }
    return out;
}

}  // namespace

Region::Region(Rect base) {
    if (!base.Empty()) bands_.push_back({base.top, base.bottom, {{base.left, base.right}}});
}

void Region::Subtract(Rect r) {
    if (r.Empty() || Empty()) return;
    SplitAt(r.top);
    SplitAt(r.bottom);
    for (Band& band : bands_) {
        // After both splits a band lies wholly inside or wholly outside [r.top, r.bottom), so this
        // test picks exactly the rows of r.
        if (band.top >= r.top && band.bottom <= r.bottom) {
            band.spans = CutSpans(band.spans, r.left, r.right);
        }
    }
    // E.g. a 10x10 base less {3,3,5,5} keeps three bands; a cut right of every span leaves the
    // three split bands equal, and they merge back into one.
    Normalize();
}

bool Region::Contains(int x, int y) const {
    const Band* band = FindBand(y);
    if (band == nullptr) return false;
    // The span before the first one that starts right of x is the only one that can hold x.
    const auto after = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                                        [](int value, const Span& s) { return value < s.left; });
    return after != band->spans.begin() && x < std::prev(after)->right;
}

Rect Region::Bounds() const {
    if (Empty()) return {};
    Rect r{bands_.front().spans.front().left, bands_.front().top, bands_.front().spans.back().right,
           bands_.back().bottom};
    // Top and bottom come from the end bands, but left and right need every band's outer spans.
    for (const Band& band : bands_) {
        r.left = std::min(r.left, band.spans.front().left);
        r.right = std::max(r.right, band.spans.back().right);
    }
    return r;
}

void Region::CopyThrough(Surface dst, int x, int y, Surface src) const {
    for (const Band& band : bands_) {
        for (const Span& s : band.spans) {
            BitBlt(dst, x + s.left, y + band.top, s.right - s.left, band.bottom - band.top, src,
                   s.left, band.top, Rop::SrcCopy);
        }
    }
}

const Region::Band* Region::FindBand(int y) const {
    const auto after = std::upper_bound(bands_.begin(), bands_.end(), y,
                                        [](int value, const Band& b) { return value < b.top; });
    if (after == bands_.begin()) return nullptr;
    const Band& band = *std::prev(after);
    // Bands need not touch, so y may lie in a gap below the band found.
    return y < band.bottom ? &band : nullptr;
}

// Makes y a band boundary, so a subtraction covers whole bands.
void Region::SplitAt(int y) {
    for (auto it = bands_.begin(); it != bands_.end(); ++it) {
        if (it->top < y && y < it->bottom) {
            Band lower{y, it->bottom, it->spans};
            it->bottom = y;
            // The insert invalidates it, so the loop stops here; a y on a boundary or outside
            // every band splits nothing.
            bands_.insert(std::next(it), std::move(lower));
            return;
        }
    }
}

// Drops bands left without spans and merges touching bands with the same spans.
void Region::Normalize() {
    std::vector<Band> merged;
    merged.reserve(bands_.size());
    for (Band& band : bands_) {
        if (band.spans.empty()) continue;
        if (!merged.empty() && merged.back().bottom == band.top &&
            merged.back().spans == band.spans) {
            merged.back().bottom = band.bottom;
        } else {
            merged.push_back(std::move(band));
        }
    }
    bands_ = std::move(merged);
}

}  // namespace zv::gdi
