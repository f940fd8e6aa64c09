#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"

namespace zv::gdi {

// Format flags of DrawText, with the Win32 values.
inline constexpr unsigned kDtTop = 0x0;
inline constexpr unsigned kDtLeft = 0x0;
inline constexpr unsigned kDtCenter = 0x1;
inline constexpr unsigned kDtRight = 0x2;
inline constexpr unsigned kDtVCenter = 0x4;
inline constexpr unsigned kDtBottom = 0x8;
inline constexpr unsigned kDtWordBreak = 0x10;
inline constexpr unsigned kDtSingleLine = 0x20;
inline constexpr unsigned kDtExpandTabs = 0x40;
inline constexpr unsigned kDtNoClip = 0x100;
inline constexpr unsigned kDtNoPrefix = 0x800;

/// @brief Draws UTF-8 text in r in dc.font (the default font when it is null) and
/// dc.textColor, blended over what is there without a background box.
///
/// Lines break at "\r\n", "\n" and "\r" unless kDtSingleLine, and with kDtWordBreak also at
/// blanks so that each line fits r's width (a word wider than r stays whole). Lines are
/// Height() apart and aligned left, centred (left + (width - line width) / 2, truncated) or
/// right. The first line is at r.top; a single line (kDtSingleLine) can instead be centred
/// vertically, top = r.top + (r.Height() - Height()) / 2 truncated, or set on r.bottom;
/// several lines always start at r.top. Unless kDtNoPrefix, "&" hides itself and underlines
/// the next character, "&&" shows one "&", and a final lone "&" shows nothing. With
/// kDtExpandTabs a tab moves to the next multiple of 8 average character widths from the
/// line's start. Clipped to r unless kDtNoClip, and always to dc.surface.
void DrawText(DeviceContext& dc, std::string_view text, Rect r, unsigned flags);

/// @brief The size DrawText gives text with these flags: the widest line's width and
/// Height() per line. Prefixes and tabs count as drawn ("&&" measures as one "&"). With
/// kDtWordBreak lines break to fit wrapWidth. Empty text is one empty line: {0, Height()}.
Size MeasureText(const Font& font, std::string_view text, unsigned flags, int wrapWidth = 0);

/// @brief Appends c to out in UTF-8 (the reverse of NextCodePoint).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace zv::gdi
