/*
 * Parses a plain help text into a title and heading, bullet and paragraph blocks, and shows it in
 * a form that paints its own title bar, close box, text and scroll bar. Open loads the document,
 * sizes the window to a share of the screen and calls LayOut, which wraps every block to the
 * content width and records the placed rectangles, the text height and whether a scroll bar is
 * needed; the scroll, thumb and paint methods read those results. Page turns keys and mouse input
 * into scroll, drag and close calls.
 */
#include "platform/help_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/backend/key_codes.h"
#include "platform/forms/control.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "platform/vb/datafile.h"

namespace zv {

// ---- the help text ----

namespace {

std::string_view Trim(std::string_view s) {
    // Newlines are not listed because lines are already split at "\n"; "\r" is trimmed so CR LF
    // files read like LF ones.
    constexpr std::string_view kBlanks = " \t\r\f\v";
    const std::size_t first = s.find_first_not_of(kBlanks);
    // All blanks: empty, which the parser reads as a blank line.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Whether trimmed line begins with marker ("## ") or is the bare marker ("##"); rest gets the
// text after it.
bool TakeMarker(std::string_view line, std::string_view marker, std::string_view& rest) {
    // The marker without its trailing space: "## " gives "##", so a line of just "##" still
    // counts.
    const std::string_view bare = marker.substr(0, marker.size() - 1);
    if (line == bare) {
        rest = {};
        return true;
    }
    if (!line.starts_with(marker)) return false;
    rest = Trim(line.substr(marker.size()));
    return true;
}

class HelpParser {
public:
    void Line(std::string_view line, bool first) {
        const std::string_view t = Trim(line);
        std::string_view rest;
        // Only the first line can be a title; "# x" on a later line is plain paragraph text.
        if (first && TakeMarker(t, "# ", rest)) {
            doc_.title = std::string(rest);
        } else if (t.empty()) {
            open_ = false;
        } else if (TakeMarker(t, "## ", rest)) {
            doc_.blocks.push_back({HelpBlockKind::Heading, std::string(rest)});
            open_ = false;
        } else if (TakeMarker(t, "- ", rest)) {
            doc_.blocks.push_back({HelpBlockKind::Bullet, std::string(rest)});
            open_ = true;
        } else if (open_) {
            std::string& text = doc_.blocks.back().text;
            if (!text.empty()) text += ' ';
            text += t;
        } else {
            doc_.blocks.push_back({HelpBlockKind::Paragraph, std::string(t)});
            open_ = true;
        }
    }

    HelpDocument Finish() {
        // A bare "- " or "## " with nothing after it shows nothing.
        std::erase_if(doc_.blocks, [](const HelpBlock& b) { return b.text.empty(); });
        return std::move(doc_);
    }

private:
    HelpDocument doc_;
    bool open_ = false;  // a paragraph or item that the next text line continues
};

HelpDocument MessageDocument(std::string message) {
    HelpDocument doc;
    doc.blocks.push_back({HelpBlockKind::Paragraph, std::move(message)});
    return doc;
}

// A help text is a few pages; a file of more than 16 MiB is none.
constexpr std::uintmax_t kMaxHelpFileBytes = std::uintmax_t{16} << 20;

}  // namespace

HelpDocument ParseHelpText(std::string_view text) {
    // A UTF-8 byte order mark would otherwise stay at the start of the first line and hide a "# "
    // title.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    HelpParser parser;
    bool first = true;
    while (!text.empty()) {
        // A last line without "\n" is still read; a final "\n" adds no empty line, since the loop
        // stops on empty text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        parser.Line(text.substr(0, end), first);
        first = false;
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parser.Finish();
}

HelpDocument LoadHelpDocument(const std::filesystem::path& file) {
    // Failures become one-paragraph documents with no title, so the viewer still opens and shows
    // kDefaultHelpTitle.
    if (file.empty()) return MessageDocument("No help file has been named.");
    const std::string unreadable = "The help file " + file.string() + " could not be opened.";
    // Only an ordinary file of a help file's size is read, never waited on: a named pipe, a
    // device or a file far larger than any help text cannot be opened as help.
    std::string text;
    if (vb::ReadOrdinaryFile(file, kMaxHelpFileBytes, text) != vb::FileRead::Read) {
        return MessageDocument(unreadable);
    }
    return ParseHelpText(text);
}

gdi::Size HelpViewerSize(int screenWidth, int screenHeight) {
    const auto share = [](int screen, double fraction, int least) {
        // E.g. a 1920x1080 screen gives 1344x864; a 600x400 one gives 480x360, the least sizes; a
        // screen smaller than those caps the size at the screen.
        const int wanted = std::max(least, static_cast<int>(std::lround(screen * fraction)));
        return std::min(wanted, screen);
    };
    return {share(screenWidth, 0.7, 480), share(screenHeight, 0.8, 360)};
}

// ---- the window ----

namespace {

constexpr gdi::ColorRef kTitleColor{0x800000};  // dark blue (&H00800000&)
constexpr gdi::ColorRef kTitleTextColor{0xFFFFFF};
constexpr gdi::ColorRef kPaperColor{0xFFFFFF};
constexpr gdi::ColorRef kTextColor{0x202020};
// Track and thumb take the standard scheme's 3D-light and button-shadow colours.
constexpr gdi::ColorRef kTrackColor = gdi::GetSysColor(gdi::kColor3dLight);
constexpr gdi::ColorRef kThumbColor = gdi::GetSysColor(gdi::kColorBtnShadow);

constexpr int kBorder = 1;           // frame around the window, in the title bar's colour
constexpr int kTitlePadding = 12;    // title bar height over the title font's line height
constexpr int kTitleTextLeft = 10;   // where the title text starts
constexpr int kMargin = 16;          // between the content area's sides and the text
constexpr int kTopMargin = 12;       // above the first and below the last block
constexpr int kBulletIndent = 22;    // a bullet item's text, from the left margin
constexpr int kBulletSignLeft = 6;   // the bullet sign, from the left margin
constexpr int kScrollBarWidth = 16;  // the scroll bar along the content area's right side
constexpr int kMinThumb = 20;
constexpr int kWheelLines = 3;  // lines scrolled per notch of the wheel
constexpr int kCrossInset = 9;  // the close box's "x", inside the box

// No prefixes, so "&" in help text shows as written.
constexpr unsigned kTextFlags = gdi::kDtWordBreak | gdi::kDtNoPrefix;
constexpr std::string_view kBulletSign = "\u2022";

using backend::kKeyDown;
using backend::kKeyEnd;
using backend::kKeyEscape;
using backend::kKeyHome;
using backend::kKeyPageDown;
using backend::kKeyPageUp;
using backend::kKeySpace;
using backend::kKeyUp;

int Floor(double v) {
    // Floor, not truncation: a point at x = -0.5 becomes -1, outside the window, rather than 0.
    return static_cast<int>(std::floor(v));
}

}  // namespace

// The one control of the viewer: it covers the window, takes the focus and the input, and
// paints the whole window.
class HelpViewer::Page : public forms::Control {
public:
    explicit Page(HelpViewer& viewer) : Control(viewer), viewer_(viewer) {}

    bool CanFocus() const override { return true; }
    void Paint(gdi::Surface target, gdi::Point origin) override {
        // Where the page lands in target; PaintWindow draws from (0, 0), so only a target exactly
        // the page's size takes it directly.
        const gdi::Rect page = PixelBounds().Offset(origin.x, origin.y);
        if (page == target.Bounds()) {
            viewer_.PaintWindow(target);
            return;
        }
        // Only a part of the window is shown again: paint it whole aside, then copy the part.
        gdi::OwnedSurface whole(page.Width(), page.Height());
        viewer_.PaintWindow(whole.View());
        gdi::BitBlt(target, page.left, page.top, page.Width(), page.Height(), whole.View(), 0, 0,
                    gdi::Rop::SrcCopy);
    }

    void HandleKeyDown(int& keyCode, int shift) override {
        // Both steps are read before the switch; each follows the body font and the current
        // content height.
        const int line = viewer_.LineStep();
        const int page = viewer_.PageStep();
        switch (keyCode) {
            case kKeyEscape:
                viewer_.Close();
                keyCode = 0;  // the key is spent; the form below must not see it
                return;
            case kKeyUp:
                viewer_.ScrollBy(-line);
                break;
            case kKeyDown:
                viewer_.ScrollBy(line);
                break;
            case kKeyPageUp:
                viewer_.ScrollBy(-page);
                break;
            case kKeyPageDown:
                viewer_.ScrollBy(page);
                break;
            case kKeySpace:
                // Space pages down; with Shift held it pages up.
                viewer_.ScrollBy((shift & backend::kShiftMask) != 0 ? -page : page);
                break;
            case kKeyHome:
                viewer_.ScrollTo(0);
                break;
            case kKeyEnd:
                viewer_.ScrollTo(viewer_.MaxScrollTop());
                break;
            default:
                break;
        }
    }

    void HandleMouseWheel(int delta) override {
        // A positive delta scrolls up: with a LineStep of 17, one notch moves 51 pixels.
        viewer_.ScrollBy(-delta * kWheelLines * viewer_.LineStep());
    }

    void HandleMouseDown(const forms::MouseArgs& e) override {
        if (e.button != backend::kLeftButton) return;
        const int x = Floor(e.x);
        const int y = Floor(e.y);
        // Closing waits for the release: the press is only remembered here, and HandleMouseUp
        // closes when both are in the box.
        closePressed_ = viewer_.CloseBoxRect().Contains(x, y);
        // Without a scroll bar the track is empty and contains nothing.
        if (!viewer_.ScrollTrackRect().Contains(x, y)) return;
        const gdi::Rect thumb = viewer_.ScrollThumbRect();
        if (thumb.Contains(x, y)) {
            dragOffset_ = y - thumb.top;
            dragging_ = true;
        } else {
            // A click on the track above or below the thumb pages toward the click.
            viewer_.ScrollBy(y < thumb.top ? -viewer_.PageStep() : viewer_.PageStep());
        }
    }

    void HandleMouseMove(const forms::MouseArgs& e) override {
        // Here button is tested as a bit mask of held buttons, so the drag follows only while the
        // left one is down.
        if (dragging_ && (e.button & backend::kLeftButton) != 0) {
            // Subtracting the grab offset keeps the thumb under the same point of the pointer.
            viewer_.DragThumbTo(Floor(e.y) - dragOffset_);
        }
    }

    void HandleMouseUp(const forms::MouseArgs& e) override {
        if (e.button != backend::kLeftButton) return;
        const bool close = closePressed_ && viewer_.CloseBoxRect().Contains(Floor(e.x), Floor(e.y));
        closePressed_ = false;
        // Any left release ends a drag and a pending close.
        dragging_ = false;
        if (close) viewer_.Close();
    }

private:
    HelpViewer& viewer_;
    bool closePressed_ = false;
    bool dragging_ = false;
    int dragOffset_ = 0;  // from the thumb's top to where it was grabbed
};

HelpViewer::HelpViewer(forms::Application& app)
    : Form(app),
      titleFont_(gdi::Font::Get({.face = "Arial", .points = 12, .bold = true})),
      headingFont_(gdi::Font::Get({.face = "Arial", .points = 14, .bold = true})),
      bodyFont_(gdi::Font::Get({.face = "Arial", .points = 11})),
      page_(std::make_unique<Page>(*this)) {
    SetCaption(std::string(kDefaultHelpTitle));
    SetScaleMode(forms::ScaleMode::Pixel);
    SetWindowState(forms::WindowState::Normal);
    SetBackColor(kPaperColor);
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::Open(const std::filesystem::path& file) {
    document_ = LoadHelpDocument(file);
    size_ = HelpViewerSize(App().ScreenWidthPixels(), App().ScreenHeightPixels());
    SetClientSize(static_cast<double>(size_.width) * forms::kTwipsPerPixel,
                  static_cast<double>(size_.height) * forms::kTwipsPerPixel);
    page_->Move(0, 0, size_.width, size_.height);
    // LayOut reads size_ through ContentRect, so it must follow the sizing; the new document then
    // starts at its top.
    LayOut();
    scrollTop_ = 0;
    App().Invalidate();
    Show();
}

std::string_view HelpViewer::ShownTitle() const {
    return document_.title.empty() ? kDefaultHelpTitle : std::string_view(document_.title);
}

int HelpViewer::MaxScrollTop() const {
    // E.g. a 1000-pixel text in a 600-pixel content area scrolls at most 400; a text that fits
    // gives 0.
    return std::max(0, documentHeight_ - ContentRect().Height());
}

void HelpViewer::ScrollTo(int top) {
    const int clamped = std::clamp(top, 0, MaxScrollTop());
    // Nothing to repaint when the clamped value is unchanged, e.g. scrolling down at the end.
    if (clamped == scrollTop_) return;
    scrollTop_ = clamped;
    page_->Invalidate();
}

int HelpViewer::LineStep() const {
    return bodyFont_->Height();
}

int HelpViewer::PageStep() const {
    // One line less than the view keeps a line of the previous page in sight, but never less than
    // one line: 600 and 17 give 583.
    return std::max(LineStep(), ContentRect().Height() - LineStep());
}

gdi::Rect HelpViewer::TitleBarRect() const {
    // Title font height plus 12 pixels, never taller than the window.
    const int height = std::min(size_.height, titleFont_->Height() + kTitlePadding);
    return {0, 0, size_.width, height};
}

gdi::Rect HelpViewer::CloseBoxRect() const {
    const gdi::Rect bar = TitleBarRect();
    // A square at the bar's right end, as wide as the bar is tall, clamped at x = 0 in a narrow
    // window.
    return {std::max(0, bar.right - bar.Height()), bar.top, bar.right, bar.bottom};
}

gdi::Rect HelpViewer::ContentRect() const {
    const gdi::Rect r{kBorder, TitleBarRect().bottom, size_.width - kBorder,
                      size_.height - kBorder};
    // A window too small for frame and title bar gets a zero-size rectangle, so Width and Height
    // never go negative in LayOut and the scroll maths.
    return r.Empty() ? gdi::Rect{r.left, r.top, r.left, r.top} : r;
}

gdi::Rect HelpViewer::ScrollTrackRect() const {
    if (!hasScrollBar_) return {};
    const gdi::Rect c = ContentRect();
    // The right 16 pixels of the content area, or all of it when narrower.
    return {std::max(c.left, c.right - kScrollBarWidth), c.top, c.right, c.bottom};
}

gdi::Rect HelpViewer::ScrollThumbRect() const {
    if (!hasScrollBar_) return {};
    const gdi::Rect track = ScrollTrackRect();
    const int trackHeight = track.Height();
    // The thumb is to the track what the visible part is to the whole text.
    const double visible =
        static_cast<double>(ContentRect().Height()) / std::max(1, documentHeight_);
    // The max above keeps the division defined for a zero text height. E.g. track 600, content
    // 600, text 1000: height 360, range 240, and at scrollTop_ 200 of 400 the offset is 120. The
    // thumb keeps at least 20 pixels unless the track is shorter.
    const int height = std::clamp(static_cast<int>(std::lround(trackHeight * visible)),
                                  std::min(kMinThumb, trackHeight), trackHeight);
    const int range = trackHeight - height;
    const int maxTop = MaxScrollTop();
    const int offset =
        maxTop > 0 ? static_cast<int>(std::lround(static_cast<double>(range) * scrollTop_ / maxTop))
                   : 0;
    return gdi::Rect::FromSize(track.left, track.top + offset, track.Width(), height);
}

void HelpViewer::DragThumbTo(int thumbTop) {
    const gdi::Rect track = ScrollTrackRect();
    const int range = track.Height() - ScrollThumbRect().Height();
    // A thumb that fills the track cannot be dragged.
    if (range <= 0) return;
    // The inverse of ScrollThumbRect's offset: with range 240, a thumb top 120 below the track's
    // top gives 0.5, so 200 of 400; ScrollTo clamps drags past either end.
    const double fraction = static_cast<double>(thumbTop - track.top) / range;
    ScrollTo(static_cast<int>(std::lround(fraction * MaxScrollTop())));
}

const gdi::Font& HelpViewer::FontOf(HelpBlockKind kind) const {
    return kind == HelpBlockKind::Heading ? *headingFont_ : *bodyFont_;
}

void HelpViewer::LayOut() {
    const int width = ContentRect().Width();
    // The first try assumes no scroll bar and uses the full width less the right margin.
    hasScrollBar_ = false;
    if (LayOutForWidth(width - kMargin) > ContentRect().Height()) {
        // The text does not fit: make room for the scroll bar and wrap again, narrower.
        hasScrollBar_ = true;
        // Its height is not checked again; the bar stays.
        LayOutForWidth(width - kScrollBarWidth - kMargin);
    }
}

// Places every block between the left margin and textRight (content-area pixels) and returns
// the height of the whole text.
int HelpViewer::LayOutForWidth(int textRight) {
    placed_.clear();
    const int line = LineStep();
    int y = kTopMargin;
    for (std::size_t i = 0; i < document_.blocks.size(); ++i) {
        const HelpBlockKind kind = document_.blocks[i].kind;
        // Gaps: a full line before a heading, a quarter line after a heading or between bullets,
        // half a line otherwise; with a 17-pixel line that is 17, 4 and 8.
        if (i > 0) {
            const HelpBlockKind previous = document_.blocks[i - 1].kind;
            if (kind == HelpBlockKind::Heading) {
                y += line;
            } else if (previous == HelpBlockKind::Heading ||
                       (previous == HelpBlockKind::Bullet && kind == HelpBlockKind::Bullet)) {
                y += line / 4;
            } else {
                y += line / 2;
            }
        }
        const int left = kMargin + (kind == HelpBlockKind::Bullet ? kBulletIndent : 0);
        // At least 1 pixel, so a very narrow window still gives MeasureText a positive width.
        const int width = std::max(1, textRight - left);
        const gdi::Size size =
            gdi::MeasureText(FontOf(kind), document_.blocks[i].text, kTextFlags, width);
        // Rectangles are in content coordinates before scrolling, and in order of y, which
        // PaintContent relies on.
        placed_.push_back({i, gdi::Rect::FromSize(left, y, width, size.height)});
        y += size.height;
    }
    // The bottom margin counts in the height, so scrolling to the end shows it.
    documentHeight_ = y + kTopMargin;
    return documentHeight_;
}

void HelpViewer::PaintWindow(gdi::Surface area) {
    // Filled whole first; the title bar and content then cover all but the 1-pixel frame, and the
    // scroll bar is drawn last over the content's right strip.
    gdi::FillRect(area, area.Bounds(), kTitleColor);  // the border
    PaintTitleBar(area);
    // Subregion makes content coordinates start at (0, 0), as placed_ uses them.
    PaintContent(area.Subregion(ContentRect()));
    if (hasScrollBar_) PaintScrollBar(area);
}

void HelpViewer::PaintTitleBar(gdi::Surface area) {
    const gdi::Rect bar = TitleBarRect();
    const gdi::Rect box = CloseBoxRect();
    gdi::FillRect(area, bar, kTitleColor);
    gdi::DeviceContext dc{.surface = area,
                          .penColor = kTitleTextColor,
                          .penWidth = 2,
                          .textColor = kTitleTextColor,
                          .font = titleFont_.get()};
    // The title text stops where the close box begins.
    const gdi::Rect textRect{bar.left + kTitleTextLeft, bar.top, box.left, bar.bottom};
    gdi::DrawText(dc, ShownTitle(), textRect,
                  gdi::kDtSingleLine | gdi::kDtVCenter | gdi::kDtNoPrefix);
    const gdi::Rect cross{box.left + kCrossInset, box.top + kCrossInset, box.right - kCrossInset,
                          box.bottom - kCrossInset};
    // A bar of 18 pixels or less leaves no room for the cross.
    if (cross.Empty()) return;
    // Two diagonals, drawn with the dc's 2-pixel pen.
    gdi::MoveToEx(dc, cross.left, cross.top);
    gdi::LineTo(dc, cross.right, cross.bottom);
    gdi::MoveToEx(dc, cross.left, cross.bottom);
    gdi::LineTo(dc, cross.right, cross.top);
}

void HelpViewer::PaintContent(gdi::Surface content) {
    if (content.Empty()) return;
    content.Fill(gdi::ToPixel(kPaperColor));
    gdi::DeviceContext dc{.surface = content, .textColor = kTextColor};
    for (const PlacedBlock& placed : placed_) {
        const gdi::Rect r = placed.rect.Offset(0, -scrollTop_);
        // Blocks entirely above the view are skipped; since placed_ is in order of y, the first
        // block below it ends the loop.
        if (r.bottom <= 0) continue;
        if (r.top >= content.Height()) break;
        const HelpBlock& block = document_.blocks[placed.block];
        dc.font = &FontOf(block.kind);
        if (block.kind == HelpBlockKind::Bullet) {
            // The sign sits in the indent, one line tall, from 6 pixels past the margin to the
            // text's left.
            const gdi::Rect sign{kMargin + kBulletSignLeft, r.top, r.left, r.top + LineStep()};
            gdi::DrawText(dc, kBulletSign, sign, gdi::kDtSingleLine | gdi::kDtNoPrefix);
        }
        // DrawText clips to r and the content surface, so partly visible blocks are cut at its
        // edges.
        gdi::DrawText(dc, block.text, r, kTextFlags);
    }
}

void HelpViewer::PaintScrollBar(gdi::Surface area) {
    gdi::FillRect(area, ScrollTrackRect(), kTrackColor);
    const gdi::Rect thumb = ScrollThumbRect();
    // The thumb is inset 2 pixels at the sides and 1 at the ends, so the track shows around it.
    gdi::FillRect(area, {thumb.left + 2, thumb.top + 1, thumb.right - 2, thumb.bottom - 1},
                  kThumbColor);
}

// ---- the dialog ----

HelpDialog::HelpDialog(forms::Application& app) : viewer_(app) {}

}  // namespace zv
