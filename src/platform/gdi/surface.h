#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zv::gdi {

/// @brief A pixel as every surface stores it: 0x00RRGGBB (SDL's XRGB8888); the top byte is 0.
using Pixel = std::uint32_t;

/// @brief A colour as the game writes it: 0x00BBGGRR, red in the low byte.
///
/// Drawing calls take a ColorRef and convert it once to a Pixel.
struct ColorRef {
    std::uint32_t value = 0;

    constexpr ColorRef() = default;
    constexpr explicit ColorRef(std::uint32_t bgr) : value(bgr) {}
    friend constexpr bool operator==(ColorRef, ColorRef) = default;
};

constexpr Pixel Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

constexpr Pixel ToPixel(ColorRef c) {
    return ((c.value & 0xFFu) << 16) | (c.value & 0xFF00u) | ((c.value >> 16) & 0xFFu);
}

constexpr ColorRef ToColorRef(Pixel p) {
    return ColorRef{((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu)};
}

constexpr std::uint8_t RedOf(Pixel p) {
    return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t GreenOf(Pixel p) {
    return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t BlueOf(Pixel p) {
    return static_cast<std::uint8_t>(p);
}

constexpr Pixel kBlack = 0x000000;
constexpr Pixel kWhite = 0xFFFFFF;

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

/// @brief A rectangle as Windows gives one: the right and bottom edges are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect FromSize(int x, int y, int width, int height) {
        return {x, y, x + width, y + height};
    }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    constexpr Rect Intersect(const Rect& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    constexpr Rect Offset(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// @brief A non-owning view of a block of 32-bit pixels: a whole picture or a part of one.
///
/// Copying a Surface copies the view, never the pixels. A default Surface is empty.
class Surface {
public:
    Surface() = default;
    Surface(Pixel* pixels, int width, int height, int pitch)
        : pixels_(pixels), width_(width), height_(height), pitch_(pitch) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Distance between two rows, in pixels.
    int Pitch() const { return pitch_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    Pixel* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_; }
    Pixel& At(int x, int y) const { return Row(y)[x]; }
    const Pixel* Data() const { return pixels_; }

    /// The part of this surface inside r (clipped to the surface), as a view of its own.
    Surface Subregion(Rect r) const {
        const Rect c = r.Intersect(Bounds());
        if (c.Empty()) return {};
        return {pixels_ + static_cast<std::ptrdiff_t>(c.top) * pitch_ + c.left, c.Width(),
                c.Height(), pitch_};
    }

    void Fill(Pixel p) const {
        for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, p);
    }

private:
    Pixel* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
};

/// @brief A picture that owns its pixels, packed row after row (pitch = width).
class OwnedSurface {
public:
    OwnedSurface() = default;
    OwnedSurface(int width, int height, Pixel fill = kBlack) { Resize(width, height, fill); }

    /// Sets a new size; every pixel takes the value fill.
    void Resize(int width, int height, Pixel fill = kBlack) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    Surface View() { return {pixels_.data(), width_, height_, width_}; }
    // Implicit: an owned picture passes where a view is taken, as a string does for string_view.
    operator Surface() { return View(); }

    Pixel& At(int x, int y) { return pixels_[Index(x, y)]; }
    Pixel At(int x, int y) const { return pixels_[Index(x, y)]; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    friend bool operator==(const OwnedSurface&, const OwnedSurface&) = default;

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::vector<Pixel> pixels_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zv::gdi
