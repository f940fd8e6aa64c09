/*
 * Decodes UTF-8 into characters marked for underlining by "&" prefixes, lays them out into lines
 * that are spans into the decoded vector, then draws each line or sums their sizes. DrawText and
 * MeasureText go through the same Decode, LineMeasure and LayOut, so a measured size matches what
 * is drawn; the decoded vector must outlive the lines made from it.
 */
#include "platform/gdi/text.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zv::gdi {
namespace {

// One character after prefix processing, and whether an "&" before it asks for an underline.
struct Char {
    char32_t code = 0;
    bool underlined = false;
};

using Chars = std::span<const Char>;

struct Line {
    Chars chars;
    int width = 0;
};

// Decodes text; with prefixes on, "&x" becomes an underlined x, "&&" one "&", a final "&"
// nothing.
std::vector<Char> Decode(std::string_view text, bool prefixes) {
    std::vector<Char> out;
    out.reserve(text.size());
    bool underlineNext = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t code = NextCodePoint(text, pos);
        if (prefixes && code == U'&') {
            // The second "&" is checked as a raw byte, which is exact because "&" is a single
            // byte.
            if (pos < text.size() && text[pos] == '&') {
                ++pos;
                out.push_back({U'&', underlineNext});
                underlineNext = false;
            } else {
                // A final "&" sets the flag and the loop then ends, so it adds nothing.
                underlineNext = true;
            }
            continue;
        }
        out.push_back({code, underlineNext});
        underlineNext = false;
    }
    return out;
}

bool IsBlank(const Char& c) {
    return c.code == U' ' || c.code == U'\t';
}

class LineMeasure {
public:
    LineMeasure(const Font& font, unsigned flags)
        : font_(font),
          expandTabs_((flags & kDtExpandTabs) != 0),
          tabWidth_(8 * font.AverageCharWidth()) {}

    bool IsTab(const Char& c) const { return expandTabs_ && c.code == U'\t'; }

    // Advance of c when the pen stands x pixels from the line's start.
    int Advance(const Char& c, int x) const {
        // Moves to the next multiple of tabWidth_, a full step when x is already on one: with
        // tabWidth_ 40, x = 45 gives 35 and x = 40 gives 40.
        if (IsTab(c)) return (x / tabWidth_ + 1) * tabWidth_ - x;
        return font_.CharWidth(c.code);
    }

    int Width(Chars chars) const {
        int x = 0;
        for (const Char& c : chars) x += Advance(c, x);
        return x;
    }

private:
    const Font& font_;
    bool expandTabs_;
    int tabWidth_;
};

// Splits at "\r\n", "\n" and "\r". A break at the very end starts no further line; empty text
// is one empty line.
std::vector<Chars> SplitParagraphs(Chars text) {
    std::vector<Chars> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t code = text[i].code;
        if (code != U'\n' && code != U'\r') continue;
        // "a\r\nb" gives "a" and "b"; "a\n\nb" also keeps an empty line between them.
        out.push_back(text.subspan(start, i - start));
        if (code == U'\r' && i + 1 < text.size() && text[i + 1].code == U'\n') ++i;
        start = i + 1;
    }
    // Text after the last break forms the final line; with no break at all, even empty text gives
    // one line.
    if (start < text.size() || out.empty()) out.push_back(text.subspan(start));
    return out;
}

// Greedy word wrap: a line takes blanks and the word after them while they fit in width;
// the blanks where a line breaks belong to neither line. A word that alone is wider than
// width keeps a line of its own.
void Wrap(const LineMeasure& measure, Chars text, int width, std::vector<Line>& out) {
    std::size_t start = 0;
    // Each pass builds one line. With 10-pixel characters and width 40, "ab cd" first takes "ab"
    // (x = 20); the blank and "cd" would reach 50 > 40, so the line ends as "ab" with width 20 and
    // "cd" starts the next; at width 50 both fit on one line.
    while (true) {
        std::size_t end = start;
        int x = 0;
        while (end < text.size()) {
            std::size_t next = end;
            int nextX = x;
            while (next < text.size() && IsBlank(text[next])) {
                nextX += measure.Advance(text[next++], nextX);
            }
            while (next < text.size() && !IsBlank(text[next])) {
                nextX += measure.Advance(text[next++], nextX);
            }
            // end > start means a line always takes its first word, even one wider than width, so
            // the loop always advances.
            if (nextX > width && end > start) break;
            end = next;
            x = nextX;
        }
        out.push_back({text.subspan(start, end - start), x});
        while (end < text.size() && IsBlank(text[end])) ++end;
        if (end >= text.size()) return;
        start = end;
    }
}

std::vector<Line> LayOut(const LineMeasure& measure, const std::vector<Char>& text, unsigned flags,
                         int wrapWidth) {
    std::vector<Line> lines;
    const Chars all(text);
    if ((flags & kDtSingleLine) != 0) {
        // Line-break characters stay in the single line and are measured and drawn like any other
        // character.
        lines.push_back({all, measure.Width(all)});
        return lines;
    }
    for (Chars paragraph : SplitParagraphs(all)) {
        if ((flags & kDtWordBreak) != 0) {
            Wrap(measure, paragraph, wrapWidth, lines);
        } else {
            lines.push_back({paragraph, measure.Width(paragraph)});
        }
    }
    return lines;
}

