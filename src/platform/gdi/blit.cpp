#include "platform/gdi/blit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zv::gdi {
namespace {

// A two-operand raster operation as data: and = (s & a1) ^ a2, xor = (s & x1) ^ x2, then
// d = (d & and) ^ xor. Every operation of source and destination is one such step.
struct RopCodes {
    Pixel a1;
    Pixel a2;
    Pixel x1;
    Pixel x2;
};

constexpr Pixel kAll = ~Pixel{0};

constexpr RopCodes CodesOf(Rop rop) {
    switch (rop) {
        case Rop::SrcCopy:  // d = s
            return {0, 0, kAll, 0};
        case Rop::SrcAnd:  // d = d & s
            return {kAll, 0, 0, 0};
        case Rop::SrcInvert:  // d = d ^ s
            return {0, kAll, kAll, 0};
        case Rop::SrcPaint:  // d = d | s = (d & ~s) ^ s
            return {kAll, kAll, kAll, 0};
    }
    return {0, kAll, 0, 0};  // an unknown code leaves the destination as it is
}

inline Pixel Apply(Pixel d, Pixel s, RopCodes c) {
    return (d & ((s & c.a1) ^ c.a2)) ^ ((s & c.x1) ^ c.x2);
}

// Four pixels a step, then the rest: a loop whose count is a multiple of four is vectorised
// by g++ already at -O2.
void RopRow(Pixel* __restrict dst, const Pixel* __restrict src, int n, RopCodes c) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        for (int k = 0; k < 4; ++k) dst[i + k] = Apply(dst[i + k], src[i + k], c);
    }
    for (; i < n; ++i) dst[i] = Apply(dst[i], src[i], c);
}

// Row of a stretch: destination pixel i takes source pixel xs[i] of srcRow.
void RopRowIndexed(Pixel* __restrict dst, const Pixel* __restrict srcRow, const int* __restrict xs,
                   int n, RopCodes c) {
    for (int i = 0; i < n; ++i) dst[i] = Apply(dst[i], srcRow[xs[i]], c);
}

void CopyRowIndexed(Pixel* __restrict dst, const Pixel* __restrict srcRow, const int* __restrict xs,
                    int n) {
    for (int i = 0; i < n; ++i) dst[i] = srcRow[xs[i]];
}

std::size_t Bytes(int pixels) {
    return static_cast<std::size_t>(pixels) * sizeof(Pixel);
}

// A block of pixels in memory, as a half-open address range [first, last).
struct MemRange {
    std::uintptr_t first;
    std::uintptr_t last;
};

// The memory that block r of s spans; r is not empty.
MemRange RangeOf(Surface s, Rect r) {
    const Pixel* first = s.Row(r.top) + r.left;
    const Pixel* last = s.Row(r.bottom - 1) + r.right;
    return {reinterpret_cast<std::uintptr_t>(first), reinterpret_cast<std::uintptr_t>(last)};
}

bool Overlap(MemRange a, MemRange b) {
    return a.first < b.last && b.first < a.last;
}

// One axis of a blit after clipping: where it starts in each surface and how long it is.
struct Span {
    int dst = 0;
    int src = 0;
    int len = 0;
};

// Clips n pixels from d (destination, extent dExt) and s (source, extent sExt) together.
bool ClipAxis(int d, int s, int n, int dExt, int sExt, Span& out) {
    const long long skip = std::max({0LL, -static_cast<long long>(d), -static_cast<long long>(s)});
    const long long end = std::min({static_cast<long long>(n), static_cast<long long>(dExt) - d,
                                    static_cast<long long>(sExt) - s});
    if (end <= skip) return false;
    out = {static_cast<int>(d + skip), static_cast<int>(s + skip), static_cast<int>(end - skip)};
    return true;
}

// A copy this large (several 4K screens) is bound by memory traffic: it goes out with
// streaming stores, which write the destination without reading it into the cache first.
// A screen's copies stay in the cache, since the play loop reads each one again at once (the
// scene into the frame, the frame into the field, the field into the screen).
constexpr std::size_t kStreamingBytes = std::size_t{1} << 25;

void StreamRows(Pixel* d, int dPitch, const Pixel* s, int sPitch, int width, int height) {
#if defined(__SSE2__)
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch) {
        int i = 0;
        for (; i < width && (reinterpret_cast<std::uintptr_t>(d + i) & 15) != 0; ++i) d[i] = s[i];
        for (; i + 16 <= width; i += 16) {  // one cache line a step
            _mm_prefetch(reinterpret_cast<const char*>(s + i), _MM_HINT_NTA);
            const auto* from = reinterpret_cast<const __m128i*>(s + i);
            auto* to = reinterpret_cast<__m128i*>(d + i);
            const __m128i v0 = _mm_loadu_si128(from);
            const __m128i v1 = _mm_loadu_si128(from + 1);
            const __m128i v2 = _mm_loadu_si128(from + 2);
            const __m128i v3 = _mm_loadu_si128(from + 3);
            _mm_stream_si128(to, v0);
            _mm_stream_si128(to + 1, v1);
            _mm_stream_si128(to + 2, v2);
            _mm_stream_si128(to + 3, v3);
        }
        for (; i < width; ++i) d[i] = s[i];
    }
    _mm_sfence();
