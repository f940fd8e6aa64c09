/*
 * Turns a font request (face name, point size, bold, italic) into a FreeType face found through
 * fontconfig, keeps one Font per request in a process-wide cache, and draws text by blending each
 * glyph's coverage bitmap into a surface. On a cache miss, Font::Get converts points to pixels at
 * 96 dpi, matches a font file, opens the face and sets its pixel size; the constructor then reads
 * GDI-style ascent, descent, average width and underline metrics. Glyphs are rendered on first use
 * and kept in the face's map, so CharWidth, Width and DrawChar share one rendering per character.
 * Each face holds a reference to the shared FreeType library, which therefore outlives every face.
 */
#include "platform/gdi/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace zv::gdi {
namespace {

// One FreeType library for all faces. Every face keeps a reference, so the library is
// released only after the last face.
class FreeTypeLibrary {
public:
    // Throws if FreeType cannot start. The result of the property call is not checked, so a build
    // without that interpreter keeps its own default.
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) {
            throw std::runtime_error("the FreeType library could not be initialised");
        }
        // Pin the TrueType interpreter so that FREETYPE_PROPERTIES cannot change measurements.
        // Version 40 keeps each hinted advance at the design width rounded to whole pixels,
        // which for Liberation Sans gives Arial's widths.
        FT_UInt version = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(library_, "truetype", "interpreter-version", &version);
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// Lets unique_ptr destroy fontconfig patterns on every path, including the throws in
// MatchFontFile.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// A face is named by its file and its index within that file. index stays 0 when the match carries
// no FC_INDEX.
struct FontFile {
    std::string path;
    int index = 0;
};

// The toolkit's default face is a Windows bitmap font with no free twin; Arial's twin is the
// nearest in letter widths (fontconfig's generic fallback is a much wider face).
std::string FamilyToMatch(const std::string& face) {
    // The comparison ignores case, so "ms sans serif" also becomes Arial.
    for (const char* alias : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        if (strcasecmp(face.c_str(), alias) == 0) return "Arial";
    }
    return face;
}

// The config and default substitutions are applied to the pattern before FcFontMatch, which needs
// a substituted pattern. Throws when there is no match or the match names no file.
FontFile MatchFontFile(const FontSpec& spec) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) throw std::runtime_error("fontconfig could not create a pattern");
    const std::string family = FamilyToMatch(spec.face);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        throw std::runtime_error("no font file found for the face \"" + spec.face +
                                 "\": fontconfig knows no fonts");
    }
    // file points into match's storage, so it is copied into a std::string here, before match is
    // destroyed.
    FontFile found{reinterpret_cast<const char*>(file), 0};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    return found;
}

// FreeType's 26.6 fixed point uses 64 units per pixel. For example, 96 (1.5 px) rounds to 2, and
// CeilPixels(65) is (65 + 63) >> 6 = 2.
int RoundPixels(FT_Pos value26d6) {
    return static_cast<int>((value26d6 + 32) >> 6);
}
int CeilPixels(FT_Pos value26d6) {
    return static_cast<int>((value26d6 + 63) >> 6);
}

// value * pixels / unitsPerEm, rounded up or to the nearest integer.
int ScaleCeil(long value, int pixels, long unitsPerEm) {
    // Example: value 1854 at 16 px with 2048 units per em is 29664 / 2048 = 14.48, which rounds up
    // to 15.
    const long scaled = value * pixels;
    return static_cast<int>((scaled + unitsPerEm - 1) / unitsPerEm);
}
// Adding unitsPerEm to the doubled product rounds halves up. For example, 434 at 16 px over 2048
// gives (13888 + 2048) / 4096 = 3.
int ScaleRound(long value, int pixels, long unitsPerEm) {
    return static_cast<int>((2 * value * pixels + unitsPerEm) / (2 * unitsPerEm));
}

// Maps pixel x of one bitmap row to 0..255 for any pixel mode. Mono reads one bit, most
// significant bit first. Gray is rescaled from num_grays levels. BGRA takes alpha. Any other mode
// gives 0, so the glyph stays invisible.
std::uint8_t CoverageAt(const FT_Bitmap& bitmap, const unsigned char* row, unsigned x) {
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
            return (row[x >> 3] & (0x80u >> (x & 7u))) != 0 ? 255 : 0;
        case FT_PIXEL_MODE_GRAY:
            if (bitmap.num_grays <= 1) return 0;
            return static_cast<std::uint8_t>(row[x] * 255u / (bitmap.num_grays - 1u));
        case FT_PIXEL_MODE_BGRA:
            return row[4 * x + 3];  // colour glyphs draw as their shape in the text colour
        default:
            return 0;
    }
}