int FirstLineTop(const Rect& r, int lineHeight, unsigned flags) {
    if ((flags & kDtSingleLine) == 0) return r.top;
    // Bottom wins over kDtVCenter. E.g. r.top 0, height 20, line height 13: the centred top is 0 +
    // 7 / 2 = 3.
    if ((flags & kDtBottom) != 0) return r.bottom - lineHeight;
    if ((flags & kDtVCenter) != 0) return r.top + (r.Height() - lineHeight) / 2;
    return r.top;
}

int LineLeft(const Rect& r, int lineWidth, unsigned flags) {
    // Centre wins over kDtRight; a line wider than r starts left of it, e.g. (30 - 50) / 2 = -10.
    if ((flags & kDtCenter) != 0) return r.left + (r.Width() - lineWidth) / 2;
    if ((flags & kDtRight) != 0) return r.right - lineWidth;
    return r.left;
}

struct Pen {
    // These references point at DrawText's locals and live only for that call.
    const Surface& surface;
    const Rect& clip;
    const Font& font;
    Pixel color;
};

// Draws line with its left end on the baseline at origin.
void DrawLine(const Pen& pen, const LineMeasure& measure, const Line& line, Point origin) {
    int x = 0;
    for (const Char& c : line.chars) {
        int advance = 0;
        if (measure.IsTab(c)) {
            // A tab draws nothing; it only moves the pen.
            advance = measure.Advance(c, x);
        } else {
            advance =
                pen.font.DrawChar(pen.surface, pen.clip, origin.x + x, origin.y, c.code, pen.color);
        }
        if (c.underlined) {
            // Underlines the character's whole advance, so an underlined tab underlines its gap.
            pen.font.DrawUnderline(pen.surface, pen.clip, origin.x + x, origin.y, advance,
                                   pen.color);
        }
        x += advance;
    }
    if (pen.font.Spec().underline) {
        // An underlined font underlines the measured line, tabs and blanks included.
        pen.font.DrawUnderline(pen.surface, pen.clip, origin.x, origin.y, line.width, pen.color);
    }
}

}  // namespace

void DrawText(DeviceContext& dc, std::string_view text, Rect r, unsigned flags) {
    // Holds the default font alive while the call draws with it.
    std::shared_ptr<const Font> defaultFont;
    const Font* font = dc.font;
    if (font == nullptr) {
        defaultFont = Font::Get(FontSpec{});
        font = defaultFont.get();
    }
    const Rect clip =
        (flags & kDtNoClip) != 0 ? dc.surface.Bounds() : r.Intersect(dc.surface.Bounds());
    // Nothing can show, so decoding and layout are skipped.
    if (clip.Empty()) return;

    const std::vector<Char> chars = Decode(text, (flags & kDtNoPrefix) == 0);
    const LineMeasure measure(*font, flags);
    const Pen pen{dc.surface, clip, *font, ToPixel(dc.textColor)};
    int top = FirstLineTop(r, font->Height(), flags);
    // Wrapping uses r's width even with kDtNoClip.
    for (const Line& line : LayOut(measure, chars, flags, r.Width())) {
        // The pen stands on the baseline, Ascent() below the line's top.
        DrawLine(pen, measure, line, {LineLeft(r, line.width, flags), top + font->Ascent()});
        top += font->Height();
    }
}

Size MeasureText(const Font& font, std::string_view text, unsigned flags, int wrapWidth) {
    const std::vector<Char> chars = Decode(text, (flags & kDtNoPrefix) == 0);
    const LineMeasure measure(font, flags);
    const std::vector<Line> lines = LayOut(measure, chars, flags, wrapWidth);
    Size size;
    for (const Line& line : lines) size.width = std::max(size.width, line.width);
    // Every line, empty ones included, adds a full line height.
    size.height = static_cast<int>(lines.size()) * font.Height();
    return size;
}

void AppendUtf8(std::string& out, char32_t c) {
    const auto byte = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
    const auto u = static_cast<std::uint32_t>(c);
    // Each range adds one more byte; e.g. U+2022, below 0x10000, becomes the three bytes E2 80 A2.
    if (u < 0x80) {
        byte(u);
    } else if (u < 0x800) {
        byte(0xC0 | (u >> 6));
        byte(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        byte(0xE0 | (u >> 12));
        byte(0x80 | ((u >> 6) & 0x3F));
        byte(0x80 | (u & 0x3F));
    } else {
        byte(0xF0 | (u >> 18));
        byte(0x80 | ((u >> 12) & 0x3F));
        byte(0x80 | ((u >> 6) & 0x3F));
        byte(0x80 | (u & 0x3F));
    }
}

}  // namespace zv::gdi
