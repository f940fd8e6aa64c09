// The looks of the seven styles. Each look is a table of drawing steps in the order they are
// drawn, with coordinates relative to the control's width W and height H and colours taken from
// the palette at the moment of each step.

#include <algorithm>
#include <array>

#include "button/buton.h"
#include "platform/vb/numbers.h"

namespace zv {

namespace {

// A coordinate or size: a constant, or W or H plus a constant.
enum class Ref : std::uint8_t { None, W, H };

// A coordinate resolved at draw time by Apply: add alone for None, add plus w_ for W, add plus h_
// for H. For example, kW - 1 on a control 233 wide resolves to 232.
struct Pos {
    Ref ref = Ref::None;
    std::int32_t add = 0;

    constexpr Pos() = default;
    // Implicit, so that a plain number stands for a constant coordinate in the tables below.
    constexpr Pos(std::int32_t value) : add(value) {}
    constexpr Pos(Ref r, std::int32_t value) : ref(r), add(value) {}
};

// Subtracts only from the constant part and keeps the reference, so kH - 3 still follows the
// height.
constexpr Pos operator-(Pos p, std::int32_t n) {
    return {p.ref, p.add - n};
}

// kW resolves to w_ itself, one past the last column. kH likewise resolves to h_, one past the
// last row.
constexpr Pos kW{Ref::W, 0};
constexpr Pos kH{Ref::H, 0};

// A colour: a palette slot, one of the gradient bases, or a fixed value, optionally shifted
// plainly (S) or with the blue channel proportional (P).
enum class Slot : std::uint8_t {
    Face,
    Light,
    Highlight,
    Shadow,
    DarkShadow,
    Text,
    // Not a palette entry: Apply derives it from the face shifted proportionally by 48.
    GradientBase,
    // Apply derives it from GradientBase shifted proportionally by -32, which is two shifts away
    // from the face.
    PressedBase,
    // Takes Colour::fixed as the base instead of a palette entry.
    Fixed
};
// With None, Apply returns the base untouched, even if amount is nonzero.
enum class Shift : std::uint8_t { None, Plain, Proportional };

// Resolved only when its step is applied. fixed is read only for Slot::Fixed, and amount only when
// shift is not None.
struct Colour {
    Slot slot = Slot::Face;
    Shift shift = Shift::None;
    std::int32_t amount = 0;
    std::uint32_t fixed = 0;
};

constexpr Colour kFace{Slot::Face};
constexpr Colour kLight{Slot::Light};
constexpr Colour kHighlight{Slot::Highlight};
constexpr Colour kShadow{Slot::Shadow};
constexpr Colour kDarkShadow{Slot::DarkShadow};
constexpr Colour kText{Slot::Text};
constexpr Colour kGradientBase{Slot::GradientBase};
constexpr Colour kPressedBase{Slot::PressedBase};

// Only the slot is taken from c; any shift, amount and fixed value on c are replaced. So
// S(S(kFace, 8), 4) equals S(kFace, 4).
constexpr Colour S(Colour c, std::int32_t n) {
    return {c.slot, Shift::Plain, n, 0};
}
// Like S, this keeps only c's slot, but asks ShiftColor for its proportional mode.
constexpr Colour P(Colour c, std::int32_t n) {
    return {c.slot, Shift::Proportional, n, 0};
}
// The value becomes the base as given, with no shift.
constexpr Colour Fixed(std::uint32_t bgr) {
    return {Slot::Fixed, Shift::None, 0, bgr};
}

// Tells Apply which call to make. Each kind's comment says what the four Pos fields mean; fields a
// kind does not use stay at constant 0.
enum class OpKind : std::uint8_t {
    Fill,            // a, b, c, d: x, y, width, height
    Frame,           // as Fill, a one-pixel outline
    Line,            // a, b to c, d, the end point excluded
    Pixel,           // a, b
    TextColour,      // colour
    Caption,         // in the caption's rectangle
    PressedCaption,  // in the pressed caption's rectangle
    FocusRect,       // the dotted focus rectangle, if the focus is shown
    FocusBox,        // the frame around the caption, if the focus is shown
    BoldOn,          // the drawing font bold
    BoldRestore,     // the drawing font's bold back to the Font property's
    GradientUp,      // H lines darkening downwards from GradientBase
    GradientDown,    // H lines from the bottom up, darkening upwards from PressedBase
};

}  // namespace

// At namespace level so that it can be the parameter type of the member Buton::Apply.
struct LookOp {
    OpKind kind = OpKind::Fill;
    Pos a;
    Pos b;
    Pos c;
    Pos d;
    Colour colour;
};

namespace {

constexpr LookOp Fill(Pos x, Pos y, Pos w, Pos h, Colour c) {
    return {OpKind::Fill, x, y, w, h, c};
}
constexpr LookOp Frame(Pos x, Pos y, Pos w, Pos h, Colour c) {
    return {OpKind::Frame, x, y, w, h, c};
}
constexpr LookOp Line(Pos x1, Pos y1, Pos x2, Pos y2, Colour c) {
    return {OpKind::Line, x1, y1, x2, y2, c};
}
// c and d stay at constant 0, and Apply ignores them for a pixel.
constexpr LookOp Pixel(Pos x, Pos y, Colour c) {
    return {OpKind::Pixel, x, y, {}, {}, c};
}
// The colour stays set for later caption steps in the same table. That is why kEngravedCaption
// sets it twice, once before each caption.
constexpr LookOp TextColour(Colour c) {
    return {OpKind::TextColour, {}, {}, {}, {}, c};
}
// For kinds that read neither coordinates nor colour; all four Pos values and the colour keep
// their defaults.
constexpr LookOp Step(OpKind kind) {
    return {kind, {}, {}, {}, {}, {}};
}

constexpr LookOp kCaption = Step(OpKind::Caption);
constexpr LookOp kPressedCaption = Step(OpKind::PressedCaption);
constexpr LookOp kFocusRect = Step(OpKind::FocusRect);
constexpr LookOp kFocusBox = Step(OpKind::FocusBox);
constexpr LookOp kBoldOn = Step(OpKind::BoldOn);
constexpr LookOp kBoldRestore = Step(OpKind::BoldRestore);

// Concatenates arrays at compile time in argument order, so a look's drawing order is the order of
// its parts. The size is the sum of the parts; for example, kDoubleBevelUp has 1 + 4 + 6 + 1 = 12
// steps.
template <std::size_t... N>
constexpr auto Join(const std::array<LookOp, N>&... parts) {
    std::array<LookOp, (N + ...)> out{};
    // A running offset. The fold over the comma operator copies each part at i and then advances i
    // by that part's size, working left to right.
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N),
     ...);
    return out;
}

