/*
 * Drives the help dialog through a headless 1024 x 768 backend, with a maximised one-colour form
 * behind it, and checks the viewer by its state and by sampled pixels of the last presented
 * screen. The fixture writes help files into the test folder and opens them through HelpDialog. It
 * then scripts keys, clicks and wheel events on the backend and pumps them with DoEvents followed
 * by Refresh. Form rectangles from the viewer are moved to screen coordinates by the window's
 * top-left before pixels are read. Parameterised cases then cover the viewer's size rule and the
 * parsing of the help text format.
 */
#include "platform/help_viewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using backend::HeadlessBackend;
using gdi::Rect;

// Pixel probes compare against these three colours to tell which surface shows at a point: the
// base form, the viewer's title bar or its text paper.
constexpr gdi::ColorRef kBaseColor{0x00A000};
constexpr gdi::Pixel kBasePixel = gdi::ToPixel(kBaseColor);
constexpr gdi::Pixel kTitlePixel = gdi::Rgb(0, 0, 0x80);
constexpr gdi::Pixel kPaperPixel = gdi::kWhite;

using enum backend::KeyCode;

// The program's own screen under the help: maximised, one colour, no controls. It records its
// activations and the keys it is given.
class BaseForm : public forms::Form {
public:
    // Maximised, the form covers the whole screen, so any point outside the viewer is expected to
    // show kBasePixel.
    explicit BaseForm(forms::Application& app) : Form(app) {
        SetWindowState(forms::WindowState::Maximized);
        SetBackColor(kBaseColor);
    }
    // Counting activations lets a test check that closing the viewer hands focus back exactly
    // once.
    void Form_Activate() override { ++activations; }
    // Both kinds of key event are recorded, so an empty list shows that no key reached this form.
    void Form_KeyDown(int& keyCode, int) override { keys.push_back(keyCode); }
    void Form_KeyPress(int& keyAscii) override { keys.push_back(keyAscii); }

    int activations = 0;
    std::vector<int> keys;
};

// Writing the same name again replaces the file, which the reload test relies on. The stream is a
// temporary, so it is flushed and closed before the path is returned.
fs::path WriteHelp(const std::string& name, const std::string& text) {
    fs::path path = testing_support::TestFolder() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A help text of many sections, far longer than any window.
std::string LongHelp(int sections) {
    // Each section adds a heading, a two-line paragraph and two bullets, so 40 sections are many
    // viewer pages tall.
    std::string text = "# Long Help\n";
    for (int i = 1; i <= sections; ++i) {
        const std::string n = std::to_string(i);
        text.append("## Section ").append(n).append("\n");
        text.append("Paragraph ").append(n).append(" tells how the balls of colour ").append(n);
        text += " are hidden under\n";
        text += "their bricks and how a throw uncovers them again.\n\n";
        text.append("- First point of section ").append(n);
        text.append("\n- Second point of section ").append(n).append("\n\n");
    }
    return text;
}

gdi::OwnedSurface Crop(const gdi::OwnedSurface& screen, Rect r) {
    // The rectangle must lie inside the screen, since no clipping is done; the result is Width x
    // Height pixels copied row by row.
    gdi::OwnedSurface out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y) {
        for (int x = 0; x < r.Width(); ++x) out.At(x, y) = screen.At(r.left + x, r.top + y);
    }
    return out;
}

bool AllPixels(const gdi::OwnedSurface& s, gdi::Pixel p) {
    // An empty surface counts as being all of any colour.
    for (gdi::Pixel q : s.Pixels()) {
        if (q != p) return false;
    }
    return true;
}

class HelpViewerTest : public testing::Test {
protected:
    void SetUp() override {
        // Showing the base form and pumping first makes it active and drawn before any help opens,
        // so later activation counts start from a settled state.
        base.Show();
        app.DoEvents();
    }