#else
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch) std::memcpy(d, s, Bytes(width));
#endif
}

void BlitRows(Pixel* d, int dPitch, const Pixel* s, int sPitch, int width, int height, RopCodes c,
              bool copy) {
    if (copy && Bytes(width) * static_cast<std::size_t>(height) >= kStreamingBytes) {
        StreamRows(d, dPitch, s, sPitch, width, height);
        return;
    }
    if (copy && dPitch == width && sPitch == width) {
        // Whole rows of packed pictures: one block.
        std::memcpy(d, s, Bytes(width) * static_cast<std::size_t>(height));
        return;
    }
    for (int j = 0; j < height; ++j, d += dPitch, s += sPitch) {
        if (copy) {
            std::memcpy(d, s, Bytes(width));
        } else {
            RopRow(d, s, width, c);
        }
    }
}

// Source and destination share memory with the same pitch. Rows run in the direction that
// reads every source row before it is overwritten (as memmove does); a row that overlaps
// itself goes through a row buffer.
void BlitOverlapping(Pixel* d, const Pixel* s, int pitch, int width, int height, RopCodes c,
                     bool copy) {
    const std::ptrdiff_t delta = d - s;
    int j = 0;
    int step = 1;
    if (delta > 0) {
        j = height - 1;
        step = -1;
    }
    const bool rowSelfOverlap = delta > -width && delta < width;
    std::vector<Pixel> rowBuffer;
    if (rowSelfOverlap && !copy) rowBuffer.resize(static_cast<std::size_t>(width));
    for (; j >= 0 && j < height; j += step) {
        Pixel* dRow = d + static_cast<std::ptrdiff_t>(j) * pitch;
        const Pixel* sRow = s + static_cast<std::ptrdiff_t>(j) * pitch;
        if (copy) {
            std::memmove(dRow, sRow, Bytes(width));
        } else if (rowSelfOverlap) {
            std::memcpy(rowBuffer.data(), sRow, Bytes(width));
            RopRow(dRow, rowBuffer.data(), width, c);
        } else {
            RopRow(dRow, sRow, width, c);
        }
    }
}

OwnedSurface CopyOf(Surface src, Rect r) {
    OwnedSurface copy(r.Width(), r.Height());
    Surface view = copy.View();
    BlitRows(view.Row(0), view.Pitch(), src.Row(r.top) + r.left, src.Pitch(), r.Width(), r.Height(),
             {}, true);
    return copy;
}

// One axis of a stretch. Destination index i (from the block's start) samples source index
// srcStart + floor(i * srcLen / len). With srcLen = q * len + r (0 <= r < len), going from i to
// i + 1 adds q whole source pixels and r to the remainder i * srcLen mod len, which carries one
// more pixel when it reaches len. So the stepping is computed once and walked with additions.
struct StretchAxis {
    int first = 0;  // clipped range of destination indices [first, last)
    int last = 0;
    int srcStart = 0;
    int sample = 0;     // source index of `first`
    int remainder = 0;  // first * srcLen mod len
    int quotient = 0;   // srcLen / len
    int fraction = 0;   // srcLen mod len
    int len = 0;

    void Step(int& s, int& acc) const {
        s += quotient;
        acc += fraction;
        if (acc >= len) {
            acc -= len;
            ++s;
        }
    }
};

long long CeilDiv(long long a, long long b) {
    return (a + b - 1) / b;
}

// Keeps the destination indices whose pixel lies in the destination (extent dExt) and whose
// sample lies in the source (extent sExt). Samples never decrease, so both are ranges.
bool ClipStretch(int d, int len, int dExt, int s, int srcLen, int sExt, StretchAxis& out) {
    const long long n = len;
    const long long sn = srcLen;
    // srcStart + floor(i * sn / n) >= 0  <=>  i * sn >= -s * n
    const long long fromSrc = s >= 0 ? 0 : CeilDiv(-static_cast<long long>(s) * n, sn);
    // srcStart + floor(i * sn / n) < sExt  <=>  i * sn < (sExt - s) * n
    const long long room = static_cast<long long>(sExt) - s;
    const long long toSrc = room <= 0 ? 0 : CeilDiv(room * n, sn);
    const long long first = std::max({0LL, -static_cast<long long>(d), fromSrc});
    const long long last = std::min({n, static_cast<long long>(dExt) - d, toSrc});
    if (last <= first) return false;
    out.first = static_cast<int>(first);
    out.last = static_cast<int>(last);
    out.srcStart = s;
    out.sample = s + static_cast<int>(first * sn / n);
    out.remainder = static_cast<int>(first * sn % n);
    out.quotient = srcLen / len;
    out.fraction = srcLen % len;
    out.len = len;
    return true;
}