// An engraved caption: light and offset, then dark in place.
constexpr std::array<LookOp, 4> kEngravedCaption = {
    TextColour(kHighlight),
    kPressedCaption,
    TextColour(kShadow),
    kCaption,
};

// ---- DoubleBevel ----

constexpr std::array<LookOp, 4> DoubleBevelOutline() {
    // Each line stops one pixel short at both ends because the end point is excluded, so the four
    // corner pixels stay undrawn. For example, with W = 233 the top row covers columns 1 to 231.
    return {
        Line(1, 0, kW - 1, 0, kDarkShadow),
        Line(1, kH - 1, kW - 1, kH - 1, kDarkShadow),
        Line(0, 1, 0, kH - 1, kDarkShadow),
        Line(kW - 1, 1, kW - 1, kH - 1, kDarkShadow),
    };
}

// The two nested frames are drawn first, then the lines repaint their right and bottom sides. Up
// passes (Highlight, Shadow) and Down swaps the pair.
constexpr std::array<LookOp, 6> DoubleBevelBevel(Colour frames, Colour lines) {
    return {
        Frame(1, 1, kW - 2, kH - 2, frames),    Frame(2, 2, kW - 4, kH - 4, frames),
        Line(kW - 2, 1, kW - 2, kH - 1, lines), Line(kW - 3, 2, kW - 3, kH - 1, lines),
        Line(1, kH - 2, kW - 1, kH - 2, lines), Line(2, kH - 3, kW - 2, kH - 3, lines),
    };
}

