/*
 * Draws a fatal-error dialog onto a given surface and returns the rectangles of the box and of its
 * OK button. The text is wrapped to a bounded width, and the box is sized to fit the text, the
 * title and the button. The box is then clamped to the screen and centred. The drawing order is
 * face, edge, title bar, text, then the button, so later parts overwrite earlier ones.
 */
#include "platform/backend/message_box.h"

#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"

namespace zv::backend {

namespace {

// A plain dialog of the desktop's classic kind: grey face, dark blue title bar, black text.
constexpr gdi::ColorRef kFace{0xC0C0C0};
constexpr gdi::ColorRef kLight{0xFFFFFF};
constexpr gdi::ColorRef kShadow{0x808080};
constexpr gdi::ColorRef kDark{0x000000};
constexpr gdi::ColorRef kTitleBar{0x800000};
constexpr gdi::ColorRef kTitleText{0xFFFFFF};
constexpr gdi::ColorRef kText{0x000000};

constexpr int kMargin = 16;
constexpr int kTitleHeight = 22;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kMinTextWidth = 220;
constexpr int kMaxTextWidth = 460;

// A raised 3-D edge: light top and left, dark bottom and right.
void DrawRaisedEdge(gdi::Surface screen, gdi::Rect r) {
    // The dark bottom and right lines are drawn after the light top and left ones, so the corners
    // they share end up dark. The shadow lines sit one pixel inside.
    gdi::FillRect(screen, {r.left, r.top, r.right, r.top + 1}, kLight);
    gdi::FillRect(screen, {r.left, r.top, r.left + 1, r.bottom}, kLight);
    gdi::FillRect(screen, {r.left, r.bottom - 1, r.right, r.bottom}, kDark);
    gdi::FillRect(screen, {r.right - 1, r.top, r.right, r.bottom}, kDark);
    gdi::FillRect(screen, {r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, kShadow);
    gdi::FillRect(screen, {r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, kShadow);
}

}  // namespace

MessageBoxLayout DrawMessageBox(gdi::Surface screen, std::string_view title,
                                std::string_view text) {
    const auto textFont = gdi::Font::Get({"Arial", 10, false});
    const auto titleFont = gdi::Font::Get({"Arial", 10, true});
    constexpr unsigned kTextFlags = gdi::kDtWordBreak | gdi::kDtNoPrefix | gdi::kDtExpandTabs;

    // Example: on a screen 1024 wide, widest is 960 and wrap is 460. On a screen 200 wide, both
    // are 220.
    const int widest = std::max(kMinTextWidth, screen.Width() - 4 * kMargin);
    const int wrap = std::min(kMaxTextWidth, widest);
    const gdi::Size textSize = gdi::MeasureText(*textFont, text, kTextFlags, wrap);
    // The title is given 8 pixels of padding on each side.
    const int titleWidth = titleFont->Width(title) + 2 * 8;
    // Subtracting the margins lets a long title widen the box just enough to fit its title bar.
    const int innerWidth = std::max({kMinTextWidth, textSize.width, titleWidth - 2 * kMargin});
    // Width and height are clamped to the screen, so the centring offsets below are never
    // negative.
    const int width = std::min(innerWidth + 2 * kMargin, screen.Width());
    const int height =
        std::min(kTitleHeight + kMargin + textSize.height + kMargin + kButtonHeight + kMargin,
                 screen.Height());
    // Example: with a screen 1024 wide and a box 252 wide, the box's left edge is at 386.
    const gdi::Rect box = gdi::Rect::FromSize((screen.Width() - width) / 2,
                                              (screen.Height() - height) / 2, width, height);

    gdi::FillRect(screen, box, kFace);
    DrawRaisedEdge(screen, box);
    gdi::DeviceContext dc{screen};

    const gdi::Rect titleBar{box.left + 3, box.top + 3, box.right - 3, box.top + kTitleHeight};
    gdi::FillRect(screen, titleBar, kTitleBar);
    dc.font = titleFont.get();
    dc.textColor = kTitleText;
    gdi::DrawText(dc, title, {titleBar.left + 6, titleBar.top, titleBar.right, titleBar.bottom},
                  gdi::kDtVCenter | gdi::kDtSingleLine | gdi::kDtNoPrefix);

    // The text area stops two margins plus the button's height above the box bottom, which keeps
    // it clear of the button row.
    const gdi::Rect textArea{box.left + kMargin, box.top + kTitleHeight + kMargin,
                             box.right - kMargin, box.bottom - 2 * kMargin - kButtonHeight};
    dc.font = textFont.get();
    dc.textColor = kText;
    gdi::DrawText(dc, text, textArea, kTextFlags);

    // The button is centred horizontally and sits one margin above the box's bottom edge.
    const gdi::Rect ok =
        gdi::Rect::FromSize(box.left + (width - kButtonWidth) / 2,
                            box.bottom - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
    gdi::FrameRect(screen, ok, kDark);  // the default button's extra frame
    // The raised edge is drawn one pixel inside the black frame, so both outlines show.
    DrawRaisedEdge(screen, {ok.left + 1, ok.top + 1, ok.right - 1, ok.bottom - 1});
    gdi::DrawText(dc, "OK", ok, gdi::kDtCenter | gdi::kDtVCenter | gdi::kDtSingleLine);
    gdi::DrawFocusRect(dc, {ok.left + 4, ok.top + 4, ok.right - 4, ok.bottom - 4});
    // The caller gets back both rectangles; the button's rectangle is there to test where the user
    // clicks.
    return {box, ok};
}

}  // namespace zv::backend