// Exact rounded blend of one channel: d + (c - d) * a / 255.
unsigned BlendChannel(unsigned d, unsigned c, unsigned a) {
    // Example: d = 0, c = 255, a = 128 gives (32640 + 127) / 255 = 128.
    return (d * (255u - a) + c * a + 127u) / 255u;
}

// Coverage 0 and 255 return exact results without the three divisions, which also covers every
// pixel of a mono glyph.
Pixel Blend(Pixel dst, Pixel color, unsigned coverage) {
    if (coverage == 0) return dst;
    if (coverage == 255) return color;
    return Rgb(static_cast<std::uint8_t>(BlendChannel(RedOf(dst), RedOf(color), coverage)),
               static_cast<std::uint8_t>(BlendChannel(GreenOf(dst), GreenOf(color), coverage)),
               static_cast<std::uint8_t>(BlendChannel(BlueOf(dst), BlueOf(color), coverage)));
}

// The three style flags fill the low three bits after the face and size hash is multiplied by 8.
struct SpecHash {
    std::size_t operator()(const FontSpec& s) const {
        std::size_t h = std::hash<std::string>{}(s.face);
        h = h * 31 + std::hash<double>{}(s.points);
        return h * 8 + (s.bold ? 4u : 0u) + (s.italic ? 2u : 0u) + (s.underline ? 1u : 0u);
    }
};

// Fonts are never removed from the map, so a cached Font and its face live until the program ends.
struct FontCache {
    std::shared_ptr<FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    std::unordered_map<FontSpec, std::shared_ptr<const Font>, SpecHash> fonts;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

// A glyph rendered once and kept: its advance and its coverage bitmap.
struct RenderedGlyph {
    // Whole pixels, rounded from 26.6. A glyph that fails to load or render keeps whatever fields
    // were set so far: zeros, or an advance with no bitmap.
    int advance = 0;
    int left = 0;  // bitmap's left edge relative to the pen
    int top = 0;   // rows from the bitmap's top row down to the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // width * rows, top row first
};

struct Font::Face {
    std::shared_ptr<FreeTypeLibrary> library;
    FT_Face face = nullptr;
    std::string path;
    std::string family;
    std::string style;
    // True only when the face has no Unicode charmap and an MS symbol charmap could be selected
    // instead.
    bool symbolMap = false;
    // embolden and oblique synthesise a style that was requested but that the matched face lacks.
    bool embolden = false;
    bool oblique = false;
    // SetPixelSize replaces this for scalable faces. Bitmap-only faces keep the default.
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    // unordered_map never moves its elements on insert, so references returned by Glyph stay valid
    // as more glyphs are added.
    std::unordered_map<char32_t, RenderedGlyph> glyphs;

    // The destructor body runs before members are destroyed, so the face is freed while library
    // still holds the FreeType library.
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }

    static std::unique_ptr<Face> Open(std::shared_ptr<FreeTypeLibrary> library,
                                      const FontSpec& spec, int pixels);
    const RenderedGlyph& Glyph(char32_t ch);

private:
    void SetPixelSize(int pixels);
    FT_UInt GlyphIndex(char32_t ch) const;
    RenderedGlyph Render(char32_t ch) const;
};

std::unique_ptr<Font::Face> Font::Face::Open(std::shared_ptr<FreeTypeLibrary> library,
                                             const FontSpec& spec, int pixels) {
    const FontFile file = MatchFontFile(spec);
    auto f = std::make_unique<Face>();
    f->library = std::move(library);
    f->path = file.path;
    if (FT_New_Face(f->library->Get(), file.path.c_str(), file.index, &f->face) != 0) {
        // Reset so that ~Face, which runs when f unwinds with the throw, does not free a face that
        // was never opened.
        f->face = nullptr;
        throw std::runtime_error("the font file \"" + file.path + "\" could not be opened");
    }
    f->family = f->face->family_name != nullptr ? f->face->family_name : "";
    f->style = f->face->style_name != nullptr ? f->face->style_name : "";
    // Unicode is preferred. If neither the Unicode nor the symbol charmap can be selected,
    // symbolMap stays false.
    if (FT_Select_Charmap(f->face, FT_ENCODING_UNICODE) != 0) {
        f->symbolMap = FT_Select_Charmap(f->face, FT_ENCODING_MS_SYMBOL) == 0;
    }
    f->embolden = spec.bold && (f->face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    f->oblique = spec.italic && (f->face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    f->SetPixelSize(pixels);
    return f;
}

// A bitmap-only face takes the strike whose height is nearest. Ties keep the earlier strike, so
// heights 10, 13 and 16 give 13 for 12 pixels. A scalable face whose size cannot be set throws
// without trying strikes.
void Font::Face::SetPixelSize(int pixels) {
    const auto size = static_cast<FT_UInt>(pixels);
    if (FT_IS_SCALABLE(face)) {
        // Outlines only: embedded bitmap strikes would not be anti-aliased like the rest.
        loadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
        if (FT_Set_Pixel_Sizes(face, 0, size) == 0) return;
    } else if (face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - pixels) <
                std::abs(face->available_sizes[best].height - pixels)) {
                best = i;
            }
        }
        if (FT_Select_Size(face, best) == 0) return;
    }
    throw std::runtime_error("the font file \"" + path + "\" has no size of " +
                             std::to_string(pixels) + " pixels");
}