// The caption comes first, so the bevel paints over any caption pixels at the edges, and the focus
// rectangle comes last.
constexpr auto kDoubleBevelUp = Join(std::array{kCaption}, DoubleBevelOutline(),
                                     DoubleBevelBevel(kHighlight, kShadow), std::array{kFocusRect});
constexpr auto kDoubleBevelDown =
    Join(std::array{kPressedCaption}, DoubleBevelOutline(), DoubleBevelBevel(kShadow, kHighlight),
         std::array{kFocusRect});
// Has no focus step, so a disabled double bevel never shows focus, whatever focusShown is.
constexpr auto kDoubleBevelDisabled =
    Join(kEngravedCaption, DoubleBevelOutline(), DoubleBevelBevel(kHighlight, kShadow));

// ---- ClassicBevel ----

constexpr std::array<LookOp, 6> kClassicPlain = {
    Frame(0, 0, kW - 1, kH - 1, kHighlight),      Frame(1, 1, kW - 2, kH - 2, kLight),
    Line(kW - 1, 0, kW - 1, kH, kDarkShadow),     Line(kW - 2, 1, kW - 2, kH - 1, kShadow),
    Line(0, kH - 1, kW - 1, kH - 1, kDarkShadow), Line(1, kH - 2, kW - 2, kH - 2, kShadow),
};

constexpr auto kClassicUpPlain = Join(std::array{kCaption}, kClassicPlain);
// Chosen for the up look when both the focus-rectangle property and the ambient default flag are
// set. The bevel moves one pixel inward, and a dark outer frame is drawn after the focus
// rectangle.
constexpr std::array<LookOp, 9> kClassicUpDefault = {
    kCaption,
    Frame(1, 1, kW - 2, kH - 2, kHighlight),
    Frame(2, 2, kW - 4, kH - 4, kLight),
    Line(kW - 2, 1, kW - 2, kH - 1, kDarkShadow),
    Line(kW - 3, 2, kW - 3, kH - 1, kShadow),
    Line(1, kH - 2, kW - 1, kH - 2, kDarkShadow),
    Line(2, kH - 3, kW - 2, kH - 3, kShadow),
    kFocusRect,
    Frame(0, 0, kW, kH, kDarkShadow),
};
// Chosen for the down look only when showFocusRect_ is set: two dark frames and no light edges.
constexpr std::array<LookOp, 4> kClassicDownFocusable = {
    kPressedCaption,
    Frame(0, 0, kW, kH, kDarkShadow),
    Frame(1, 1, kW - 2, kH - 2, kShadow),
    kFocusRect,
};
// Used for the down look when showFocusRect_ is off. It uses kClassicPlain's colours swapped and
// has no focus step.
constexpr std::array<LookOp, 7> kClassicDownSunken = {
    kPressedCaption,
    Frame(0, 0, kW - 1, kH - 1, kDarkShadow),
    Frame(1, 1, kW - 2, kH - 2, kShadow),
    Line(kW - 1, 0, kW - 1, kH, kHighlight),
    Line(kW - 2, 1, kW - 2, kH - 1, kLight),
    Line(0, kH - 1, kW - 1, kH - 1, kHighlight),
    Line(1, kH - 2, kW - 2, kH - 2, kLight),
};
constexpr auto kClassicDisabled = Join(kEngravedCaption, kClassicPlain);

// ---- GradientRounded ----