    void Open(const fs::path& file) {
        // Every Open uses the forced-file command, then names the file before ShowHelp reads it.
        help.SetHelpCommand(kHelpForceFile);
        help.SetHelpFile(file);
        help.ShowHelp();
    }

    // Delivers the scripted events that are due and presents the screen.
    void Pump() {
        // Events come before Refresh so that the presented screen already reflects what they
        // changed.
        app.DoEvents();
        app.Refresh();
    }

    // A part of the viewer (form pixels) on the logical screen.
    Rect OnScreen(Rect formRect) const {
        // On the 1024 x 768 screen the window sits at (153, 77), so a form rectangle starting at
        // (0, 0) starts there on screen.
        const Rect window = viewer.ScreenRect();
        return formRect.Offset(window.left, window.top);
    }
    gdi::Point CentreOnScreen(Rect formRect) const {
        const Rect r = OnScreen(formRect);
        // The centre is rounded down by integer division.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The text area as last presented, without the scroll bar.
    gdi::OwnedSurface TextPixels() const {
        Rect r = viewer.ContentRect();
        // Cutting off the scroll bar keeps thumb movement from counting as a change of the drawn
        // text.
        if (viewer.HasScrollBar()) r.right = viewer.ScrollTrackRect().left;
        return Crop(headless.LastScreen(), OnScreen(r));
    }

    // Members are built in declaration order: the backend exists before the application, the base
    // form before the dialog, and viewer binds to the dialog's own viewer.
    HeadlessBackend headless{1024, 768};
    forms::Application app{headless};
    BaseForm base{app};
    HelpDialog help{app};
    HelpViewer& viewer = help.Viewer();
};

TEST_F(HelpViewerTest, ShowHelpReturnsAtOnceWithTheViewerActiveAndCentredOverTheBaseForm) {
    headless.KeyPress(kKeyDown);  // due now, but ShowHelp pumps no events
    const std::size_t pending = headless.PendingEvents();
    const std::uint32_t before = app.Now();

    Open(WriteHelp("short.hlp", "# Short\nOne line of help.\n"));

    // Comparing the queue size and the app clock, not just the viewer's state, shows that ShowHelp
    // neither pumped events nor let time pass.
    EXPECT_EQ(headless.PendingEvents(), pending);
    EXPECT_EQ(app.Now(), before);
    EXPECT_EQ(app.ActiveForm(), &viewer);
    EXPECT_TRUE(base.Visible());
    const Rect window = viewer.ScreenRect();
    // 717 x 614 centred on 1024 x 768 puts the top-left at (307 / 2, 154 / 2), which rounds down
    // to (153, 77).
    EXPECT_EQ(window, Rect::FromSize((1024 - 717) / 2, (768 - 614) / 2, 717, 614));

    app.Refresh();
    const gdi::OwnedSurface& screen = headless.LastScreen();
    // Probes 3 pixels inside the top-left hit the title bar. The column left of the window and the
    // row at window.bottom lie just outside it and show the base form.
    EXPECT_EQ(screen.At(window.left + 3, window.top + 3), kTitlePixel) << "title bar at the top";
    EXPECT_EQ(screen.At(window.left - 1, window.top + 3), kBasePixel) << "left of the viewer";
    EXPECT_EQ(screen.At(window.left + 3, window.bottom), kBasePixel) << "below the viewer";
    EXPECT_EQ(screen.At(5, 5), kBasePixel);
    const Rect content = OnScreen(viewer.ContentRect());
    EXPECT_EQ(screen.At(content.right - 3, content.bottom - 3), kPaperPixel);
    EXPECT_FALSE(viewer.HasScrollBar());
}

TEST_F(HelpViewerTest, EscHidesTheViewerAndTheBaseFormIsActiveAgain) {
    Open(WriteHelp("short.hlp", "# Short\nOne line of help.\n"));
    const int activations = base.activations;

    // Esc must be consumed by the viewer: the base form then gets one more activation and receives
    // no key.
    headless.KeyPress(kKeyEscape);
    Pump();

    EXPECT_FALSE(viewer.Visible());
    EXPECT_EQ(app.ActiveForm(), &base);
    EXPECT_EQ(base.activations, activations + 1);
    EXPECT_TRUE(base.keys.empty()) << "the Esc that closed the help goes no further";
    const Rect window = viewer.ScreenRect();
    // After closing, the title bar's old place shows the base form again on the presented screen.
    EXPECT_EQ(headless.LastScreen().At(window.left + 3, window.top + 3), kBasePixel);
}

TEST_F(HelpViewerTest, OnlyAClickOnTheCloseBoxCloses) {
    const fs::path file = WriteHelp("short.hlp", "# Short\nOne line of help.\n");
    struct Case {
        const char* name;
        std::function<Rect()> where;
        bool closes;
    };
    // Each case opens the file afresh, since the close-box case leaves the viewer hidden. Only
    // that case is expected to close the viewer and return focus to the base form.
    const Case cases[] = {
        {"close box", [this] { return viewer.CloseBoxRect(); }, true},
        {"title bar", [this] { return viewer.TitleBarRect(); }, false},
        {"text", [this] { return viewer.ContentRect(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(file);
        const gdi::Point at = CentreOnScreen(c.where());
        headless.Click(at.x, at.y);
        Pump();
        EXPECT_EQ(viewer.Visible(), !c.closes);
        EXPECT_EQ(app.ActiveForm(), c.closes ? static_cast<forms::Form*>(&base) : &viewer);
    }
}

TEST_F(HelpViewerTest, APressOutsideTheCloseBoxReleasedOnItDoesNotClose) {
    Open(WriteHelp("short.hlp", "# Short\nOne line of help.\n"));
    const gdi::Point title = CentreOnScreen(viewer.TitleBarRect());
    const gdi::Point box = CentreOnScreen(viewer.CloseBoxRect());
    // Delay 0 makes all three events due at once: a press on the title bar, a drag with the left
    // button held, and a release on the close box.
    headless.After(0, backend::MouseDown{title.x, title.y});
    headless.After(0, backend::MouseMove{box.x, box.y, backend::kLeftButton});
    headless.After(0, backend::MouseUp{box.x, box.y});
    Pump();
    EXPECT_TRUE(viewer.Visible());
}

TEST_F(HelpViewerTest, ALongFileScrollsAndStopsAtItsEnd) {
    Open(WriteHelp("long.hlp", LongHelp(40)));
    // A scroll range of more than five pages keeps PageDown, End and the later steps from landing
    // on the same position.
    ASSERT_TRUE(viewer.HasScrollBar());
    ASSERT_GT(viewer.MaxScrollTop(), 5 * viewer.PageStep());
    Pump();
    const gdi::OwnedSurface top = TextPixels();
    EXPECT_FALSE(AllPixels(top, kPaperPixel)) << "text is drawn";

    headless.KeyPress(kKeyPageDown);
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.PageStep());
    // Comparing whole text areas shows that the pixels moved, not just the scroll value.
    EXPECT_NE(TextPixels(), top) << "the drawn text moved";

    headless.KeyPress(kKeyEnd);
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.MaxScrollTop());
    const gdi::OwnedSurface end = TextPixels();
    EXPECT_NE(end, top);

    // At the end, PageDown and a wheel notch toward the user (negative delta) must both leave the
    // position clamped. The point (512, 384) is the screen centre, inside the viewer.
    headless.KeyPress(kKeyPageDown);
    headless.After(0, backend::MouseWheel{512, 384, -1});
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.MaxScrollTop()) << "clamped at the end";
    EXPECT_EQ(TextPixels(), end);

    headless.After(0, backend::MouseWheel{512, 384, 1});
    Pump();
    // One notch away from the user moves up three line steps.
    EXPECT_EQ(viewer.ScrollTop(), viewer.MaxScrollTop() - 3 * viewer.LineStep());

    // Up pressed at position 0 checks the clamp at the top, and the text must then match the first
    // screenshot exactly.
    headless.KeyPress(kKeyHome);
    headless.KeyPress(kKeyUp);
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), 0) << "clamped at the top";
    EXPECT_EQ(TextPixels(), top);
}