FT_UInt Font::Face::GlyphIndex(char32_t ch) const {
    FT_UInt index = FT_Get_Char_Index(face, ch);
    // Symbol fonts place their 8-bit characters at U+F000 + code.
    if (index == 0 && symbolMap && ch < 0x100) index = FT_Get_Char_Index(face, 0xF000 + ch);
    return index;
}

// Obliquing runs before emboldening, and the advance is read after both, so it includes any change
// they make. A slot already in bitmap format is not rendered again.
RenderedGlyph Font::Face::Render(char32_t ch) const {
    RenderedGlyph g;
    if (FT_Load_Glyph(face, GlyphIndex(ch), loadFlags) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (oblique) FT_GlyphSlot_Oblique(slot);
    if (embolden) FT_GlyphSlot_Embolden(slot);
    g.advance = RoundPixels(slot->metrics.horiAdvance);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return g;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    // A negative pitch means the rows are stored bottom first.
    const unsigned char* first = bitmap.buffer;
    // first is moved to the top row, so adding pitch once per y walks downward in both storage
    // orders.
    if (bitmap.pitch < 0) first -= static_cast<std::ptrdiff_t>(g.rows - 1) * bitmap.pitch;
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = first + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        const std::size_t rowStart =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width);
        for (int x = 0; x < g.width; ++x) {
            g.coverage[rowStart + static_cast<std::size_t>(x)] =
                CoverageAt(bitmap, row, static_cast<unsigned>(x));
        }
    }
    return g;
}

// Glyph is not const, yet const members reach it through face_, because a const pointer member
// still points to a non-const Face.
const RenderedGlyph& Font::Face::Glyph(char32_t ch) {
    auto it = glyphs.find(ch);
    if (it == glyphs.end()) it = glyphs.emplace(ch, Render(ch)).first;
    return it->second;
}

// Assumes 96 dpi: 8.25 points gives exactly 11 pixels, and 10 points gives 13.33, which rounds to
// 13.
int PointsToPixels(double points) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// Requires pos < text.size(). A bad lead byte, a truncated or broken sequence, or a rejected value
// returns the lead byte itself as the code point and advances by one. This always makes progress,
// and Latin-1 bytes map to the same code points.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    // Sequence length, payload bits of the lead byte and the smallest code point that needs
    // this length (anything smaller is an overlong form).
    struct Form {
        int length;
        unsigned mask;
        char32_t minimum;
    };
    Form form{0, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {2, 0x1F, 0x80};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        form = {3, 0x0F, 0x800};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form = {4, 0x07, 0x10000};
    }
    const int length = form.length;
    const char32_t minimum = form.minimum;
    char32_t cp = lead & form.mask;
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return lead;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0u) != 0x80u) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Example: E0 80 80 decodes to 0, below the 0x800 minimum, so it is overlong and 0xE0 is
    // returned.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return lead;
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

// An exception from opening the face propagates, and nothing is cached. A size of 0 points or less
// still opens at 1 pixel, matching the pixel size the constructor computes.
std::shared_ptr<const Font> Font::Get(const FontSpec& spec) {
    FontCache& cache = Cache();
    if (auto it = cache.fonts.find(spec); it != cache.fonts.end()) return it->second;
    const int pixels = std::max(1, PointsToPixels(spec.points));
    std::shared_ptr<const Font> font(new Font(spec, Face::Open(cache.library, spec, pixels)));
    cache.fonts.emplace(spec, font);
    return font;
}

// ReadMetrics runs only once face_ and pixelSize_ are set, since its fallback renders 'x' through
// CharWidth.
Font::Font(const FontSpec& spec, std::unique_ptr<Face> face)
    : spec_(spec), face_(std::move(face)), pixelSize_(std::max(1, PointsToPixels(spec.points))) {
    ReadMetrics();
}