constexpr std::array<LookOp, 8> GradientBorder(Colour lines, Colour corners) {
    // Each side stops two pixels from its corners, and one pixel sits diagonally inside each
    // corner. For example, the top row covers x = 2 to W - 3, and a corner pixel sits at (1, 1).
    return {
        Line(2, 0, kW - 2, 0, lines), Line(2, kH - 1, kW - 2, kH - 1, lines),
        Line(0, 2, 0, kH - 2, lines), Line(kW - 1, 2, kW - 1, kH - 2, lines),
        Pixel(1, 1, corners),         Pixel(1, kH - 2, corners),
        Pixel(kW - 2, 1, corners),    Pixel(kW - 2, kH - 2, corners),
    };
}

// Fixed colours, so this border does not follow the palette.
constexpr auto kGradientBorder = GradientBorder(Fixed(0x733C00), Fixed(0x7B4D10));

// The gradient covers the control first, and the palette's text colour is set before the caption
// is drawn.
constexpr auto kGradientUpBody =
    Join(std::array{Step(OpKind::GradientUp), TextColour(kText), kCaption}, kGradientBorder);
// The inner blue ring of a focused (or default) button.
constexpr std::array<LookOp, 6> kGradientRing = {
    Frame(1, 2, kW - 2, kH - 4, Fixed(0xE7AE8C)), Line(2, kH - 2, kW - 2, kH - 2, Fixed(0xEF826B)),
    Line(2, 1, kW - 2, 1, Fixed(0xFFE7CE)),       Line(1, 2, kW - 1, 2, Fixed(0xF7D7BD)),
    Line(2, 3, 2, kH - 3, Fixed(0xF0D1B5)),       Line(kW - 3, 3, kW - 3, kH - 3, Fixed(0xF0D1B5)),
};
// Proportional shifts of GradientBase, negative on the bottom and right and positive on the top,
// for an up look with neither focus nor default.
constexpr std::array<LookOp, 8> kGradientBevel = {
    Line(2, kH - 2, kW - 2, kH - 2, P(kGradientBase, -48)),
    Line(1, kH - 3, kW - 2, kH - 3, P(kGradientBase, -32)),
    Line(kW - 2, 2, kW - 2, kH - 2, P(kGradientBase, -36)),
    Line(kW - 3, 3, kW - 3, kH - 3, P(kGradientBase, -24)),
    Line(2, 1, kW - 2, 1, P(kGradientBase, 16)),
    Line(1, 2, kW - 2, 2, P(kGradientBase, 10)),
    Line(1, 2, 1, kH - 2, P(kGradientBase, -5)),
    Line(2, 3, 2, kH - 3, P(kGradientBase, -10)),
};
// DrawLook picks this ring when asDefault or focusShown holds.
constexpr auto kGradientUpRing = Join(kGradientUpBody, kGradientRing);
constexpr auto kGradientUpBevel = Join(kGradientUpBody, kGradientBevel);
// The signs are reversed from kGradientBevel: darker on the top and left, lighter on the bottom
// and right, around PressedBase. One line uses PressedBase unshifted.
constexpr auto kGradientDown = Join(
    std::array{Step(OpKind::GradientDown), TextColour(kText), kPressedCaption}, kGradientBorder,
    std::array{
        Line(2, kH - 2, kW - 2, kH - 2, P(kPressedBase, 16)),
        Line(1, kH - 3, kW - 2, kH - 3, P(kPressedBase, 10)),
        Line(kW - 2, 2, kW - 2, kH - 2, P(kPressedBase, 5)),
        Line(kW - 3, 3, kW - 3, kH - 3, kPressedBase),
        Line(2, 1, kW - 2, 1, P(kPressedBase, -32)),
        Line(1, 2, kW - 2, 2, P(kPressedBase, -24)),
        Line(1, 2, 1, kH - 2, P(kPressedBase, -32)),
        Line(2, 2, 2, kH - 2, P(kPressedBase, -22)),
    });