int LastSample(const StretchAxis& a, int srcLen) {
    const long long i = a.last - 1;
    return a.srcStart + static_cast<int>(i * srcLen / a.len);
}

constexpr int kStackColumns = 512;

// Draws the clipped stretch onto dst, with the block's unclipped top-left corner at origin.
void StretchRows(Surface dst, Point origin, Surface src, const StretchAxis& ax,
                 const StretchAxis& ay, Rop rop) {
    const int n = ax.last - ax.first;
    std::array<int, kStackColumns> stackXs;
    std::vector<int> heapXs;
    int* xs = stackXs.data();
    if (n > kStackColumns) {
        heapXs.resize(static_cast<std::size_t>(n));
        xs = heapXs.data();
    }
    int sx = ax.sample;
    int accX = ax.remainder;
    for (int i = 0; i < n; ++i) {
        xs[i] = sx;
        ax.Step(sx, accX);
    }

    const RopCodes codes = CodesOf(rop);
    const bool copy = rop == Rop::SrcCopy;
    int sy = ay.sample;
    int accY = ay.remainder;
    int prevSy = -1;
    const Pixel* prevRow = nullptr;
    for (int j = ay.first; j < ay.last; ++j) {
        Pixel* dRow = dst.Row(origin.y + j) + origin.x + ax.first;
        if (copy && sy == prevSy) {
            std::memcpy(dRow, prevRow, Bytes(n));  // enlarging: the same source row again
        } else if (copy) {
            CopyRowIndexed(dRow, src.Row(sy), xs, n);
        } else {
            RopRowIndexed(dRow, src.Row(sy), xs, n, codes);
        }
        prevSy = sy;
        prevRow = dRow;
        ay.Step(sy, accY);
    }
}

}  // namespace

void BitBlt(Surface dst, int x, int y, int width, int height, Surface src, int srcX, int srcY,
            Rop rop) {
    if (width <= 0 || height <= 0) return;
    Span sx;
    Span sy;
    if (!ClipAxis(x, srcX, width, dst.Width(), src.Width(), sx)) return;
    if (!ClipAxis(y, srcY, height, dst.Height(), src.Height(), sy)) return;

    const RopCodes codes = CodesOf(rop);
    const bool copy = rop == Rop::SrcCopy;
    Pixel* d = dst.Row(sy.dst) + sx.dst;
    const Pixel* s = src.Row(sy.src) + sx.src;
    const Rect sBlock = Rect::FromSize(sx.src, sy.src, sx.len, sy.len);
    const MemRange dRange = RangeOf(dst, Rect::FromSize(sx.dst, sy.dst, sx.len, sy.len));
    const MemRange sRange = RangeOf(src, sBlock);
    if (!Overlap(dRange, sRange)) {
        BlitRows(d, dst.Pitch(), s, src.Pitch(), sx.len, sy.len, codes, copy);
    } else if (dst.Pitch() == src.Pitch()) {
        BlitOverlapping(d, s, dst.Pitch(), sx.len, sy.len, codes, copy);
    } else {
        OwnedSurface copyOfSrc = CopyOf(src, sBlock);
        const Surface tmp = copyOfSrc.View();
        BlitRows(d, dst.Pitch(), tmp.Row(0), tmp.Pitch(), sx.len, sy.len, codes, copy);
    }
}

void StretchBlt(Surface dst, int x, int y, int width, int height, Surface src, int srcX, int srcY,
                int srcWidth, int srcHeight, Rop rop) {
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
    if (width == srcWidth && height == srcHeight) {
        BitBlt(dst, x, y, width, height, src, srcX, srcY, rop);
        return;
    }
    StretchAxis ax;
    StretchAxis ay;
    if (!ClipStretch(x, width, dst.Width(), srcX, srcWidth, src.Width(), ax)) return;
    if (!ClipStretch(y, height, dst.Height(), srcY, srcHeight, src.Height(), ay)) return;

    // The source pixels actually sampled, and the destination pixels written.
    const int sLeft = ax.sample;
    const int sTop = ay.sample;
    const int sWidth = LastSample(ax, srcWidth) - sLeft + 1;
    const int sHeight = LastSample(ay, srcHeight) - sTop + 1;
    const MemRange dRange = RangeOf(dst, {x + ax.first, y + ay.first, x + ax.last, y + ay.last});
    const Rect sampled = Rect::FromSize(sLeft, sTop, sWidth, sHeight);
    if (Overlap(dRange, RangeOf(src, sampled))) {
        // Stretching within one picture: sample a copy of the source block instead.
        OwnedSurface copyOfSrc = CopyOf(src, sampled);
        StretchBlt(dst, x, y, width, height, copyOfSrc.View(), srcX - sLeft, srcY - sTop, srcWidth,
                   srcHeight, rop);
        return;
    }
    StretchRows(dst, {x, y}, src, ax, ay, rop);
}

}  // namespace zv::gdi
