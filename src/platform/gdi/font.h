#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"

namespace zv::gdi {

/// @brief A font as a control or a drawing surface names it: face, size in points and style.
///
/// The defaults are the forms toolkit's default font, MS Sans Serif 8.25 pt.
struct FontSpec {
    std::string face = "MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

/// @brief A width and a height in pixels.
struct Size {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(Size, Size) = default;
};

/// @brief The em height in whole pixels of a font of the given size in points, on a 96 dpi
/// screen: points * 96 / 72 rounded to the nearest pixel (18 pt -> 24 px, 8.25 pt -> 11 px).
int PointsToPixels(double points);

/// @brief Reads the code point of UTF-8 text that starts at byte pos and moves pos past it.
///
/// A byte that does not start a well-formed sequence reads as the Latin-1 character of the same
/// value, so text in a single-byte encoding still shows. pos must be less than text.size().
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

/// @brief A face resolved to a font file and set to a whole pixel size, with GDI-like metrics,
/// measurement and anti-aliased glyph drawing.
///
/// Fonts are shared and immutable to their users; get them through Get, which keeps one Font
/// per FontSpec for the life of the program. Not thread-safe: the program draws on one thread.
class Font {
public:
    /// @brief The font for spec, resolved through fontconfig on first use and cached.
    ///
    /// "Arial" resolves to a metric-compatible face (Liberation Sans); a face that is not
    /// installed falls back to fontconfig's best match. Bold or italic that the chosen file
    /// lacks is synthesised. Throws std::runtime_error only when no usable font file exists.
    static std::shared_ptr<const Font> Get(const FontSpec& spec);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontSpec& Spec() const { return spec_; }
    /// The font file that the face name resolved to.
    const std::string& FilePath() const;
    /// Family and style names of the resolved face, e.g. "Liberation Sans" and "Bold".
    const std::string& FamilyName() const;
    const std::string& StyleName() const;
    /// True when bold was asked for and the file has none, so strokes are thickened.
    bool SynthesizedBold() const;

    /// Em height in pixels: PointsToPixels(Spec().points).
    int PixelSize() const { return pixelSize_; }
    /// Pixels from the top of a line to the baseline.
    int Ascent() const { return ascent_; }
    /// Pixels from the baseline to the bottom of a line.
    int Descent() const { return descent_; }
    /// Line height: Ascent + Descent, the height a one-line label sizes itself to.
    int Height() const { return ascent_ + descent_; }
    /// The face's average character width in pixels; tab stops are multiples of it.
    int AverageCharWidth() const { return averageCharWidth_; }
    /// First row of an underline, in rows below the baseline (0 is the row just under it).
    int UnderlineOffset() const { return underlineOffset_; }
    /// Thickness of an underline in rows (at least 1).
    int UnderlineThickness() const { return underlineThickness_; }

    /// @brief Advance width of UTF-8 text in pixels: each glyph's hinted advance, rounded to
    /// whole pixels, summed, without kerning. No prefix or tab processing.
    int Width(std::string_view text) const;
    /// @brief Advance width of one character in pixels.
    int CharWidth(char32_t ch) const;

    /// @brief Blends the glyph of ch into dst with its pen at (x, baseline), clipped to clip
    /// and to dst: each channel becomes dst + (color - dst) * coverage / 255, rounded.
    /// Pixels the glyph does not cover keep their value. Returns the advance width.
    int DrawChar(const Surface& dst, const Rect& clip, int x, int baseline, char32_t ch,
                 Pixel color) const;
    /// @brief Fills the underline of a run of width pixels that starts at x on the line whose
    /// baseline is given, clipped to clip and to dst.
    void DrawUnderline(const Surface& dst, const Rect& clip, int x, int baseline, int width,
                       Pixel color) const;

private:
    struct Face;

    Font(const FontSpec& spec, std::unique_ptr<Face> face);
    void ReadMetrics();

    FontSpec spec_;
    std::unique_ptr<Face> face_;
    int pixelSize_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int averageCharWidth_ = 0;
    int underlineOffset_ = 0;
    int underlineThickness_ = 1;
};

}  // namespace zv::gdi