// A flat fill replaces the gradient. The fill, caption and border all derive from GradientBase:
// the fill is shifted by -24 and the caption by -104.
constexpr auto kGradientDisabled =
    Join(std::array{Fill(0, 0, kW, kH, P(kGradientBase, -24)), TextColour(P(kGradientBase, -104)),
                    kCaption},
         GradientBorder(P(kGradientBase, -84), P(kGradientBase, -72)));

// ---- SoftRounded ----

constexpr std::array<LookOp, 4> SoftBorderLines() {
    return {
        Line(2, 0, kW - 2, 0, kDarkShadow),
        Line(2, kH - 1, kW - 2, kH - 1, kDarkShadow),
        Line(0, 2, 0, kH - 2, kDarkShadow),
        Line(kW - 1, 2, kW - 1, kH - 2, kDarkShadow),
    };
}
constexpr std::array<LookOp, 4> SoftCornerPixels() {
    return {
        Pixel(1, 1, kDarkShadow),
        Pixel(1, kH - 2, kDarkShadow),
        Pixel(kW - 2, 1, kDarkShadow),
        Pixel(kW - 2, kH - 2, kDarkShadow),
    };
}
// Rows 11 to 25 of the up look: the soft bevel inside the border.
constexpr std::array<LookOp, 15> kSoftUpBevel = {
    Pixel(1, 2, kFace),
    Pixel(2, 1, kFace),
    Line(3, 2, kW - 3, 2, kHighlight),
    Line(2, 2, 2, kH - 3, kHighlight),
    Pixel(3, 3, kHighlight),
    Line(kW - 3, 1, kW - 3, kH - 3, kFace),
    Line(1, kH - 3, kW - 3, kH - 3, kFace),
    Pixel(kW - 4, kH - 4, kFace),
    Line(kW - 2, 3, kW - 2, kH - 2, kShadow),
    Line(3, kH - 2, kW - 2, kH - 2, kShadow),
    Pixel(kW - 3, kH - 3, kShadow),
    Pixel(2, kH - 2, kFace),
    Pixel(2, kH - 3, kLight),
    Pixel(kW - 2, 2, kFace),
    Pixel(kW - 3, 2, kLight),
};
// Shared by the up and disabled looks: 4 + 4 + 15 = 23 steps.
constexpr auto kSoftBorderAndBevel = Join(SoftBorderLines(), SoftCornerPixels(), kSoftUpBevel);

// The fill stays inside the one-pixel border, and the caption is drawn before the border and bevel
// so they paint over it.
constexpr auto kSoftUp =
    Join(std::array{Fill(1, 1, kW - 2, kH - 2, kLight), kCaption}, kSoftBorderAndBevel);
// The corner pixels are drawn after the sunken frames, so the frame's pixel at (1, 1) ends up
// DarkShadow. The caption uses kLight on the pressed rectangle.
constexpr auto kSoftDown = Join(
    std::array{Fill(1, 1, kW - 2, kH - 2, S(kShadow, -16)), TextColour(kLight), kPressedCaption},
    SoftBorderLines(),
    std::array{Frame(1, 1, kW - 2, kH - 2, S(kShadow, -64)),
               Frame(2, 2, kW - 4, kH - 4, S(kShadow, -32)), Pixel(2, 2, S(kShadow, -64)),
               Pixel(3, 3, S(kShadow, -32))},
    SoftCornerPixels(),
    std::array{
        Line(kW - 3, 1, kW - 3, kH - 3, kShadow),
        Line(1, kH - 3, kW - 2, kH - 3, kShadow),
        Pixel(kW - 4, kH - 4, kShadow),
        Line(kW - 2, 3, kW - 2, kH - 2, S(kShadow, -16)),
        Line(3, kH - 2, kW - 2, kH - 2, S(kShadow, -16)),
        Pixel(kW - 2, kH - 3, S(kShadow, -32)),
        Pixel(kW - 3, kH - 2, S(kShadow, -32)),
        Pixel(2, kH - 2, S(kShadow, -32)),
        Pixel(2, kH - 3, S(kShadow, -16)),
        Pixel(1, kH - 3, S(kShadow, -16)),
        Pixel(kW - 2, 2, S(kShadow, -32)),
        Pixel(kW - 3, 2, S(kShadow, -16)),
        Pixel(kW - 3, 1, S(kShadow, -16)),
    });