TEST_F(HelpViewerTest, KeysAndWheelScrollByLinesAndPages) {
    struct Case {
        const char* name;
        backend::Event event;
        std::function<int(int start)> expected;
    };
    Open(WriteHelp("long.hlp", LongHelp(40)));
    const int l = viewer.LineStep();
    const int p = viewer.PageStep();
    const int max = viewer.MaxScrollTop();
    // A negative wheel delta scrolls down and a positive one scrolls up, three line steps per
    // notch, so two notches away is 6 lines.
    const Case cases[] = {
        {"Down", backend::KeyDown{kKeyDown}, [=](int s) { return s + l; }},
        {"Up", backend::KeyDown{kKeyUp}, [=](int s) { return s - l; }},
        {"PageDown", backend::KeyDown{kKeyPageDown}, [=](int s) { return s + p; }},
        {"PageUp", backend::KeyDown{kKeyPageUp}, [=](int s) { return s - p; }},
        {"Space", backend::KeyDown{kKeySpace}, [=](int s) { return s + p; }},
        {"Shift+Space", backend::KeyDown{kKeySpace, backend::kShiftMask},
         [=](int s) { return s - p; }},
        {"Home", backend::KeyDown{kKeyHome}, [](int) { return 0; }},
        {"End", backend::KeyDown{kKeyEnd}, [=](int) { return max; }},
        {"wheel towards the user", backend::MouseWheel{512, 384, -1},
         [=](int s) { return s + 3 * l; }},
        {"wheel away, two notches", backend::MouseWheel{512, 384, 2},
         [=](int s) { return s - 6 * l; }},
    };
    // Starting three pages down leaves room both ways, so the expected values assume no clamping.
    const int start = 3 * p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the position before each event keeps the cases independent of one another.
        viewer.ScrollTo(start);
        headless.After(0, c.event);
        Pump();
        EXPECT_EQ(viewer.ScrollTop(), c.expected(start));
    }
}

