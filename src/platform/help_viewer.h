#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

// The help file format (UTF-8 text, "\n" or "\r\n" line ends, an optional byte-order mark):
//
//   # Zarvellion Help           the first line, when it starts with "# ", is the title
//   ## Playing                  a line starting with "## " is a section heading
//   Balls show their colours    any other line is paragraph text; consecutive lines are
//   for a moment.               joined with one space into one paragraph
//                               a blank line ends a paragraph or a bullet item
//   - Esc pauses the game.      "- " starts a bullet item; the lines after it, up to a blank
//   - X leaves the game and     line, a heading or the next "- ", continue the item
//     returns to the menu.
//
// Leading and trailing blanks of every line are ignored. A heading ends the paragraph or item
// before it. A "# " line after the first is ordinary paragraph text.

namespace zv {

enum class HelpBlockKind { Heading, Paragraph, Bullet };

/// @brief One block of a help text: a section heading, a paragraph or a bullet item.
struct HelpBlock {
    HelpBlockKind kind = HelpBlockKind::Paragraph;
    std::string text;
    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

/// @brief A parsed help text: its title (empty when the text has none) and its blocks in order.
struct HelpDocument {
    std::string title;
    std::vector<HelpBlock> blocks;
    friend bool operator==(const HelpDocument&, const HelpDocument&) = default;
};

/// @brief Parses a help text in the format described at the top of this header.
HelpDocument ParseHelpText(std::string_view text);

/// @brief Reads and parses a help file. A file that is missing or cannot be read gives a
/// document with one paragraph: "The help file <file> could not be opened."
HelpDocument LoadHelpDocument(const std::filesystem::path& file);

/// @brief The title bar's text when the help text has no title of its own.
inline constexpr std::string_view kDefaultHelpTitle = "Zarvellion Help";

/// @brief The help engine's command "show this help file" (HELP_FORCEFILE).
inline constexpr int kHelpForceFile = 9;

/// @brief The viewer window's size in pixels on a screen of the given size: 70% of the width
/// and 80% of the height, at least 480 x 360, never larger than the screen.
gdi::Size HelpViewerSize(int screenWidth, int screenHeight);

/// @brief The help window: a centred form with a title bar, a close box, the help text
/// word-wrapped to the window's width and a vertical scroll bar when the text is longer than
/// the window.
///
/// Keys: Up/Down scroll a line, PageUp/PageDown and Space (Shift+Space back) a page,
/// Home/End to the start and the end, Esc closes. The mouse wheel scrolls three lines a notch;
/// a click on the scroll bar's track pages towards it; the thumb can be dragged; a click on the
/// close box closes. Closing hides the window, so the form below becomes active again.
class HelpViewer : public forms::Form {
public:
    explicit HelpViewer(forms::Application& app);
    ~HelpViewer() override;

    /// Reads file (a missing or unreadable one shows a message naming it), scrolls to the top
    /// and shows the window in front of every form, active. Returns at once.
    void Open(const std::filesystem::path& file);
    /// Hides the window.
    void Close() { Hide(); }

    const HelpDocument& Document() const { return document_; }
    /// The title bar's text: the document's title, or kDefaultHelpTitle when it has none.
    std::string_view ShownTitle() const;

    /// How far the text is scrolled, in pixels from its top: 0 to MaxScrollTop().
    int ScrollTop() const { return scrollTop_; }
    int MaxScrollTop() const;
    /// Scrolls to top, clamped to 0..MaxScrollTop().
    void ScrollTo(int top);
    void ScrollBy(int delta) { ScrollTo(scrollTop_ + delta); }
    /// The distance of a line step (a line of body text) and of a page step (the text area's
    /// height less one line), in pixels.
    int LineStep() const;
    int PageStep() const;

    // The window's parts, in pixels of the form.
    gdi::Rect TitleBarRect() const;
    gdi::Rect CloseBoxRect() const;
    /// The area below the title bar where the text (and the scroll bar) are drawn.
    gdi::Rect ContentRect() const;
    bool HasScrollBar() const { return hasScrollBar_; }
    /// The scroll bar's track and thumb; empty rectangles when there is no scroll bar.
    gdi::Rect ScrollTrackRect() const;
    gdi::Rect ScrollThumbRect() const;
    /// Height of the laid-out text, margins included, in pixels.
    int DocumentHeight() const { return documentHeight_; }

private:
    class Page;
    struct PlacedBlock {
        std::size_t block = 0;
        gdi::Rect rect;  // where the text wraps, relative to the content area at scroll 0
    };

    void LayOut();
    int LayOutForWidth(int textRight);
    void PaintWindow(gdi::Surface area);
    void PaintTitleBar(gdi::Surface area);
    void PaintContent(gdi::Surface content);
    void PaintScrollBar(gdi::Surface area);
    const gdi::Font& FontOf(HelpBlockKind kind) const;
    void DragThumbTo(int thumbTop);

    std::shared_ptr<const gdi::Font> titleFont_;
    std::shared_ptr<const gdi::Font> headingFont_;
    std::shared_ptr<const gdi::Font> bodyFont_;
    std::unique_ptr<Page> page_;
    gdi::Size size_;
    HelpDocument document_;
    std::vector<PlacedBlock> placed_;
    int documentHeight_ = 0;
    bool hasScrollBar_ = false;
    int scrollTop_ = 0;
};

/// @brief The program's help: the stand-in for the common dialog's help call.
///
/// Set the command and the file, then ShowHelp. Every command shows the whole help file from its
/// top in the viewer, opening it even when another file is shown (command 9, kHelpForceFile,
/// is the one the program uses; other commands do the same rather than nothing). The file is
/// opened as given; resolve the program folder's file name before setting it.
class HelpDialog {
public:
    explicit HelpDialog(forms::Application& app);

    void SetHelpCommand(int command) { command_ = command; }
    int HelpCommand() const { return command_; }
    void SetHelpFile(std::filesystem::path file) { file_ = std::move(file); }
    const std::filesystem::path& HelpFile() const { return file_; }

    /// Shows the help file in the viewer over the program (modeless) and returns at once. While
    /// the viewer is open it comes to the front with the file read again.
    void ShowHelp() { viewer_.Open(file_); }

    HelpViewer& Viewer() { return viewer_; }
    const HelpViewer& Viewer() const { return viewer_; }

private:
    HelpViewer viewer_;
    int command_ = 0;
    std::filesystem::path file_;
};

}  // namespace zv