// The same border and bevel as the up look, with the engraved caption drawn between the fill and
// them.
constexpr auto kSoftDisabled =
    Join(std::array{Fill(1, 1, kW - 2, kH - 2, kLight)}, kEngravedCaption, kSoftBorderAndBevel);

// ---- FlatBold ----

constexpr std::array<LookOp, 9> kFlatBoldUp = {
    kBoldOn,
    Fill(1, 1, kW - 1, kH - 1, S(kFace, 12)),
    kCaption,
    Frame(1, 1, kW - 1, kH - 1, kHighlight),
    Frame(0, 0, kW - 1, kH - 1, S(kShadow, -26)),
    Pixel(1, kH - 2, S(kShadow, 26)),
    Pixel(kW - 2, 1, S(kShadow, 26)),
    kFocusBox,
    kBoldRestore,
};
// The caption takes the text colour the redraw set: lines here have a pen of their own.
constexpr std::array<LookOp, 8> kFlatBoldDown = {
    kBoldOn,
    Fill(1, 1, kW - 2, kH - 2, S(kShadow, 16)),
    Frame(0, 0, kW - 1, kH - 1, S(kShadow, -26)),
    Line(kW - 1, 1, kW - 1, kH, kHighlight),
    Line(1, kH - 1, kW - 1, kH - 1, kHighlight),
    kCaption,
    kFocusBox,
    kBoldRestore,
};
// As in the other FlatBold looks, BoldRestore returns the drawing font to the Font property's own
// weight, so a bold Font stays bold.
constexpr std::array<LookOp, 5> kFlatBoldDisabled = {
    kBoldOn, TextColour(kShadow), kCaption, Frame(0, 0, kW, kH, kShadow), kBoldRestore,
};

// ---- FlatFramed ----

constexpr std::array<LookOp, 6> FlatFramedEdges(Colour frames, Colour lines) {
    // Both frames start at their edges, and the lines then repaint the right and bottom sides,
    // including the far corner, because they run to W and H.
    return {
        Frame(0, 0, kW, kH, frames),        Frame(1, 1, kW - 2, kH - 2, frames),
        Line(kW - 1, 0, kW - 1, kH, lines), Line(kW - 2, 1, kW - 2, kH - 1, lines),
        Line(0, kH - 1, kW, kH - 1, lines), Line(1, kH - 2, kW - 1, kH - 2, lines),
    };
}

// The frames take the light colour shifted plainly by 8, and the lines take the shadow colour.
constexpr auto kFlatFramedUp =
    Join(std::array{kCaption}, FlatFramedEdges(S(kLight, 8), kShadow), std::array{kFocusRect});
// The up look's two colours are swapped here.
constexpr auto kFlatFramedDown = Join(
    std::array{kPressedCaption}, FlatFramedEdges(kShadow, S(kLight, 8)), std::array{kFocusRect});
// Has no focus step, and the caption is drawn in the shadow colour.
constexpr auto kFlatFramedDisabled =
    Join(std::array{TextColour(kShadow), kCaption}, FlatFramedEdges(S(kLight, 8), kShadow));

// ---- FlatSimple ----