TEST_F(HelpViewerTest, ShortTextHasNoScrollBarAndDoesNotScroll) {
    Open(WriteHelp("short.hlp", "# Short\nOne line of help.\n"));
    headless.KeyPress(kKeyPageDown);
    headless.KeyPress(kKeyEnd);
    Pump();
    EXPECT_FALSE(viewer.HasScrollBar());
    EXPECT_EQ(viewer.MaxScrollTop(), 0);
    EXPECT_EQ(viewer.ScrollTop(), 0);
    const Rect content = OnScreen(viewer.ContentRect());
    // A 16-pixel strip at the right of the text area stays paper, so no bar is drawn there.
    const Rect strip{content.right - 16, content.top, content.right, content.bottom};
    EXPECT_TRUE(AllPixels(Crop(headless.LastScreen(), strip), kPaperPixel));
}

TEST_F(HelpViewerTest, ScrollThumbIsProportionalToTheVisiblePart) {
    Open(WriteHelp("long.hlp", LongHelp(20)));
    const int shortThumb = viewer.ScrollThumbRect().Height();
    const int shortDocument = viewer.DocumentHeight();
    Open(WriteHelp("longer.hlp", LongHelp(40)));
    const int longThumb = viewer.ScrollThumbRect().Height();
    const int longDocument = viewer.DocumentHeight();
    ASSERT_GT(longDocument, shortDocument);
    // For the same track, thumb height should scale inversely with document height: a 100-pixel
    // thumb becomes about 50 when the document doubles. The 1.5-pixel tolerance allows for
    // rounding.
    const double expected = double(shortThumb) * shortDocument / longDocument;
    EXPECT_NEAR(longThumb, expected, 1.5);
    EXPECT_LT(longThumb, shortThumb);

    Pump();
    const gdi::Point thumb = CentreOnScreen(viewer.ScrollThumbRect());
    EXPECT_NE(headless.LastScreen().At(thumb.x, thumb.y), kPaperPixel) << "the thumb is drawn";
    // At scroll 0 the thumb is at the top of the track, so one thumb height below its centre lies
    // on the bare track.
    EXPECT_NE(headless.LastScreen().At(thumb.x, thumb.y),
              headless.LastScreen().At(thumb.x, thumb.y + longThumb))
        << "thumb and track differ";
}