Font::~Font() = default;

void Font::ReadMetrics() {
    const FT_Face f = face_->face;
    const long unitsPerEm = f->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    const bool scalable = FT_IS_SCALABLE(f) && unitsPerEm > 0;
    // GDI's line metrics come from the OS/2 table's Windows ascent and descent.
    if (scalable && os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        // Ascent rounds up and descent rounds to nearest. The else branch serves bitmap faces and
        // fonts without usable OS/2 values, taking FreeType's size metrics.
        ascent_ = ScaleCeil(os2->usWinAscent, pixelSize_, unitsPerEm);
        descent_ = ScaleRound(os2->usWinDescent, pixelSize_, unitsPerEm);
    } else {
        ascent_ = CeilPixels(f->size->metrics.ascender);
        descent_ = RoundPixels(-f->size->metrics.descender);
    }
    if (scalable && os2 != nullptr && os2->xAvgCharWidth > 0) {
        averageCharWidth_ = ScaleRound(os2->xAvgCharWidth, pixelSize_, unitsPerEm);
    } else {
        averageCharWidth_ = CharWidth(U'x');
    }
    averageCharWidth_ = std::max(1, averageCharWidth_);

    if (scalable && f->underline_thickness > 0) {
        // FreeType gives the centre of the stroke; find its top edge below the baseline.
        const double scale = pixelSize_ / static_cast<double>(unitsPerEm);
        underlineThickness_ =
            std::max(1, ScaleRound(f->underline_thickness, pixelSize_, unitsPerEm));
        // Example at 16 px and 2048 units: position -150 and thickness 100 give an offset of (150
        // - 50) * 16 / 2048 = 0.78, which rounds to 1, and a thickness of 1.
        underlineOffset_ = static_cast<int>(
            std::lround((-f->underline_position - f->underline_thickness / 2.0) * scale));
    } else {
        // With no font data, the stroke is about a fourteenth of the pixel size, at least 1, and
        // sits one row below the baseline.
        underlineThickness_ = std::max(1, pixelSize_ / 14);
        underlineOffset_ = 1;
    }
    // Keep one clear row under the letters, and the stroke inside the line where it fits.
    underlineOffset_ = std::clamp(underlineOffset_, 1, std::max(1, descent_ - underlineThickness_));
}

const std::string& Font::FilePath() const {
    return face_->path;
}
const std::string& Font::FamilyName() const {
    return face_->family;
}
const std::string& Font::StyleName() const {
    return face_->style;
}
bool Font::SynthesizedBold() const {
    return face_->embolden;
}

int Font::CharWidth(char32_t ch) const {
    return face_->Glyph(ch).advance;
}

// Sums the advances of the decoded code points with no kerning, so it agrees with drawing the same
// string through DrawChar.
int Font::Width(std::string_view text) const {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) width += CharWidth(NextCodePoint(text, pos));
    return width;
}

// The box is placed from the pen and baseline using the glyph's offsets, then clipped to clip and
// the surface. src starts at the matching row and column of the coverage. The advance is returned
// even when nothing shows, so callers keep moving the pen.
int Font::DrawChar(const Surface& dst, const Rect& clip, int x, int baseline, char32_t ch,
                   Pixel color) const {
    const RenderedGlyph& g = face_->Glyph(ch);
    const Rect box = Rect::FromSize(x + g.left, baseline - g.top, g.width, g.rows);
    const Rect visible = box.Intersect(clip).Intersect(dst.Bounds());
    if (visible.Empty()) return g.advance;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const std::uint8_t* src = g.coverage.data() +
                                  static_cast<std::ptrdiff_t>(y - box.top) * g.width +
                                  (visible.left - box.left);
        Pixel* out = dst.Row(y) + visible.left;
        for (int i = 0; i < visible.Width(); ++i) out[i] = Blend(out[i], color, src[i]);
    }
    return g.advance;
}

// Fills solid, without blending, a width by underlineThickness_ band starting underlineOffset_
// rows below the baseline.
void Font::DrawUnderline(const Surface& dst, const Rect& clip, int x, int baseline, int width,
                         Pixel color) const {
    const Rect line = Rect::FromSize(x, baseline + underlineOffset_, width, underlineThickness_);
    const Rect visible = line.Intersect(clip).Intersect(dst.Bounds());
    if (visible.Empty()) return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        std::fill_n(dst.Row(y) + visible.left, visible.Width(), color);
    }
}

}  // namespace zv::gdi