constexpr std::array<LookOp, 5> kFlatSimpleUp = {
    kCaption,
    Frame(0, 0, kW, kH, kHighlight),
    Line(kW - 1, 0, kW - 1, kH, kShadow),
    Line(0, kH - 1, kW, kH - 1, kShadow),
    kFocusRect,
};
constexpr std::array<LookOp, 5> kFlatSimpleDown = {
    kPressedCaption,
    Frame(0, 0, kW, kH, kShadow),
    Line(kW - 1, 0, kW - 1, kH, kHighlight),
    Line(0, kH - 1, kW - 1, kH - 1, kHighlight),
    kFocusRect,
};
// Draws the up look's frame and shadow lines with an engraved caption and no focus step.
constexpr auto kFlatSimpleDisabled =
    Join(kEngravedCaption, std::array{
                               Frame(0, 0, kW, kH, kHighlight),
                               Line(kW - 1, 0, kW - 1, kH, kShadow),
                               Line(0, kH - 1, kW - 1, kH - 1, kShadow),
                           });

// The step for row counter i of a gradient: -(step x i) to the nearest integer, the step
// being the single-precision spread / H.
std::int32_t GradientShift(float step, std::int32_t i) {
    // The float step is widened to double before multiplying. Example: H = 41 going up gives a
    // step of 25/41 ≈ 0.6098; row 20 gives -CLng(12.195…) = -12, and row 41 gives -25.
    return -vb::CLng(static_cast<double>(step) * i);
}

}  // namespace

// Selects one table by style and look, then applies its steps in order.
void Buton::DrawLook(Look look, bool focusShown) {
    using Ops = std::span<const LookOp>;
    // Any look that is neither Up nor Down takes the disabled table.
    const auto pick = [look](Ops up, Ops down, Ops disabled) {
        return look == Look::Up ? up : look == Look::Down ? down : disabled;
    };
    // Needs both the focus-rectangle property and the ambient default flag. Only the ClassicBevel
    // and GradientRounded up looks read it.
    const bool asDefault = showFocusRect_ && AmbientDisplayAsDefault();
    Ops ops;
    switch (buttonType_) {
        case DoubleBevel:
            ops = pick(kDoubleBevelUp, kDoubleBevelDown, kDoubleBevelDisabled);
            break;
        case ClassicBevel:
            ops = pick(asDefault ? Ops(kClassicUpDefault) : Ops(kClassicUpPlain),
                       showFocusRect_ ? Ops(kClassicDownFocusable) : Ops(kClassicDownSunken),
                       kClassicDisabled);
            break;
        case GradientRounded:
            // Unlike ClassicBevel, the ring also shows whenever focus is actually shown.
            ops = pick(asDefault || focusShown ? Ops(kGradientUpRing) : Ops(kGradientUpBevel),
                       kGradientDown, kGradientDisabled);
            break;
        case SoftRounded:
            ops = pick(kSoftUp, kSoftDown, kSoftDisabled);
            break;
        case FlatBold:
            ops = pick(kFlatBoldUp, kFlatBoldDown, kFlatBoldDisabled);
            break;
        case FlatFramed:
            ops = pick(kFlatFramedUp, kFlatFramedDown, kFlatFramedDisabled);
            break;
        case FlatSimple:
            ops = pick(kFlatSimpleUp, kFlatSimpleDown, kFlatSimpleDisabled);
            break;
        default:
            return;  // any other style shows the plain face
    }
    // focusShown is passed on so that focus steps can be skipped without needing separate tables.
    for (const LookOp& op : ops) Apply(op, focusShown);
}