TEST_F(HelpViewerTest, AClickOnTheTrackPagesTowardsIt) {
    Open(WriteHelp("long.hlp", LongHelp(40)));
    const Rect track = OnScreen(viewer.ScrollTrackRect());
    const int x = (track.left + track.right) / 2;

    // A click below the thumb pages down once; after moving to the end, a click above it pages up
    // once.
    headless.Click(x, track.bottom - 3);  // below the thumb, which is at the top
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.PageStep());

    viewer.ScrollTo(viewer.MaxScrollTop());
    headless.Click(x, track.top + 3);  // above the thumb, which is at the bottom
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.MaxScrollTop() - viewer.PageStep());
}

TEST_F(HelpViewerTest, DraggingTheThumbScrolls) {
    Open(WriteHelp("long.hlp", LongHelp(40)));
    const Rect track = OnScreen(viewer.ScrollTrackRect());
    const gdi::Point grab = CentreOnScreen(viewer.ScrollThumbRect());
    // A move, a press on the thumb and a drag with the left button to the track's middle should
    // scroll to about half the range.
    headless.After(0, backend::MouseMove{grab.x, grab.y});
    headless.After(0, backend::MouseDown{grab.x, grab.y});
    headless.After(
        0, backend::MouseMove{grab.x, (track.top + track.bottom) / 2, backend::kLeftButton});
    Pump();
    // The viewer scrolls by whole pixels, so the middle of the range is a whole pixel too.
    EXPECT_NEAR(viewer.ScrollTop(),
                viewer.MaxScrollTop() / 2,  // NOLINT(bugprone-integer-division): whole pixels
                viewer.LineStep());

    // Dragging past the track's end clamps the position to the end, and the release ends the drag.
    headless.After(0, backend::MouseMove{grab.x, track.bottom + 200, backend::kLeftButton});
    headless.After(0, backend::MouseUp{grab.x, track.bottom + 200});
    Pump();
    EXPECT_EQ(viewer.ScrollTop(), viewer.MaxScrollTop());
}

