// Feeds arbitrary bytes to the help text's parser as the content of a help file, and checks what
// must hold for any text: the title is one trimmed line, every block is a non-empty trimmed
// line, and the document written back in the help format parses to the same document. Then the
// document is measured and drawn as the viewer lays it out, at a width that the input's length
// picks.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
#include "platform/help_viewer.h"

namespace {

using zv::HelpBlock;
using zv::HelpBlockKind;
using zv::HelpDocument;

constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr unsigned kBlockFlags = zv::gdi::kDtWordBreak | zv::gdi::kDtNoPrefix;
constexpr unsigned kTitleFlags =
    zv::gdi::kDtSingleLine | zv::gdi::kDtVCenter | zv::gdi::kDtNoPrefix;

void Check(bool ok) {
    if (!ok) std::abort();
}

// One line without blanks at either end.
bool TrimmedLine(std::string_view text) {
    if (text.find('\n') != std::string_view::npos) return false;
    return text.empty() || (kBlanks.find(text.front()) == std::string_view::npos &&
                            kBlanks.find(text.back()) == std::string_view::npos);
}

// The document in the help format: the title line, then each block after a blank line.
std::string Write(const HelpDocument& doc) {
    std::string text = "# " + doc.title + "\n";
    for (const HelpBlock& block : doc.blocks) {
        text += "\n";
        if (block.kind == HelpBlockKind::Heading) text += "## ";
        if (block.kind == HelpBlockKind::Bullet) text += "- ";
        text += block.text + "\n";
    }
    return text;
}

// Measures every block as the viewer lays the document out, wrapping at width, and draws the
// blocks that reach into a page of a few lines, as the viewer paints, scrolled by half a line so
// that the first block is partly out of view. Then the title, as the title bar draws it.
void Draw(const HelpDocument& doc, int width) {
    static const auto title = zv::gdi::Font::Get({.face = "Arial", .points = 12, .bold = true});
    static const auto heading = zv::gdi::Font::Get({.face = "Arial", .points = 14, .bold = true});
    static const auto body = zv::gdi::Font::Get({.face = "Arial", .points = 11});
    zv::gdi::OwnedSurface page(width, 6 * body->Height());
    zv::gdi::DeviceContext dc{.surface = page.View(), .textColor = zv::gdi::ColorRef{0x202020}};
    int top = -body->Height() / 2;
    for (const HelpBlock& block : doc.blocks) {
        dc.font = block.kind == HelpBlockKind::Heading ? heading.get() : body.get();
        const zv::gdi::Size size = zv::gdi::MeasureText(*dc.font, block.text, kBlockFlags, width);
        Check(size.height >= dc.font->Height() && size.height % dc.font->Height() == 0);
        Check(size.width >= 0);
        if (top < page.Height()) {
            zv::gdi::DrawText(dc, block.text, {0, top, width, top + size.height}, kBlockFlags);
        }
        top += size.height;
    }
    dc.font = title.get();
    const zv::gdi::Size size = zv::gdi::MeasureText(*title, doc.title, kTitleFlags);
    Check(size.height == title->Height());
    zv::gdi::DrawText(dc, doc.title, {0, 0, width, page.Height()}, kTitleFlags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HelpDocument doc = zv::ParseHelpText(text);
    Check(TrimmedLine(doc.title));
    for (const HelpBlock& block : doc.blocks) {
        Check(!block.text.empty());
        Check(TrimmedLine(block.text));
    }
    Check(zv::ParseHelpText(Write(doc)) == doc);
    Draw(doc, 24 + static_cast<int>(size % 400));
    return 0;
}