void Buton::Apply(const LookOp& op, bool focusShown) {
    // Resolves a Pos against the current w_ and h_.
    const auto at = [this](Pos p) {
        return p.add + (p.ref == Ref::W ? w_ : p.ref == Ref::H ? h_ : 0);
    };
    const auto colour = [this](const Colour& c) {
        // Derived the same way as in DrawGradient, so these colours start from the gradient's own
        // bases.
        const gdi::ColorRef gradientBase = ShiftColor(palette_.face, 48, true);
        // base starts as the fixed value, so Slot::Fixed needs no case body.
        gdi::ColorRef base{c.fixed};
        switch (c.slot) {
            case Slot::Face:
                base = palette_.face;
                break;
            case Slot::Light:
                base = palette_.light;
                break;
            case Slot::Highlight:
                base = palette_.highlight;
                break;
            case Slot::Shadow:
                base = palette_.shadow;
                break;
            case Slot::DarkShadow:
                base = palette_.darkShadow;
                break;
            case Slot::Text:
                base = palette_.text;
                break;
            case Slot::GradientBase:
                base = gradientBase;
                break;
            case Slot::PressedBase:
                base = ShiftColor(gradientBase, -32, true);
                break;
            case Slot::Fixed:
                break;
        }
        if (c.shift == Shift::None) return base;
        // The last argument chooses the proportional mode for P colours and the plain mode for S
        // colours.
        return ShiftColor(base, c.amount, c.shift == Shift::Proportional);
    };
    switch (op.kind) {
        case OpKind::Fill:
        case OpKind::Frame:
            // The final flag draws a Frame as an outline and a Fill as solid.
            DrawRect(at(op.a), at(op.b), at(op.c), at(op.d), colour(op.colour),
                     op.kind == OpKind::Frame);
            break;
        case OpKind::Line:
            DrawLine(at(op.a), at(op.b), at(op.c), at(op.d), colour(op.colour));
            break;
        case OpKind::Pixel:
            DrawPixel(at(op.a), at(op.b), colour(op.colour));
            break;
        case OpKind::TextColour:
            SetTextColour(colour(op.colour));
            break;
        case OpKind::Caption:
            // Caption and PressedCaption differ only in the rectangle they pass.
            DrawCaption(textRect_);
            break;
        case OpKind::PressedCaption:
            DrawCaption(pressedTextRect_);
            break;
        case OpKind::FocusRect:
            // The table keeps the step either way; it is drawn only when the caller says focus is
            // shown.
            if (focusShown) DrawFocus();
            break;
        case OpKind::FocusBox:
            if (focusShown) DrawFocusBox();
            break;
        case OpKind::BoldOn:
            SetFontBold(true);
            break;
        case OpKind::BoldRestore:
            // Restores the Font property's bold rather than plain false, so a bold font stays bold
            // after a FlatBold look.
            SetFontBold(font_.Bold());
            break;
        case OpKind::GradientUp:
            DrawGradient(true);
            break;
        case OpKind::GradientDown:
            DrawGradient(false);
            break;
    }
}

// Draws h_ full-width lines, each shifted further as the row counter grows. The up gradient
// spreads 25 from GradientBase over y = 1 to h_. The down gradient spreads 15 from PressedBase
// from y = h_ - 1 up to 0.
void Buton::DrawGradient(bool up) {
    const gdi::ColorRef gradientBase = ShiftColor(palette_.face, 48, true);
    const gdi::ColorRef pressedBase = ShiftColor(gradientBase, -32, true);
    const std::int32_t rows = h_;
    // Example: H = 41 going down gives 15/41 ≈ 0.366, so the last line (i = 41, y = 0) is shifted
    // by -15.
    const float step = (up ? 25.0f : 15.0f) / static_cast<float>(rows);
    for (std::int32_t i = 1; i <= rows; ++i) {
        const std::int32_t y = up ? i : rows - i;
        const gdi::ColorRef base = up ? gradientBase : pressedBase;
        // The line runs from x = 0 to w_ with the end excluded, so it covers the full width.
        DrawLine(0, y, w_, y, ShiftColor(base, GradientShift(step, i), true));
    }
}

void Buton::DrawFocusBox() {
    // The box is placed from the control's size and the caption's text size.
    const gdi::Rect box = FocusBoxFrame(w_, h_, TextWidth(caption_), TextHeight(caption_));
    // Drawn as a one-pixel outline in a fixed colour, not a palette colour.
    DrawRect(box.left, box.top, box.Width(), box.Height(), gdi::ColorRef{0xCC9999}, true);
}

}  // namespace zv