TEST_F(HelpViewerTest, MissingOrUnreadableFileShowsAMessageNamingIt) {
    // Each unreadable case leaves the viewer open on a one-paragraph message naming the path. The
    // document has no title, so the default title shows, and the empty path gets its own message.
    const fs::path folder = testing_support::TestFolder();
    const fs::path missing = folder / "no such file.hlp";
    const fs::path directory = folder / "a folder.hlp";
    fs::create_directories(directory);
    // Nothing but an ordinary file of a help text's size is read, and nothing is waited on (the
    // alarm ends the test process should the viewer wait on the pipe).
    const fs::path pipe = folder / "a pipe.hlp";
    // Opening a FIFO for reading blocks until a writer appears, so the viewer must turn it down
    // without waiting on it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const fs::path zero = folder / "zero.hlp";
    // /dev/zero never ends, so a link to it must be turned down rather than read.
    fs::create_symlink("/dev/zero", zero);
    const fs::path huge = WriteHelp("huge.hlp", "# Huge\n");
    // 17 << 20 bytes is 17 MiB, past the 16 MiB that the case name allows.
    fs::resize_file(huge, std::uintmax_t{17} << 20);  // a hole: no disk space, nothing to read
    struct Case {
        const char* name;
        fs::path file;
        std::string message;
    };
    const Case cases[] = {
        {"missing", missing, "The help file " + missing.string() + " could not be opened."},
        {"a folder", directory, "The help file " + directory.string() + " could not be opened."},
        {"a pipe", pipe, "The help file " + pipe.string() + " could not be opened."},
        {"a device", zero, "The help file " + zero.string() + " could not be opened."},
        {"over 16 MiB", huge, "The help file " + huge.string() + " could not be opened."},
        {"none named", fs::path(), "No help file has been named."},
    };
    ::alarm(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open must report the failure inside the viewer rather than throw.
        EXPECT_NO_THROW(Open(c.file));
        EXPECT_TRUE(viewer.Visible());
        EXPECT_EQ(app.ActiveForm(), &viewer);
        EXPECT_EQ(viewer.Document().title, "");
        EXPECT_EQ(viewer.ShownTitle(), "Zarvellion Help");
        ASSERT_EQ(viewer.Document().blocks.size(), 1u);
        EXPECT_EQ(viewer.Document().blocks[0].text, c.message);
        Pump();
        EXPECT_FALSE(AllPixels(TextPixels(), kPaperPixel)) << "the message is drawn";
        // Each case is closed with Esc, so the next one starts from a hidden viewer.
        headless.KeyPress(kKeyEscape);
        Pump();
        EXPECT_FALSE(viewer.Visible());
    }
    ::alarm(0);
}

TEST_F(HelpViewerTest, ShowHelpAgainBringsTheViewerToTheFrontWithTheFileReloaded) {
    const fs::path file = WriteHelp("changing.hlp", LongHelp(40));
    Open(file);
    // The scroll is moved off the top so the reload can be seen to reset it.
    viewer.ScrollTo(viewer.PageStep());
    // A click on the base form outside the viewer puts the base form in front.
    headless.Click(5, 5);
    Pump();
    ASSERT_EQ(app.ActiveForm(), &base);
    const Rect window = viewer.ScreenRect();
    ASSERT_EQ(headless.LastScreen().At(window.left + 3, window.top + 3), kBasePixel);

    // Rewriting the file and calling ShowHelp again, without naming the file anew, must reload it,
    // bring the viewer forward, reset the scroll to 0 and keep the window where it was.
    WriteHelp("changing.hlp", "# Changed\nNew text.\n");
    help.ShowHelp();
    Pump();
    EXPECT_EQ(app.ActiveForm(), &viewer);
    EXPECT_EQ(viewer.ShownTitle(), "Changed");
    EXPECT_EQ(viewer.ScrollTop(), 0);
    EXPECT_EQ(viewer.ScreenRect(), window);
    EXPECT_EQ(headless.LastScreen().At(window.left + 3, window.top + 3), kTitlePixel);
}

TEST_F(HelpViewerTest, EveryCommandOpensTheFileEvenWhileAnotherIsShown) {
    int n = 0;
    // Whatever the command value, the file must still open, and HelpCommand returns exactly what
    // was set. The viewer is never closed between calls, so each call replaces what is shown.
    for (int command : {kHelpForceFile, 0, 1, 3, 257}) {
        SCOPED_TRACE(command);
        const std::string title = "File " + std::to_string(++n);
        help.SetHelpCommand(command);
        help.SetHelpFile(WriteHelp("file" + std::to_string(n) + ".hlp", "# " + title + "\nx\n"));
        help.ShowHelp();
        EXPECT_EQ(help.HelpCommand(), command);
        EXPECT_TRUE(viewer.Visible());
        EXPECT_EQ(viewer.ShownTitle(), title);
    }
}

TEST_F(HelpViewerTest, UntitledTextShowsTheDefaultTitle) {
    // Returns the title bar's pixels for a file of the given text, so titles are compared by how
    // they are drawn.
    const auto titleBar = [this](const std::string& text) {
        Open(WriteHelp("titled.hlp", text));
        Pump();
        return Crop(headless.LastScreen(), OnScreen(viewer.TitleBarRect()));
    };
    const gdi::OwnedSurface untitled = titleBar("Text only.\n");
    // An untitled file draws the same title bar as one titled with the default, and a different
    // one from a file with another title.
    EXPECT_EQ(untitled, titleBar("# Zarvellion Help\nText only.\n"));
    EXPECT_NE(untitled, titleBar("# Another Title\nText only.\n"));
    EXPECT_FALSE(AllPixels(untitled, kTitlePixel)) << "the title is drawn";
}

TEST_F(HelpViewerTest, LongerTextWrapsToTheWindowWidth) {
    const std::string sentence = "A sentence of several words that fill the line. ";
    std::string paragraph;
    for (int i = 0; i < 40; ++i) paragraph += sentence;
    Open(WriteHelp("wrap.hlp", "# Wrap\n" + paragraph + "\n"));
    ASSERT_FALSE(viewer.HasScrollBar());
    Pump();
    // The words reach neither past the right margin nor the window's edge, and fill many rows.
    const gdi::OwnedSurface text = TextPixels();
    // A row counts as inked if any pixel in it differs from paper. More than 80 such rows shows
    // the paragraph wrapped onto many lines, while the rightmost 8 pixels of every row must stay
    // blank.
    int inkRows = 0;
    for (int y = 0; y < text.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < text.Width(); ++x) ink = ink || text.At(x, y) != kPaperPixel;
        inkRows += ink ? 1 : 0;
        for (int x = text.Width() - 8; x < text.Width(); ++x) {
            ASSERT_EQ(text.At(x, y), kPaperPixel) << "ink in the right margin at row " << y;
        }
    }
    EXPECT_GT(inkRows, 10 * 8);
}

struct SizeCase {
    int screenWidth;
    int screenHeight;
    gdi::Size expected;
    friend void PrintTo(const SizeCase& c, std::ostream* os) {
        *os << "{screen " << c.screenWidth << "x" << c.screenHeight << ", viewer "
            << c.expected.width << "x" << c.expected.height << "}";
    }
};

class HelpViewerSizeTest : public testing::TestWithParam<SizeCase> {};

// The viewer takes 70% of the screen's width and 80% of its height, raised to at least 480 x 360
// and cut to the screen. So 1024 x 768 gives 716.8 rounded to 717 by 614.4 rounded to 614, 600 x
// 400 gives 480 x 360, and 400 x 300 is capped at the screen.
TEST_P(HelpViewerSizeTest, SeventyByEightyPercentAtLeast480By360WithinTheScreen) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(HelpViewerSize(c.screenWidth, c.screenHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpViewerSizeTest,
    testing::Values(SizeCase{1024, 768, {717, 614}}, SizeCase{1920, 1080, {1344, 864}},
                    SizeCase{640, 480, {480, 384}}, SizeCase{600, 400, {480, 360}},
                    SizeCase{400, 300, {400, 300}}),
    [](const auto& p) {
        // Names each case by its screen size, such as 1024x768.
        return std::to_string(p.param.screenWidth) + "x" + std::to_string(p.param.screenHeight);
    });

TEST(HelpViewerSmallScreenTest, FillsAScreenSmallerThanItsLeastSize) {
    // A separate backend is built here because the fixture's screen is fixed at 1024 x 768. At 400
    // x 300 the viewer covers the screen from the origin, and even three sections need a scroll
    // bar.
    HeadlessBackend headless(400, 300);
    forms::Application app(headless);
    HelpDialog help(app);
    help.SetHelpFile(WriteHelp("small.hlp", LongHelp(3)));
    help.ShowHelp();
    app.Refresh();
    EXPECT_EQ(help.Viewer().ScreenRect(), Rect::FromSize(0, 0, 400, 300));
    EXPECT_TRUE(help.Viewer().HasScrollBar());
}

// ---- the format ----

using Kind = HelpBlockKind;

// HelpDocument is compared whole, title and every block's kind and text, so a case fails on any
// extra or missing block.
struct ParseCase {
    const char* name;
    std::string text;
    HelpDocument expected;
    // Lets gtest print each case by its name.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class HelpParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(HelpParseTest, Parses) {
    EXPECT_EQ(ParseHelpText(GetParam().text), GetParam().expected);
}

// The cases fix the format. '# ' makes a title only on the first line, '## ' makes a heading, and
// '- ' makes a bullet whose indented lines continue it; each marker needs the blank after it.
// Other lines join into paragraphs with single spaces, and blank lines and markers end them.
// Surrounding blanks are trimmed and Windows line ends are accepted. Markers with nothing after
// them give no block, and empty input gives an empty document.
INSTANTIATE_TEST_SUITE_P(
    Format, HelpParseTest,
    testing::Values(
        ParseCase{"TitleAndJoinedLines",
                  "# Zarvellion\nBalls show\ntheir colours.\n",
                  {"Zarvellion", {{Kind::Paragraph, "Balls show their colours."}}}},
        ParseCase{"NoTitle", "Just text.\n", {"", {{Kind::Paragraph, "Just text."}}}},
        ParseCase{"TitleOnlyOnTheFirstLine",
                  "Intro\n# not a title\n",
                  {"", {{Kind::Paragraph, "Intro # not a title"}}}},
        ParseCase{"HeadingsEndParagraphs",
                  "# T\none\n## Keys\ntwo\nthree\n## End\n",
                  {"T",
                   {{Kind::Paragraph, "one"},
                    {Kind::Heading, "Keys"},
                    {Kind::Paragraph, "two three"},
                    {Kind::Heading, "End"}}}},
        ParseCase{"BlankLinesSeparateParagraphs",
                  "a\nb\n\n\n\nc\n",
                  {"", {{Kind::Paragraph, "a b"}, {Kind::Paragraph, "c"}}}},
        ParseCase{"BulletsAndTheirContinuations",
                  "- Esc pauses\n- X leaves the game\n  for the menu\n\nAfter.\n",
                  {"",
                   {{Kind::Bullet, "Esc pauses"},
                    {Kind::Bullet, "X leaves the game for the menu"},
                    {Kind::Paragraph, "After."}}}},
        ParseCase{"BulletEndsAParagraph",
                  "Keys:\n- Esc\n",
                  {"", {{Kind::Paragraph, "Keys:"}, {Kind::Bullet, "Esc"}}}},
        ParseCase{"MarkersNeedTheirBlank",
                  "-5 points\n##Tag\n",
                  {"", {{Kind::Paragraph, "-5 points ##Tag"}}}},
        ParseCase{"BlanksAroundLinesAreIgnored",
                  "  #   Spaced Title  \n   ##   Spaced  \n\t text \t\n",
                  {"Spaced Title", {{Kind::Heading, "Spaced"}, {Kind::Paragraph, "text"}}}},
        ParseCase{"WindowsLineEndsAndByteOrderMark",
                  "\xEF\xBB\xBF# T\r\nx\r\ny\r\n\r\n- z\r\n",
                  {"T", {{Kind::Paragraph, "x y"}, {Kind::Bullet, "z"}}}},
        ParseCase{"EmptyMarkersShowNothing", "-\n## \nreal\n", {"", {{Kind::Paragraph, "real"}}}},
        ParseCase{"EmptyBulletTakesItsContinuation",
                  "- \n  continued\n",
                  {"", {{Kind::Bullet, "continued"}}}},
        ParseCase{"NoFinalLineEnd", "# T\nlast", {"T", {{Kind::Paragraph, "last"}}}},
        ParseCase{"Empty", "", {"", {}}}),
    [](const testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zv
