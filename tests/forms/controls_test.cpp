/*
 * Tests the form controls (Label, TextBox, PictureBox, Image, Shape, UserControl and ControlArray)
 * against a 320 x 240 headless backend. Each test builds a TestForm, adds controls and scripts
 * input on the backend with Click, KeyPress, Type or After. It then calls Screen(), which runs the
 * application's event loop and returns the presented frame, and checks pixels, properties or
 * logged events. Queued input is only dispatched inside Screen(), so handler results are checked
 * after that call. Parameterised suites print their cases through PrintTo overloads, and
 * PrintedName or a name lambda turns those into test names.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/application.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/text_box.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/sys_colors.h"
#include "platform/vb/runtime_error.h"
#include "shared/colors.h"

namespace zv {
namespace {

using backend::HeadlessBackend;
using forms::ScaleMode;
using gdi::ColorRef;
using gdi::Pixel;
using gdi::Rect;

// Matches the 320 x 240 headless backend the fixture builds, so a search over it covers every
// presented pixel.
constexpr Rect kWholeScreen{0, 0, 320, 240};
// The ink searches below pass gdi::kBlack as the background, so they rely on this back colour
// presenting as that pixel.
constexpr ColorRef kFormBack{0x000000};
constexpr ColorRef kRed{0x0000FF};
constexpr ColorRef kGreen{0x00FF00};

using backend::kKeyBackspace;
using backend::kKeyDelete;
using backend::kKeyEnd;
using backend::kKeyEnter;
using backend::kKeyHome;
using backend::kKeyLeft;
using backend::kKeyRight;
using backend::kKeyTab;

// A test name from what the log prints for a case, each run of other characters one underscore:
// "no border, twips" is no_border_twips.
template <typename Case>
std::string PrintedName(const ::testing::TestParamInfo<Case>& info) {
    // Leading separators are dropped because name is still empty, and each run of them becomes one
    // underscore. For example "border, pixels, screen 40,30" becomes border_pixels_screen_40_30,
    // which keeps to the letters, digits and underscores gtest accepts in parameter names.
    std::string name;
    for (const char c : ::testing::PrintToString(info.param)) {
        // The cast keeps std::isalnum from receiving a negative char, which the C library does not
        // define.
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

// A maximised borderless form on a black background, in the given scale.
class TestForm : public forms::Form {
public:
    // Pixel scale is the default, so in most tests control coordinates and screen coordinates are
    // the same numbers. Maximised and borderless, the form's client area starts at the screen's
    // top-left corner.
    explicit TestForm(forms::Application& app, ScaleMode mode = ScaleMode::Pixel) : Form(app) {
        SetScaleMode(mode);
        SetWindowState(forms::WindowState::Maximized);
        SetBackColor(kFormBack);
    }
};

// Fixture shared by every test: one headless backend and the application driving it. Parameterised
// suites derive from it to reuse both.
class ControlsTest : public ::testing::Test {
protected:
    // Dispatches the scripted events that are due and presents the screen.
    const gdi::OwnedSurface& Screen() {
        // Scripted clicks and keys queued on headless reach the controls only here, and the frame
        // returned reflects every repaint they cause.
        app.DoEvents();
        return headless.LastScreen();
    }

    // Declared before app, so the backend is constructed before the application that is built from
    // it and is destroyed after it.
    HeadlessBackend headless{320, 240};
    forms::Application app{headless};
};

// The smallest rectangle of pixels inside area that differ from background; empty if none.
Rect InkBounds(const gdi::OwnedSurface& screen, Rect area, Pixel background) {
    // Starts inverted, right and bottom at the area's left and top edges, so the first differing
    // pixel sets all four edges through the min and max below.
    Rect ink{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (screen.At(x, y) == background) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1)};
        }
    }
    // When no pixel differs the rectangle stays inverted, and the caller gets a default Rect
    // rather than that inverted one.
    return ink.Empty() ? Rect{} : ink;
}

// Counts exact pixel matches only. It is used both on presented frames and on a control's own
// Image().
int CountPixels(const gdi::OwnedSurface& screen, Rect area, Pixel color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += screen.At(x, y) == color ? 1 : 0;
    }
    return n;
}

// A test picture whose red channel steps by 40 per column and whose green channel steps by 40 per
// row, with blue fixed, so neighbouring pixels differ. For example (3, 2) has red 130 and green
// 90.
gdi::OwnedSurface Checkerboard(int width, int height) {
    gdi::OwnedSurface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = gdi::Rgb(static_cast<std::uint8_t>(40 * x + 10),
                                        static_cast<std::uint8_t>(40 * y + 10), 0x80);
        }
    }
    return picture;
}

// ---------------------------------------------------------------------------------------------
// Label

gdi::FontSpec ArialBold(double points) {
    // The first flag is bold. UserControlDrawingFontFollowsTheBoldSwitch matches this spec against
    // SetFontBold(true) and the all-false spec against SetFontBold(false).
    return {"Arial", points, true, false, false};
}

TEST_F(ControlsTest, AutoSizeLabelTakesItsTextsWidthAndTheFontHeightKeepingLeftAndTop) {
    // In twips, at 15 twips a pixel, so the expected sizes below are pixel counts times 15.
    TestForm form(app, ScaleMode::Twip);
    forms::Label label(form);
    label.Move(1500, 300, 3000, 600);
    label.SetFont(ArialBold(18));
    label.SetAutoSize(true);
    label.SetCaption("Score:");
    EXPECT_DOUBLE_EQ(label.Left(), 1500);
    EXPECT_DOUBLE_EQ(label.Top(), 300);
    // "Score:" in 18-point Arial bold measures 74 pixels wide, and the font's line is 27 pixels
    // high. The 3000 x 600 given to Move is replaced by these, while Left and Top stay.
    EXPECT_DOUBLE_EQ(label.Width(), 74 * 15);
    EXPECT_DOUBLE_EQ(label.Height(), 27 * 15);

    // A longer caption grows the label only to the right, and the height stays one line.
    label.SetCaption("Score: 123456");
    EXPECT_GT(label.Width(), 74 * 15);
    EXPECT_DOUBLE_EQ(label.Left(), 1500);
    EXPECT_DOUBLE_EQ(label.Height(), 27 * 15);
}

TEST_F(ControlsTest, AutoSizeLabelsInkReachesItsRightEdge) {
    TestForm form(app);
    forms::Label label(form);
    // Starts at 5 x 5, so AutoSize must grow the label before its bounds can contain the caption's
    // ink.
    label.Move(10, 20, 5, 5);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetForeColor(kYellow);
    label.SetFont(ArialBold(18));
    label.SetAutoSize(true);
    form.Show();
    for (const char* caption : {"Score:", "Matches: 1234", "00:00"}) {
        SCOPED_TRACE(caption);
        label.SetCaption(caption);
        const Rect bounds = label.PixelBounds();
        // The label is transparent over the black form, so every non-black pixel is caption ink.
        const Rect ink = InkBounds(Screen(), kWholeScreen, gdi::kBlack);
        EXPECT_GE(ink.left, bounds.left);
        // The ink may begin up to 2 pixels inside the left edge and end up to 4 pixels short of
        // the right edge, but never outside the bounds.
        EXPECT_LE(ink.left, bounds.left + 2);
        EXPECT_LE(ink.right, bounds.right);
        EXPECT_GE(ink.right, bounds.right - 4);
        EXPECT_GE(ink.top, bounds.top);
        EXPECT_LE(ink.bottom, bounds.bottom);
    }
}

TEST_F(ControlsTest, AutoSizeLabelFollowsLinesFontAndMnemonics) {
    TestForm form(app);
    forms::Label label(form);
    forms::Label widest(form);
    for (forms::Label* l : {&label, &widest}) {
        l->SetFont(ArialBold(18));
        l->SetAutoSize(true);
    }
    widest.SetCaption("Longer line two");
    // The width comes from the widest line, matching a label that holds only that line, and the
    // height is two 27-pixel lines.
    label.SetCaption("One\nLonger line two");
    EXPECT_DOUBLE_EQ(label.Width(), widest.Width());
    EXPECT_DOUBLE_EQ(label.Height(), 2 * 27);

    // A font change resizes too.
    label.SetFontSize(8.25);
    // At 8.25 points both lines shrink, so the width drops below that of widest, which keeps its
    // 18-point font.
    EXPECT_LT(label.Width(), widest.Width());
    // The height still tracks the font: two lines of whatever height the new font reports.
    EXPECT_DOUBLE_EQ(label.Height(), 2 * gdi::Font::Get(label.Font())->Height());

    // "&" is a prefix and takes no room unless mnemonics are off.
    widest.SetCaption("Save");
    label.SetFont(ArialBold(18));
    // With mnemonics on, "&Save" measures as "Save". Once they are off, the "&" is drawn and
    // widens the label.
    label.SetCaption("&Save");
    EXPECT_DOUBLE_EQ(label.Width(), widest.Width());
    label.SetUseMnemonic(false);
    EXPECT_GT(label.Width(), widest.Width());
}

TEST_F(ControlsTest, AutoSizeWithWordWrapKeepsTheWidthAndGrowsTheHeight) {
    TestForm form(app);
    forms::Label label(form);
    // A 100-pixel width with word wrap on: AutoSize keeps the width and grows only the height.
    label.Move(10, 10, 100, 5);
    label.SetFont(ArialBold(18));
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetForeColor(kYellow);
    label.SetWordWrap(true);
    label.SetAutoSize(true);
    label.SetCaption("one two three four");
    EXPECT_DOUBLE_EQ(label.Width(), 100);
    EXPECT_GE(label.Height(), 2 * 27);
    // The height is a whole number of 27-pixel lines.
    EXPECT_EQ(static_cast<int>(label.Height()) % 27, 0);
    form.Show();
    const Rect ink = InkBounds(Screen(), kWholeScreen, gdi::kBlack);
    EXPECT_LE(ink.right, 110);
    EXPECT_GT(ink.bottom, 10 + 27);  // the text really wrapped onto a second line
}

// The name doubles as the printed form of the case and as the test name given by the lambda below.
struct AlignmentCase {
    forms::Alignment alignment;
    const char* name;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter for a failure
// message or for PrintedName.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelAlignmentTest : public ControlsTest,
                           public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(LabelAlignmentTest, PlacesTheInkedPixels) {
    TestForm form(app);
    forms::Label label(form);
    // The label spans pixels 20 to 220 across, so left alignment should start the ink near 20,
    // right alignment should end it near 220, and centre alignment should centre it near 120.
    label.Move(20, 30, 200, 40);
    label.SetFont(ArialBold(18));
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetForeColor(kYellow);
    label.SetAlignment(GetParam().alignment);
    label.SetCaption("Score:");
    form.Show();
    const Rect ink = InkBounds(Screen(), kWholeScreen, gdi::kBlack);
    ASSERT_FALSE(ink.Empty());
    // At most the 74-pixel width of "Score:" found in the AutoSize test, so no case stretches or
    // repeats the text.
    EXPECT_LE(ink.Width(), 74);
    switch (GetParam().alignment) {
        case forms::Alignment::Left:
            EXPECT_NEAR(ink.left, 20, 2);
            break;
        case forms::Alignment::Right:
            EXPECT_NEAR(ink.right, 220, 3);
            break;
        case forms::Alignment::Center:
            // The midpoint (20 + 220) / 2 = 120 is allowed to be 2.5 pixels off, to cover odd ink
            // widths and the glyphs' side bearings.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 120, 2.5);
            break;
    }
    EXPECT_GE(ink.top, 30);
}

// Names each case from its name field, so the tests read
// Alignments/LabelAlignmentTest.PlacesTheInkedPixels/Left and so on.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignmentTest,
                         ::testing::Values(AlignmentCase{forms::Alignment::Left, "Left"},
                                           AlignmentCase{forms::Alignment::Right, "Right"},
                                           AlignmentCase{forms::Alignment::Center, "Center"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ControlsTest, OpaqueLabelPaintsItsBackColourTransparentOneDoesNot) {
    TestForm form(app);
    forms::Label label(form);
    label.Move(10, 10, 40, 20);
    // An empty caption leaves only the back colour at (30, 20), which lies inside the label's
    // pixels 10 to 50 across and 10 to 30 down.
    label.SetCaption("");
    form.Show();
    // An opaque label's default back colour is the system button-face colour. Each later setter is
    // visible at the next Screen() call.
    EXPECT_EQ(Screen().At(30, 20), gdi::ToPixel(gdi::GetSysColor(gdi::kColorBtnFace)));
    label.SetBackColor(kBlue);
    EXPECT_EQ(Screen().At(30, 20), gdi::ToPixel(kBlue));
    label.SetBackStyle(forms::BackStyle::Transparent);
    EXPECT_EQ(Screen().At(30, 20), gdi::ToPixel(kFormBack));
}

TEST_F(ControlsTest, LabelMouseEventsArriveInTheFormsScale) {
    TestForm form(app, ScaleMode::Twip);
    forms::Label label(form);
    label.Move(300, 450, 1500, 600);  // pixels (20, 30) to (120, 70)
    int clicks = 0;
    forms::MouseArgs up;
    label.onClick = [&] { ++clicks; };
    label.onMouseUp = [&](const forms::MouseArgs& a) { up = a; };
    form.Show();
    headless.Click(27, 35);
    Screen();
    EXPECT_EQ(clicks, 1);
    // The click at (27, 35) lies 7 and 5 pixels from the label's corner at (20, 30), which is 105
    // and 75 twips in the form's scale.
    EXPECT_DOUBLE_EQ(up.x, 7 * 15);
    EXPECT_DOUBLE_EQ(up.y, 5 * 15);
    // A click raises Click and the mouse events but does not move the focus to a label.
    EXPECT_FALSE(label.HasFocus());
}

// ---------------------------------------------------------------------------------------------
// TextBox

struct Step {
    // Key steps send a key code with a shift mask through KeyPress. Text steps type a string
    // through Type.
    enum Kind { Key, Text } kind;
    int code = 0;
    int shift = 0;
    std::string text;
};

// Builds a key step, with no modifiers unless shift is given.
Step Key(int code, int shift = 0) {
    return {Step::Key, code, shift, {}};
}
// Builds a typing step. The string is moved into the step rather than copied twice.
Step Typed(std::string text) {
    return {Step::Text, 0, 0, std::move(text)};
}

// One scripted edit: the steps, then the expected Text, SelStart, SelLength and number of Change
// events. maxLength, initial and the two handlers are optional, so the later cases fill them by
// position.
struct EditCase {
    const char* name;
    std::vector<Step> steps;
    std::string text;
    int selStart;
    int selLength;
    int changes;
    // Zero acts as no limit here: cases that keep it still append past the nine-character default.
    int maxLength = 0;
    std::string initial = "Anonymous";
    std::function<void(int&)> keyPress = {};
    std::function<void(int&, int)> keyDown = {};
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class TextBoxEditTest : public ControlsTest, public ::testing::WithParamInterface<EditCase> {};

// The box starts with its text and gets the focus by Tab, so the whole text is selected.
TEST_P(TextBoxEditTest, KeyScript) {
    // Procedure shared by every case: build the box, focus it by Tab so its whole text is
    // selected, run the steps, then check the text, the selection and the Change count.
    const EditCase& c = GetParam();
    TestForm form(app);
    forms::PictureBox first(form);
    first.Move(0, 0, 20, 20);
    // Tab index 0 gives first the focus when the form shows. The Tab below then reaches the box,
    // whose index is 1, and focusing by Tab selects all of its text.
    first.SetTabIndex(0);
    forms::TextBox box(form);
    box.Move(40, 40, 150, 24);
    box.SetTabIndex(1);
    box.SetText(c.initial);
    // With a limit of 5, MaxLengthStopsTyping types "abcdefg" over the selected default: a to e
    // land, and f and g are refused without a Change, so 5 changes.
    // MaxLengthLetsASelectionBeReplaced starts full at "abcde": the typed f is refused, Shift+Left
    // selects the e, and z replaces it, so one change.
    box.SetMaxLength(c.maxLength);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.onKeyPress = c.keyPress;
    // Empty handlers from the case's defaults are assigned as they are.
    box.onKeyDown = c.keyDown;
    form.Show();
    ASSERT_TRUE(first.HasFocus());
    headless.KeyPress(kKeyTab);
    for (const Step& s : c.steps) {
        if (s.kind == Step::Key) {
            headless.KeyPress(s.code, s.shift);
        } else {
            headless.Type(s.text);
        }
    }
    // Dispatches the Tab and every scripted key and string in order before the checks.
    Screen();
    ASSERT_TRUE(box.HasFocus());
    EXPECT_EQ(box.Text(), c.text);
    // SelStart and SelLength count characters, not bytes. In AccentedLetterIsOneCharacter, End
    // puts the caret at 9, the two-byte pair moves it to 10 rather than 11, Left returns it to 9,
    // and "x" lands before the pair, leaving the caret at 10 after 2 changes.
    EXPECT_EQ(box.SelStart(), c.selStart);
    EXPECT_EQ(box.SelLength(), c.selLength);
    EXPECT_EQ(changes, c.changes);
}

// Modifier masks passed as the shift argument of KeyPress, Click and Key.
const int kShift = backend::kShiftMask;
const int kCtrl = backend::kCtrlMask;

// Each case starts with "Anonymous" (nine characters) fully selected. In RightCollapsesToTheEnd,
// Right puts the caret at 9, two Lefts bring it to 7, and Backspace removes the "o" at index 6,
// giving "Anonymus" with the caret at 6. In ShiftHomeSelectsToTheStart, End then Left puts the
// caret at 8, Shift+Home selects 0 to 8, and Delete leaves "s". TypingReplacesTheSelectedDefault
// counts 3 changes, one per typed letter.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TextBoxEditTest,
    ::testing::Values(
        EditCase{"TypingReplacesTheSelectedDefault", {Typed("Bob")}, "Bob", 3, 0, 3},
        EditCase{"EndThenTypeAppends", {Key(kKeyEnd), Typed("X")}, "AnonymousX", 10, 0, 1},
        EditCase{"HomeThenDelete", {Key(kKeyHome), Key(kKeyDelete)}, "nonymous", 0, 0, 1},
        EditCase{"BackspaceDeletesTheSelection", {Key(kKeyBackspace)}, "", 0, 0, 1},
        EditCase{
            "LeftCollapsesToTheStart", {Key(kKeyLeft), Key(kKeyBackspace)}, "Anonymous", 0, 0, 0},
        EditCase{"RightCollapsesToTheEnd",
                 {Key(kKeyRight), Key(kKeyLeft), Key(kKeyLeft), Key(kKeyBackspace)},
                 "Anonymus",
                 6,
                 0,
                 1},
        EditCase{"ShiftLeftExtendsFromTheCaret",
                 {Key(kKeyEnd), Key(kKeyLeft, kShift), Key(kKeyLeft, kShift), Typed("!")},
                 "Anonymo!",
                 8,
                 0,
                 1},
        EditCase{"ShiftLeftReportsTheSelection",
                 {Key(kKeyEnd), Key(kKeyLeft, kShift), Key(kKeyLeft, kShift)},
                 "Anonymous",
                 7,
                 2,
                 0},
        EditCase{"ShiftHomeSelectsToTheStart",
                 {Key(kKeyEnd), Key(kKeyLeft), Key(kKeyHome, kShift), Key(kKeyDelete)},
                 "s",
                 0,
                 0,
                 1},
        EditCase{"ShiftEndSelectsToTheEnd",
                 {Key(kKeyHome), Key(kKeyRight), Key(kKeyEnd, kShift), Typed("x")},
                 "Ax",
                 2,
                 0,
                 1},
        EditCase{"ShiftRightThenShiftLeftShrinksTheSelection",
                 {Key(kKeyHome), Key(kKeyRight, kShift), Key(kKeyRight, kShift),
                  Key(kKeyRight, kShift), Key(kKeyLeft, kShift)},
                 "Anonymous",
                 0,
                 2,
                 0},
        EditCase{
            "DeleteAtTheEndDoesNothing", {Key(kKeyEnd), Key(kKeyDelete)}, "Anonymous", 9, 0, 0},
        EditCase{"BackspaceAtTheStartDoesNothing",
                 {Key(kKeyHome), Key(kKeyBackspace)},
                 "Anonymous",
                 0,
                 0,
                 0},
        EditCase{"CtrlASelectsAll", {Key(kKeyHome), Key('A', kCtrl), Typed("Z")}, "Z", 1, 0, 1},
        EditCase{"EnterTypesNothing", {Key(kKeyEnd), Key(kKeyEnter)}, "Anonymous", 9, 0, 0},
        EditCase{"MaxLengthStopsTyping", {Typed("abcdefg")}, "abcde", 5, 0, 5, 5},
        EditCase{"MaxLengthLetsASelectionBeReplaced",
                 {Key(kKeyEnd), Typed("f"), Key(kKeyLeft, kShift), Typed("z")},
                 "abcdz",
                 5,
                 0,
                 1,
                 5,
                 "abcde"},
        EditCase{"AccentedLetterIsOneCharacter",
                 {Key(kKeyEnd), Typed("\xC3\xA9"), Key(kKeyLeft), Typed("x")},
                 "Anonymousx\xC3\xA9",
                 10,
                 0,
                 2},
        EditCase{"BackspaceRemovesAWholeAccentedLetter",
                 {Key(kKeyEnd), Typed("\xC3\xA9\xC3\xA9"), Key(kKeyBackspace)},
                 "Anonymous\xC3\xA9",
                 10,
                 0,
                 3},
        EditCase{"SelectionOverAccentedLettersCountsCharacters",
                 {Typed("\xC3\xA9t\xC3\xA9"), Key(kKeyLeft, kShift), Key(kKeyLeft, kShift)},
                 "\xC3\xA9t\xC3\xA9",
                 1,
                 2,
                 3},
        EditCase{"KeyPressHandlerCancelsAKey",
                 {Key(kKeyEnd), Typed("axb")},
                 "Anonymousab",
                 11,
                 0,
                 2,
                 0,
                 "Anonymous",
                 [](int& k) {
                     // Setting the key to 0 cancels it: typing "axb" at the end adds only a and b,
                     // so the caret reaches 11 after 2 changes.
                     if (k == 'x') k = 0;
                 }},
        EditCase{"KeyPressHandlerChangesAKey",
                 {Typed("ab")},
                 "AB",
                 2,
                 0,
                 2,
                 0,
                 "Anonymous",
                 [](int& k) {
                     // Subtracting the distance between 'a' and 'A' upper-cases a letter before it
                     // is inserted. "ab" therefore replaces the selected default as "AB".
                     if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
                 }},
        EditCase{"KeyPressHandlerCancelsBackspace",
                 {Key(kKeyBackspace)},
                 "Anonymous",
                 0,
                 9,
                 0,
                 0,
                 "Anonymous",
                 [](int& k) {
                     // Backspace also passes through KeyPress, so cancelling it there leaves the
                     // default text and its 0..9 selection untouched, with no Change.
                     if (k == kKeyBackspace) k = 0;
                 }},
        EditCase{"KeyDownHandlerCancelsDelete",
                 {Key(kKeyHome), Key(kKeyDelete)},
                 "Anonymous",
                 0,
                 0,
                 0,
                 0,
                 "Anonymous",
                 {},
                 [](int& k, int) {
                     // Delete is cancelled in KeyDown instead: the handler zeroes the code, and
                     // the character after the caret at 0 stays.
                     if (k == kKeyDelete) k = 0;
                 }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A single focusable control gets the focus on Show, and that focus also selects its whole text,
// so the typed "Ann" replaces it.
TEST_F(ControlsTest, TextBoxFocusedByActivationSelectsAllAndTypingReplacesIt) {
    TestForm form(app);
    forms::TextBox box(form);
    box.Move(10, 10, 150, 24);
    box.SetText("Anonymous");
    form.Show();
    EXPECT_TRUE(box.HasFocus());
    EXPECT_EQ(box.SelLength(), 9);
    headless.Type("Ann");
    Screen();
    EXPECT_EQ(box.Text(), "Ann");
}

TEST_F(ControlsTest, TextBoxFocusedByAClickPlacesTheCaretWithoutSelecting) {
    TestForm form(app);
    // first keeps the default tab order and gets the focus on Show. A click then gives the box the
    // focus without the select-all that Tab or activation brings.
    forms::PictureBox first(form);
    first.Move(0, 0, 20, 20);
    forms::TextBox box(form);
    box.Move(10, 40, 200, 24);
    box.SetTabIndex(1);
    box.SetText("Anonymous");
    form.Show();
    ASSERT_TRUE(first.HasFocus());
    headless.Click(205, 50);  // right of the text
    headless.Type("!");
    Screen();
    EXPECT_TRUE(box.HasFocus());
    EXPECT_EQ(box.Text(), "Anonymous!");

    headless.Click(13, 50);  // before the first letter
    headless.Type("<");
    Screen();
    EXPECT_EQ(box.Text(), "<Anonymous!");
    // The click at (13, 50) put the caret at 0, so after "<" the caret sits at 1.
    EXPECT_EQ(box.SelStart(), 1);
}

TEST_F(ControlsTest, TextBoxSetTextRaisesChangeOnlyForADifferentText) {
    TestForm form(app);
    forms::TextBox box(form);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.SetText("abc");
    // Setting the same text again raises no Change.
    box.SetText("abc");
    EXPECT_EQ(changes, 1);
    box.SetSelStart(1);
    // A length past the end is clamped: from start 1 in "abc" only 2 characters remain, so
    // SelLength reads 2.
    box.SetSelLength(5);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
    EXPECT_EQ(box.SelText(), "bc");
}

// Columns in area whose pixels from top for height rows are all color: the caret.
std::vector<int> FullColumns(const gdi::OwnedSurface& screen, Rect area, int top, int height,
                             Pixel color) {
    // A column counts only if all height pixels from row top match color. Letters rarely fill the
    // whole line height, so such a column marks the caret.
    std::vector<int> columns;
    for (int x = area.left; x < area.right; ++x) {
        bool full = true;
        // Stops at the first mismatching pixel of a column.
        for (int y = top; y < top + height && full; ++y) full = screen.At(x, y) == color;
        if (full) columns.push_back(x);
    }
    return columns;
}

TEST_F(ControlsTest, TextBoxShowsSelectionCaretAndScrollsToKeepTheCaretVisible) {
    TestForm form(app);
    forms::TextBox box(form);
    // A 60 x 24 box at (10, 10). Its inner area runs from (12, 12) to (68, 32), inside a 2-pixel
    // border, and text rows start 1 pixel further in, at 13.
    box.Move(10, 10, 60, 24);
    box.SetFont(ArialBold(9.75));
    box.SetForeColor(kRed);
    const int lineHeight = gdi::Font::Get(box.Font())->Height();
    const Rect inner{12, 12, 68, 32};
    const Rect textTop{13, 13, 67, 13 + lineHeight};
    form.Show();

    headless.Type("Anonymous Player");
    Screen();
    // The caret stands after the last letter, inside the box: the text has scrolled.
    std::vector<int> caret = FullColumns(Screen(), inner, 13, lineHeight, gdi::ToPixel(kRed));
    // Exactly one full column: the caret, drawn in the fore colour. "Anonymous Player" is wider
    // than the box, so the caret being between columns 60 and 67 shows the text scrolled left.
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_GE(caret[0], 60);
    EXPECT_LT(caret[0], 67);

    // Home scrolls back: the caret at the left margin, the text starting there.
    headless.KeyPress(kKeyHome);
    caret = FullColumns(Screen(), inner, 13, lineHeight, gdi::ToPixel(kRed));
    ASSERT_FALSE(caret.empty());
    EXPECT_EQ(caret[0], 13);
    EXPECT_EQ(gdi::ToPixel(kRed), Screen().At(13, 13));

    // Shift+End selects: the selection's highlight colour appears with white letters.
    headless.KeyPress(kKeyEnd, kShift);
    const gdi::OwnedSurface& screen = Screen();
    // Over 100 highlight pixels show the selection across the first text line, and over 5 white
    // pixels show its letters redrawn in white.
    EXPECT_GT(CountPixels(screen, textTop, gdi::Rgb(0x00, 0x78, 0xD7)), 100);
    EXPECT_GT(CountPixels(screen, textTop, gdi::kWhite), 5);
}

TEST_F(ControlsTest, TextBoxHidesCaretAndSelectionWithoutFocus) {
    TestForm form(app);
    forms::PictureBox other(form);
    other.Move(0, 100, 20, 20);
    // Index 1 leaves the box first in the tab order, so the box holds the focus on Show and a Tab
    // moves it to other.
    other.SetTabIndex(1);
    forms::TextBox box(form);
    box.Move(10, 10, 100, 24);
    box.SetText("Name");
    form.Show();
    ASSERT_TRUE(box.HasFocus());
    const Rect inner{12, 12, 108, 32};
    // Focused right after Show, so the whole of "Name" is selected and highlighted.
    EXPECT_GT(CountPixels(Screen(), inner, gdi::Rgb(0x00, 0x78, 0xD7)), 0);
    headless.KeyPress(kKeyTab);
    const gdi::OwnedSurface& screen = Screen();
    ASSERT_TRUE(other.HasFocus());
    EXPECT_EQ(CountPixels(screen, inner, gdi::Rgb(0x00, 0x78, 0xD7)), 0);
    EXPECT_GT(CountPixels(screen, inner, gdi::kBlack), 0);  // the text, unselected
}

// ---------------------------------------------------------------------------------------------
// PictureBox

struct InnerCase {
    // Expected ScaleWidth and ScaleHeight for a 100 x 50 pixel box with the given border and its
    // own scale mode.
    forms::BorderStyle border;
    ScaleMode scale;
    double scaleWidth;
    double scaleHeight;
};

// Prints, for example, "no border, twips", which PrintedName turns into no_border_twips.
void PrintTo(const InnerCase& c, std::ostream* os) {
    *os << (c.border == forms::BorderStyle::None ? "no border, " : "border, ")
        << (c.scale == ScaleMode::Twip ? "twips" : "pixels");
}

class PictureBoxInnerTest : public ControlsTest, public ::testing::WithParamInterface<InnerCase> {};

TEST_P(PictureBoxInnerTest, ScaleSizeIsTheInnerAreaInTheBoxsUnit) {
    TestForm form(app, ScaleMode::Twip);
    forms::PictureBox box(form);
    box.SetBorderStyle(GetParam().border);
    box.SetScaleMode(GetParam().scale);
    // 100 x 50 pixels, given in the form's twips.
    box.Move(150, 150, 100 * 15, 50 * 15);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), GetParam().scaleWidth);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), GetParam().scaleHeight);
    // The image covers the inner area at least.
    EXPECT_GE(box.Image().Width(), box.InnerPixelBounds().Width());
    EXPECT_GE(box.Image().Height(), box.InnerPixelBounds().Height());
}

// The border takes 2 pixels from each side, so a 100 x 50 box has a 96 x 46 inner area, which is
// 1440 x 690 twips at 15 a pixel. Without a border the whole 100 x 50 pixels, 1500 x 750 twips, is
// inner.
INSTANTIATE_TEST_SUITE_P(
    BordersAndScales, PictureBoxInnerTest,
    ::testing::Values(InnerCase{forms::BorderStyle::FixedSingle, ScaleMode::Twip, 1440, 690},
                      InnerCase{forms::BorderStyle::FixedSingle, ScaleMode::Pixel, 96, 46},
                      InnerCase{forms::BorderStyle::None, ScaleMode::Twip, 1500, 750},
                      InnerCase{forms::BorderStyle::None, ScaleMode::Pixel, 100, 50}),
    PrintedName<InnerCase>);

TEST_F(ControlsTest, PictureBoxBorderIsASunkenTwoPixelFrame) {
    TestForm form(app);
    forms::PictureBox box(form);
    // The default border style draws the frame. The box covers pixels 10 to 49 across and 10 to 39
    // down, so the outer ring lies on those edges and the inner ring one pixel inside.
    box.Move(10, 10, 40, 30);
    box.SetBackColor(kBlue);
    form.Show();
    const gdi::OwnedSurface& s = Screen();
    // System colours are turned into pixels the same way as the control's own colours.
    const auto sys = [](int index) { return gdi::ToPixel(gdi::GetSysColor(index)); };
    EXPECT_EQ(s.At(30, 10), sys(gdi::kColorBtnShadow));     // outer top
    EXPECT_EQ(s.At(10, 25), sys(gdi::kColorBtnShadow));     // outer left
    EXPECT_EQ(s.At(30, 39), sys(gdi::kColorBtnHighlight));  // outer bottom
    EXPECT_EQ(s.At(49, 25), sys(gdi::kColorBtnHighlight));  // outer right
    EXPECT_EQ(s.At(30, 11), sys(gdi::kColor3dDkShadow));    // inner top
    EXPECT_EQ(s.At(11, 25), sys(gdi::kColor3dDkShadow));    // inner left
    EXPECT_EQ(s.At(30, 38), sys(gdi::kColor3dLight));       // inner bottom
    EXPECT_EQ(s.At(48, 25), sys(gdi::kColor3dLight));       // inner right
    // The inner area begins 2 pixels in, at (12, 12), and ends at (47, 37).
    EXPECT_EQ(s.At(12, 12), gdi::ToPixel(kBlue));           // the inner area
    EXPECT_EQ(s.At(47, 37), gdi::ToPixel(kBlue));
    // Pixels just outside the box on either corner keep the form's colour.
    EXPECT_EQ(s.At(9, 9), gdi::ToPixel(kFormBack));
    EXPECT_EQ(s.At(50, 40), gdi::ToPixel(kFormBack));
}

TEST_F(ControlsTest, PictureBoxDrawingPersistsWhileHiddenAndShowsWhenVisible) {
    TestForm form(app);
    forms::PictureBox box(form);
    box.Move(20, 20, 50, 40);
    box.SetBorderStyle(forms::BorderStyle::None);
    box.SetBackColor(kBlue);
    // Drawing while hidden still reaches the image through Hdc(), but the screen does not show it.
    box.SetVisible(false);
    form.Show();
    // The fill covers box pixels 5 to 7 across and 6 to 8 down, which are screen pixels 25 to 27
    // and 26 to 28 with the box at (20, 20).
    gdi::FillRect(box.Hdc().surface, {5, 6, 8, 9}, kRed);
    EXPECT_EQ(Screen().At(26, 27), gdi::ToPixel(kFormBack));

    box.Move(20, 20, 80, 60);  // growing keeps the drawing
    box.SetVisible(true);
    const gdi::OwnedSurface& s = Screen();
    EXPECT_EQ(s.At(25, 26), gdi::ToPixel(kRed));
    EXPECT_EQ(s.At(27, 28), gdi::ToPixel(kRed));
    // Column 28 is just past the fill's exclusive right edge, so it shows the back colour.
    EXPECT_EQ(s.At(28, 26), gdi::ToPixel(kBlue));
    EXPECT_EQ(s.At(95, 75), gdi::ToPixel(kBlue));  // the grown part takes the back colour

    box.Move(20, 20, 10, 10);  // shrinking never shrinks the image
    box.Move(20, 20, 80, 60);
    EXPECT_EQ(Screen().At(26, 27), gdi::ToPixel(kRed));
}

TEST_F(ControlsTest, PictureBoxClsRestoresBackColourAndPicture) {
    TestForm form(app);
    forms::PictureBox box(form);
    box.Move(0, 0, 10, 10);
    box.SetBorderStyle(forms::BorderStyle::None);
    box.SetBackColor(kBlue);
    // The picture is drawn from the image's top-left corner, and the rest of the image keeps the
    // back colour.
    box.SetPicture(Checkerboard(4, 3));
    EXPECT_EQ(box.PictureSize(), (gdi::Size{4, 3}));
    // A copy of the image right after the picture is set: the state Cls is expected to restore.
    const gdi::OwnedSurface fresh = box.Image();
    EXPECT_EQ(fresh.At(3, 2), Checkerboard(4, 3).At(3, 2));
    // (4, 2) and (3, 3) are just right of and just below the 4 x 3 picture.
    EXPECT_EQ(fresh.At(4, 2), gdi::ToPixel(kBlue));
    EXPECT_EQ(fresh.At(3, 3), gdi::ToPixel(kBlue));

    box.SetForeColor(kRed);
    box.Line(0, 1, 10, 1);
    gdi::FillRect(box.Hdc().surface, {5, 5, 9, 9}, kGreen);
    ASSERT_NE(box.Image(), fresh);
    // Clears the line and the fill, repainting the back colour and then the picture.
    box.Cls();
    EXPECT_EQ(box.Image(), fresh);

    // A larger picture grows the image; a new back colour clears to it under the picture.
    box.SetPicture(Checkerboard(6, 12));
    EXPECT_GE(box.Image().Height(), 12);
    // A new back colour redraws the background under the picture, so picture pixels stay and (7,
    // 0), beyond its 6-pixel width, turns green.
    box.SetBackColor(kGreen);
    EXPECT_EQ(box.Image().At(5, 11), Checkerboard(6, 12).At(5, 11));
    EXPECT_EQ(box.Image().At(7, 0), gdi::ToPixel(kGreen));
}

// A Line call in the given scale, the image pixels it must paint, and pixels it must leave alone.
// The test also requires that no other pixel is painted.
struct LineCase {
    ScaleMode scale;
    double x1, y1, x2, y2;
    std::vector<gdi::Point> drawn;
    std::vector<gdi::Point> notDrawn;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << (c.scale == ScaleMode::Twip ? "twips " : "pixels ") << c.x1 << "," << c.y1 << " to "
        << c.x2 << "," << c.y2;
}

class PictureBoxLineTest : public ControlsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PictureBoxLineTest, LandsOnTheNearestPixels) {
    const LineCase& c = GetParam();
    TestForm form(app);
    forms::PictureBox box(form);
    box.Move(0, 0, 20, 20);
    box.SetBorderStyle(forms::BorderStyle::None);
    box.SetScaleMode(c.scale);
    box.SetBackColor(kFormBack);
    box.SetForeColor(kYellow);
    // The box's back colour is the form's, so only the line is yellow and each pixel is checked on
    // the box's own image.
    box.Line(c.x1, c.y1, c.x2, c.y2);
    const Pixel yellow = gdi::ToPixel(kYellow);
    for (const gdi::Point p : c.drawn)
        EXPECT_EQ(box.Image().At(p.x, p.y), yellow) << p.x << "," << p.y;
    for (const gdi::Point p : c.notDrawn)
        EXPECT_NE(box.Image().At(p.x, p.y), yellow) << p.x << "," << p.y;
    // The count equals drawn.size(), so no pixel outside the listed ones is painted.
    EXPECT_EQ(CountPixels(box.Image(), {0, 0, 20, 20}, yellow), static_cast<int>(c.drawn.size()));
}

// In the third case 7.4 twips is about 0.49 pixels and rounds to row 0, so rows 0 to 4 are painted
// and row 5, the end point, is not.
INSTANTIATE_TEST_SUITE_P(
    Lines, PictureBoxLineTest,
    ::testing::Values(
        // 15 twips a pixel: (1, 2) to (10, 2); the end point is not drawn.
        LineCase{ScaleMode::Twip,
                 15,
                 30,
                 150,
                 30,
                 {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}},
                 {{10, 2}, {0, 2}}},
        // 22.5 twips is 1.5 pixels -> 2; 52.5 is 3.5 -> 4 (ties to even).
        LineCase{ScaleMode::Twip, 22.5, 0, 22.5, 52.5, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, {{2, 4}}},
        // 37.5 twips is 2.5 pixels -> 2; 67.6 is 4.51 -> 5.
        LineCase{ScaleMode::Twip,
                 37.5,
                 7.4,
                 37.5,
                 67.6,
                 {{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}},
                 {{3, 0}, {2, 5}}},
        LineCase{ScaleMode::Pixel, 1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}, {{4, 1}}}),
    PrintedName<LineCase>);

TEST_F(ControlsTest, PictureBoxLineUsesDrawWidth) {
    TestForm form(app);
    forms::PictureBox box(form);
    box.Move(0, 0, 30, 30);
    box.SetScaleMode(ScaleMode::Pixel);
    box.SetBackColor(kFormBack);
    box.SetForeColor(kYellow);
    // A 5-pixel pen around the line at row 10: rows 9 and 11 are painted, and rows 6 and 14 are
    // not.
    box.SetDrawWidth(5);
    box.Line(5, 10, 20, 10);
    // A 5-pixel pen covers two rows either side of the line, not three.
    for (int y : {9, 11}) EXPECT_EQ(box.Image().At(12, y), gdi::ToPixel(kYellow)) << y;
    for (int y : {6, 14}) EXPECT_NE(box.Image().At(12, y), gdi::ToPixel(kYellow)) << y;
}

// Where to click on the screen and the X and Y the box should report, for a 100 x 60 box at (40,
// 30).
struct MouseCase {
    forms::BorderStyle border;
    ScaleMode scale;
    int screenX, screenY;
    double x, y;
};

void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << (c.border == forms::BorderStyle::None ? "no border, " : "border, ")
        << (c.scale == ScaleMode::Twip ? "twips, " : "pixels, ") << "screen " << c.screenX << ","
        << c.screenY;
}

class PictureBoxMouseTest : public ControlsTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(PictureBoxMouseTest, CoordinatesAreInTheBoxsScaleFromTheInnerCorner) {
    const MouseCase& c = GetParam();
    TestForm form(app);
    forms::PictureBox box(form);
    box.Move(40, 30, 100, 60);
    box.SetBorderStyle(c.border);
    box.SetScaleMode(c.scale);
    forms::MouseArgs down;
    forms::MouseArgs up;
    int clicks = 0;
    box.onMouseDown = [&](const forms::MouseArgs& a) { down = a; };
    box.onMouseUp = [&](const forms::MouseArgs& a) { up = a; };
    box.onClick = [&] { ++clicks; };
    form.Show();
    // The Shift mask travels with the click into MouseDown and MouseUp.
    headless.Click(c.screenX, c.screenY, backend::kLeftButton, kShift);
    Screen();
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(up.x, c.x);
    EXPECT_DOUBLE_EQ(up.y, c.y);
    EXPECT_EQ(up.button, backend::kLeftButton);
    EXPECT_EQ(up.shift, kShift);
    EXPECT_DOUBLE_EQ(down.x, c.x);
    // Unlike a label or an image, a picture box takes the focus on a click.
    EXPECT_TRUE(box.HasFocus());
}

// With a border the inner corner is (42, 32), so (52, 37) gives (10, 5) pixels, or 150 and 75
// twips, and the outer corner (40, 30) gives (-2, -2). Without a border the corner is (40, 30), so
// (52, 37) gives (12, 7), or 180 and 105 twips, and (139, 89) gives (99, 59).
INSTANTIATE_TEST_SUITE_P(
    BordersAndScales, PictureBoxMouseTest,
    ::testing::Values(MouseCase{forms::BorderStyle::FixedSingle, ScaleMode::Twip, 52, 37, 150, 75},
                      MouseCase{forms::BorderStyle::FixedSingle, ScaleMode::Pixel, 52, 37, 10, 5},
                      MouseCase{forms::BorderStyle::FixedSingle, ScaleMode::Pixel, 40, 30, -2, -2},
                      MouseCase{forms::BorderStyle::None, ScaleMode::Twip, 52, 37, 180, 105},
                      MouseCase{forms::BorderStyle::None, ScaleMode::Pixel, 139, 89, 99, 59}),
    PrintedName<MouseCase>);

// ---------------------------------------------------------------------------------------------
// Image

TEST_F(ControlsTest, ImageTakesThePicturesSizeUnlessStretched) {
    TestForm form(app, ScaleMode::Twip);
    forms::Image image(form);
    // 150 twips is pixel 10. The 3000-twip size is replaced by the picture's 4 x 3 pixels once the
    // picture is set.
    image.Move(150, 150, 3000, 3000);
    image.SetPicture(Checkerboard(4, 3));
    EXPECT_DOUBLE_EQ(image.Width(), 4 * 15);
    EXPECT_DOUBLE_EQ(image.Height(), 3 * 15);
    form.Show();
    const gdi::OwnedSurface& natural = Screen();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(natural.At(10 + x, 10 + y), Checkerboard(4, 3).At(x, y));
    }
    // (14, 10) is just right of the 4-pixel picture.
    EXPECT_EQ(natural.At(14, 10), gdi::ToPixel(kFormBack));

    image.SetStretch(true);
    // Stretched to 8 x 9 pixels, each source pixel becomes a 2 x 3 block, so screen pixel (x, y)
    // shows source (x / 2, y / 3).
    image.Move(150, 150, 8 * 15, 9 * 15);  // twice as wide, three times as high
    const gdi::OwnedSurface& stretched = Screen();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(stretched.At(10 + x, 10 + y), Checkerboard(4, 3).At(x / 2, y / 3))
                << x << "," << y;
        }
    }
    EXPECT_EQ(stretched.At(18, 10), gdi::ToPixel(kFormBack));

    // Turning Stretch off takes the picture's natural size back.
    image.SetStretch(false);
    EXPECT_DOUBLE_EQ(image.Width(), 4 * 15);
    EXPECT_DOUBLE_EQ(image.Height(), 3 * 15);
}

TEST_F(ControlsTest, ImageClickAndMouseInTheFormsScaleWithoutFocus) {
    TestForm form(app, ScaleMode::Twip);
    forms::Image image(form);
    image.SetStretch(true);
    // 100 x 100 pixels at (20, 20), stretching a 2 x 2 picture.
    image.Move(300, 300, 1500, 1500);
    image.SetPicture(Checkerboard(2, 2));
    int clicks = 0;
    forms::MouseArgs up;
    image.onClick = [&] { ++clicks; };
    image.onMouseUp = [&](const forms::MouseArgs& a) { up = a; };
    form.Show();
    headless.Click(23, 21);
    Screen();
    EXPECT_EQ(clicks, 1);
    // The click at (23, 21) is (3, 1) pixels from the image's corner, which is 45 and 15 twips.
    EXPECT_DOUBLE_EQ(up.x, 3 * 15);
    EXPECT_DOUBLE_EQ(up.y, 1 * 15);
    EXPECT_FALSE(image.HasFocus());
}

// ---------------------------------------------------------------------------------------------
// Shape

TEST_F(ControlsTest, RectangleShapeBorderLiesInsideItsBounds) {
    TestForm form(app);
    forms::Shape shape(form);
    // A 20 x 14 rectangle at (10, 10) with a 3-pixel border.
    shape.Move(10, 10, 20, 14);
    shape.SetBorderWidth(3);
    shape.SetBorderColor(kYellow);
    form.Show();
    const gdi::OwnedSurface& s = Screen();
    for (int y = 8; y < 26; ++y) {
        for (int x = 8; x < 32; ++x) {
            const bool inBounds = x >= 10 && x < 30 && y >= 10 && y < 24;
            // The border's 3 pixels lie inside the bounds, leaving a hole from 13 to 27 across and
            // 13 to 21 down. Everything in the surrounding margin stays black.
            const bool inHole = x >= 13 && x < 27 && y >= 13 && y < 21;
            const Pixel expected = inBounds && !inHole ? gdi::ToPixel(kYellow) : gdi::kBlack;
            EXPECT_EQ(s.At(x, y), expected) << x << "," << y;
        }
    }
}

// Size in pixels and border width of a rounded rectangle at (5, 5).
struct RoundedCase {
    int width;
    int height;
    int border;
};

void PrintTo(const RoundedCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " border " << c.border;
}

class RoundedShapeTest : public ControlsTest, public ::testing::WithParamInterface<RoundedCase> {};

TEST_P(RoundedShapeTest, CornersAreTransparentAndEdgesHaveTheBorderWidth) {
    const int w = GetParam().width;
    const int h = GetParam().height;
    const int bw = GetParam().border;
    TestForm form(app);
    forms::Shape shape(form);
    shape.SetKind(forms::ShapeKind::RoundedRectangle);
    shape.Move(5, 5, w, h);
    shape.SetBorderWidth(bw);
    shape.SetBorderColor(kYellow);
    form.Show();
    const gdi::OwnedSurface& s = Screen();
    const Pixel yellow = gdi::ToPixel(kYellow);
    // Reads whether the pixel at shape-relative (x, y) is border yellow.
    const auto at = [&](int x, int y) { return s.At(5 + x, 5 + y) == yellow; };

    // Nothing outside the bounds.
    EXPECT_EQ(CountPixels(s, kWholeScreen, yellow), CountPixels(s, {5, 5, 5 + w, 5 + h}, yellow));
    // The corner pixels stay transparent.
    const gdi::Point corners[] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const gdi::Point p : corners) EXPECT_FALSE(at(p.x, p.y)) << "corner " << p.x << "," << p.y;
    // The middle of each edge is exactly bw pixels thick.
    for (int i = 0; i < bw; ++i) {
        // Rings 0 to bw - 1 are yellow at the middle of all four edges, and ring bw is not.
        EXPECT_TRUE(at(i, h / 2) && at(w - 1 - i, h / 2) && at(w / 2, i) && at(w / 2, h - 1 - i))
            << "ring " << i;
    }
    EXPECT_FALSE(at(bw, h / 2) || at(w - 1 - bw, h / 2) || at(w / 2, bw) || at(w / 2, h - 1 - bw));
    // The outline is the same seen from every side.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Mirror checks against both axes: the outline is symmetric left to right and top to
            // bottom.
            ASSERT_EQ(at(x, y), at(w - 1 - x, y)) << x << "," << y;
            ASSERT_EQ(at(x, y), at(x, h - 1 - y)) << x << "," << y;
        }
    }
    // The corner is a continuous curve: along the diagonal the ring is crossed once.
    int crossings = 0;
    // From the transparent corner pixel the diagonal enters the ring once and leaves it once into
    // the hole, so 2 changes. A broken arc would add more.
    for (int i = 1; i < std::min(w, h) / 2; ++i) crossings += at(i, i) != at(i - 1, i - 1) ? 1 : 0;
    EXPECT_EQ(crossings, 2);
}

// Includes a 1-pixel border, a tall ring of 16 pixels and non-square sizes, to exercise the arcs
// at several radii.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundedShapeTest,
                         ::testing::Values(RoundedCase{90, 90, 5}, RoundedCase{249, 161, 16},
                                           RoundedCase{40, 24, 1}, RoundedCase{120, 60, 3}),
                         PrintedName<RoundedCase>);

TEST_F(ControlsTest, RoundedCornerOfTheSelectionFrame) {
    // 90 x 90 with a 5-pixel border: radius 11.25, inner radius 6.25.
    TestForm form(app);
    forms::Shape shape(form);
    shape.SetKind(forms::ShapeKind::RoundedRectangle);
    shape.Move(0, 0, 90, 90);
    shape.SetBorderWidth(5);
    shape.SetBorderColor(kYellow);
    form.Show();
    const gdi::OwnedSurface& s = Screen();
    const Pixel yellow = gdi::ToPixel(kYellow);
    // With the shape at (0, 0), screen pixels are shape pixels: (3, 3) and (6, 6) lie between the
    // arcs, (2, 2) lies outside the outer arc and (7, 7) inside the inner one.
    EXPECT_NE(s.At(2, 2), yellow);  // outside the outer arc
    EXPECT_EQ(s.At(3, 3), yellow);  // on the ring
    EXPECT_EQ(s.At(6, 6), yellow);
    EXPECT_NE(s.At(7, 7), yellow);  // inside the inner arc
    EXPECT_NE(s.At(0, 4), yellow);  // the edge starts after the arc
    EXPECT_EQ(s.At(0, 12), yellow);
}

TEST_F(ControlsTest, ShapeLetsTheMouseThroughToTheControlBelow) {
    TestForm form(app);
    forms::Label below(form);
    below.Move(0, 0, 100, 100);
    int clicks = 0;
    below.onClick = [&] { ++clicks; };
    forms::Shape shape(form);
    shape.Move(0, 0, 100, 100);
    shape.SetBorderWidth(10);
    form.Show();
    // The click lands on the shape's 10-pixel border, yet the label below receives it.
    headless.Click(3, 50);  // on the shape's border
    Screen();
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------------------------
// UserControl

// Records every notification it gets; Right and Left move the focus as the game's button does.
class Probe : public forms::UserControl {
public:
    // The red back colour makes the control's pixels identifiable on screen and in its image.
    explicit Probe(forms::Form& parent) : UserControl(parent) { SetBackColor(kRed); }

    // Each notification in arrival order, as formatted by Record.
    std::vector<std::string> log;

protected:
    void UserControl_Resize() override { Record("Resize"); }
    void UserControl_MouseDown(int b, int s, float x, float y) override {
        Record("Down", b, s, x, y);
    }
    void UserControl_MouseMove(int b, int s, float x, float y) override {
        Record("Move", b, s, x, y);
    }
    void UserControl_MouseUp(int b, int s, float x, float y) override { Record("Up", b, s, x, y); }
    void UserControl_Click() override { Record("Click"); }
    void UserControl_DblClick() override { Record("DblClick"); }
    void UserControl_KeyDown(int& keyCode, int) override {
        Record("KeyDown " + std::to_string(keyCode));
        // Right sends Tab and Left sends Shift+Tab, so a key press on a focused probe walks the
        // tab order.
        if (keyCode == kKeyRight) SendKeys("{Tab}");
        if (keyCode == kKeyLeft) SendKeys("+{Tab}");
    }
    void UserControl_KeyPress(int& keyAscii) override {
        Record("KeyPress " + std::to_string(keyAscii));
    }
    void UserControl_AccessKeyPress(int keyAscii) override {
        Record("AccessKey " + std::to_string(keyAscii));
    }
    void UserControl_GotFocus() override { Record("GotFocus"); }
    void UserControl_LostFocus() override { Record("LostFocus"); }

private:
    void Record(const std::string& what) { log.push_back(what); }
    // Formats "Down 1 0 5,5": the name, button, shift, then X and Y truncated to integers.
    void Record(const char* what, int b, int s, float x, float y) {
        log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(static_cast<int>(x)) + "," +
                      std::to_string(static_cast<int>(y)));
    }
};

// The region of a w x h button with three pixels cut at each corner.
gdi::Region CutCorners(int w, int h) {
    // Three pixels are cut at each of the four corners, twelve in all: the corner pixel and its
    // two neighbours along the edges.
    gdi::Region region(Rect{0, 0, w, h});
    const gdi::Point cuts[] = {{0, 0},     {1, 0},         {0, 1},         {w - 1, 0},
                               {w - 2, 0}, {w - 1, 1},     {0, h - 1},     {1, h - 1},
                               {0, h - 2}, {w - 1, h - 1}, {w - 2, h - 1}, {w - 1, h - 2}};
    for (const gdi::Point p : cuts) region.Subtract(Rect::FromSize(p.x, p.y, 1, 1));
    return region;
}

TEST_F(ControlsTest, UserControlRegionClipsWhatIsShownAndWhatIsHit) {
    TestForm form(app);
    forms::Label below(form);
    below.Move(40, 30, 40, 30);
    below.SetBackColor(kGreen);
    int belowClicks = 0;
    below.onClick = [&] { ++belowClicks; };
    Probe probe(form);
    // A 20 x 10 probe over part of the green label. Cls fills it with its red back colour.
    probe.Move(50, 40, 20, 10);
    probe.Cls();
    probe.SetWindowRegion(CutCorners(20, 10));
    form.Show();
    const gdi::OwnedSurface& s = Screen();
    // (50, 40), (51, 40) and (69, 49) are probe pixels (0, 0), (1, 0) and (19, 9), all cut, so the
    // label shows through. (52, 40) and (51, 41) are kept.
    EXPECT_EQ(s.At(50, 40), gdi::ToPixel(kGreen));  // a cut pixel shows what lies below
    EXPECT_EQ(s.At(51, 40), gdi::ToPixel(kGreen));
    EXPECT_EQ(s.At(69, 49), gdi::ToPixel(kGreen));
    EXPECT_EQ(s.At(52, 40), gdi::ToPixel(kRed));
    EXPECT_EQ(s.At(51, 41), gdi::ToPixel(kRed));

    probe.log.clear();
    // A click on a cut pixel passes through to the label, and the probe records nothing.
    headless.Click(50, 40);
    Screen();
    EXPECT_EQ(belowClicks, 1);
    EXPECT_TRUE(probe.log.empty());

    headless.Click(52, 40);
    Screen();
    EXPECT_EQ(belowClicks, 1);
    ASSERT_FALSE(probe.log.empty());
    EXPECT_EQ(probe.log.back(), "Click");
}

TEST_F(ControlsTest, UserControlKeepsTheMouseWhileDraggedOutAndClicksOnlyOverItself) {
    TestForm form(app);
    Probe probe(form);
    probe.Move(50, 40, 20, 10);
    form.Show();
    probe.log.clear();
    // Press, drag out, release outside: no click.
    headless.After(0, backend::MouseDown{55, 45});
    headless.After(0, backend::MouseMove{100, 100, backend::kLeftButton, 0});
    headless.After(0, backend::MouseUp{100, 100});
    Screen();
    // Coordinates are relative to the probe at (50, 40). The probe keeps receiving mouse events
    // while the button is held outside it, but releasing at (100, 100) raises no Click.
    EXPECT_EQ(probe.log,
              (std::vector<std::string>{"Down 1 0 5,5", "Move 1 0 50,60", "Up 1 0 50,60"}));

    // Press, drag out and back in, release over it: a click, after the release.
    probe.log.clear();
    headless.After(0, backend::MouseDown{55, 45});
    headless.After(0, backend::MouseMove{10, 10, backend::kLeftButton, 0});
    headless.After(0, backend::MouseMove{60, 42, backend::kLeftButton, 0});
    headless.After(0, backend::MouseUp{60, 42});
    headless.After(0, backend::MouseMove{5, 5, 0, 0});  // no button held: not captured any more
    Screen();
    // (10, 10) arrives as (-40, -30) while captured. Releasing over the probe at (60, 42) adds a
    // Click after the Up, and the final move with no button does not reach the probe.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"Down 1 0 5,5", "Move 1 0 -40,-30",
                                                   "Move 1 0 10,2", "Up 1 0 10,2", "Click"}));
}

TEST_F(ControlsTest, UserControlSecondPressOfADoubleClickArrivesAsDblClick) {
    TestForm form(app);
    Probe probe(form);
    probe.Move(50, 40, 20, 10);
    form.Show();
    probe.log.clear();
    // The last field is the press count: 1 for a single press, 2 for the second press of a double
    // click.
    headless.After(0, backend::MouseDown{55, 45, backend::kLeftButton, 0, 1});
    headless.After(0, backend::MouseUp{55, 45});
    headless.After(0, backend::MouseDown{55, 45, backend::kLeftButton, 0, 2});
    headless.After(0, backend::MouseUp{55, 45});
    Screen();
    // The second press arrives as DblClick in place of Down, and its release brings an Up but no
    // second Click.
    EXPECT_EQ(probe.log, (std::vector<std::string>{"Down 1 0 5,5", "Up 1 0 5,5", "Click",
                                                   "DblClick", "Up 1 0 5,5"}));
}

TEST_F(ControlsTest, UserControlAccessKeyReachesAccessKeyPress) {
    TestForm form(app);
    Probe first(form);
    first.Move(0, 0, 20, 10);
    Probe keyed(form);
    keyed.Move(0, 20, 20, 10);
    // The access keys are stored lower-case, and AccessKey() returns their first character.
    keyed.SetAccessKeys("S");
    EXPECT_EQ(keyed.AccessKeys(), "s");
    EXPECT_EQ(keyed.AccessKey(), 's');
    form.Show();
    ASSERT_TRUE(first.HasFocus());
    keyed.log.clear();
    headless.KeyPress('S');
    Screen();
    // Pressing S while first has the focus moves the focus to keyed, then delivers AccessKeyPress
    // with 115, lower-case 's'.
    EXPECT_EQ(keyed.log, (std::vector<std::string>{"GotFocus", "AccessKey 115"}));
    EXPECT_TRUE(keyed.HasFocus());

    keyed.SetAccessKeys("");
    keyed.log.clear();
    headless.KeyPress('S');
    Screen();
    // With no access keys, the keyed probe still holds the focus, so the same key arrives as an
    // ordinary KeyDown with code 83.
    EXPECT_EQ(keyed.log, (std::vector<std::string>{"KeyDown 83"}));
}

TEST_F(ControlsTest, UserControlSendKeysMovesTheFocusThroughTheTabOrder) {
    TestForm form(app);
    Probe a(form);
    Probe b(form);
    Probe c(form);
    // Made in the order a, b, c but tabbed in the order c, a, b.
    a.SetTabIndex(1);
    b.SetTabIndex(2);
    c.SetTabIndex(0);
    a.Move(0, 0, 10, 10);
    b.Move(20, 0, 10, 10);
    c.Move(40, 0, 10, 10);
    form.Show();
    ASSERT_TRUE(c.HasFocus());
    a.log.clear();
    struct Move {
        int key;
        const Probe* focused;
    };
    // Right from b wraps to c, and Left from c wraps back to b, walking the order backwards.
    for (const Move m : {Move{kKeyRight, &a}, Move{kKeyRight, &b}, Move{kKeyRight, &c},
                         Move{kKeyLeft, &b}, Move{kKeyLeft, &a}, Move{kKeyLeft, &c}}) {
        headless.KeyPress(m.key);
        Screen();
        EXPECT_TRUE(m.focused->HasFocus());
    }
    // a gets the focus on the first Right and passes it on with the second, then gets it back from
    // b and passes it to c. 39 and 37 are the codes of kKeyRight and kKeyLeft.
    EXPECT_EQ(a.log, (std::vector<std::string>{"GotFocus", "KeyDown 39", "LostFocus", "GotFocus",
                                               "KeyDown 37", "LostFocus"}));
}

TEST_F(ControlsTest, DisabledUserControlTakesNoFocusAndNoInput) {
    TestForm form(app);
    Probe a(form);
    Probe b(form);
    a.Move(0, 0, 10, 10);
    b.Move(20, 0, 10, 10);
    b.SetAccessKeys("b");
    b.SetEnabled(false);
    form.Show();
    ASSERT_TRUE(a.HasFocus());
    b.log.clear();
    // With b disabled, a's Tab skips it and wraps back to a, the only other focusable control.
    headless.KeyPress(kKeyRight);  // a sends Tab: b is skipped
    headless.Click(25, 5);         // no mouse
    headless.KeyPress('B');        // no access key
    Screen();
    EXPECT_TRUE(a.HasFocus());
    EXPECT_TRUE(b.log.empty());

    // A control that has the focus and is disabled hands the focus on.
    b.SetEnabled(true);
    b.SetFocus();
    ASSERT_TRUE(b.HasFocus());
    // Disabling the focused control moves the focus on to a at once, with no event loop run.
    b.SetEnabled(false);
    EXPECT_TRUE(a.HasFocus());
    b.SetEnabled(true);
    // Enabled but unable to take the focus, b is still skipped by Tab.
    b.SetCanGetFocus(false);
    headless.KeyPress(kKeyRight);
    Screen();
    EXPECT_TRUE(a.HasFocus());
}

TEST_F(ControlsTest, UserControlResizeKeepsWhatFitsAndFillsTheRestWithTheBackColour) {
    TestForm form(app);
    Probe probe(form);
    // The first Move gives the probe a size, which raises one Resize.
    probe.Move(10, 10, 8, 6);
    ASSERT_EQ(probe.log, std::vector<std::string>{"Resize"});
    EXPECT_DOUBLE_EQ(probe.ScaleWidth(), 8);
    EXPECT_DOUBLE_EQ(probe.ScaleHeight(), 6);
    gdi::SetPixelV(probe.Hdc().surface, 2, 2, kYellow);
    gdi::SetPixelV(probe.Hdc().surface, 7, 5, kYellow);
    // Growing keeps the two drawn pixels and fills the new area with the red back colour.
    probe.Move(10, 10, 12, 9);
    EXPECT_EQ(probe.log.size(), 2u);
    EXPECT_EQ(probe.Image().At(2, 2), gdi::ToPixel(kYellow));
    EXPECT_EQ(probe.Image().At(7, 5), gdi::ToPixel(kYellow));
    EXPECT_EQ(probe.Image().At(11, 8), gdi::ToPixel(kRed));
    probe.Move(10, 10, 5, 5);  // cuts (7, 5) off
    probe.Move(10, 10, 12, 9);
    EXPECT_EQ(probe.Image().At(2, 2), gdi::ToPixel(kYellow));
    // Shrinking to 5 x 5 drops (7, 5), so growing again repaints it red. A picture box, by
    // contrast, keeps its larger image.
    EXPECT_EQ(probe.Image().At(7, 5), gdi::ToPixel(kRed));
    probe.Move(30, 30, 12, 9);  // moving alone is no resize
    // Four Resizes: 8 x 6, 12 x 9, 5 x 5 and 12 x 9. The last Move changes only the position.
    EXPECT_EQ(probe.log.size(), 4u);
    form.Show();
    // With the probe now at (30, 30), screen (32, 32) is its drawn pixel (2, 2) and (41, 38) is
    // (11, 8), back colour.
    EXPECT_EQ(Screen().At(32, 32), gdi::ToPixel(kYellow));
    EXPECT_EQ(Screen().At(41, 38), gdi::ToPixel(kRed));
}

TEST_F(ControlsTest, UserControlDrawingFontFollowsTheBoldSwitch) {
    TestForm form(app);
    Probe probe(form);
    probe.SetFont(ArialBold(12));
    probe.SetFontBold(false);
    EXPECT_FALSE(probe.Font().bold);
    // Font::Get returns the same font object for the same spec, so the drawing context's font can
    // be compared by pointer.
    EXPECT_EQ(probe.Hdc().font, gdi::Font::Get({"Arial", 12, false, false, false}).get());
    const int regular = probe.TextWidth("New Game");
    probe.SetFontBold(true);
    EXPECT_EQ(probe.Hdc().font, gdi::Font::Get(ArialBold(12)).get());
    EXPECT_GT(probe.TextWidth("New Game"), regular);
    // TextHeight is the height of the bold font now selected.
    EXPECT_EQ(probe.TextHeight("x"), gdi::Font::Get(ArialBold(12))->Height());
}

// ---------------------------------------------------------------------------------------------
// ControlArray

TEST_F(ControlsTest, ControlArrayMissingIndexIsError340) {
    TestForm form(app);
    forms::ControlArray<forms::Label> labels;
    // Add returns the new element, so its caption is set in the same statement. Indexes are added
    // out of order and with gaps.
    for (int i : {5, 2, 4}) labels.Add(i, form).SetCaption(std::to_string(i));
    EXPECT_EQ(labels.LBound(), 2);
    EXPECT_EQ(labels.UBound(), 5);
    EXPECT_TRUE(labels.Contains(4));
    EXPECT_FALSE(labels.Contains(3));
    EXPECT_EQ(labels[4].Caption(), "4");
    try {
        // An index the array does not hold raises runtime error 340 rather than creating the
        // element.
        labels[3].SetCaption("x");
        FAIL() << "no error for a missing element";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Code(), 340);
    }
    const auto& constLabels = labels;
    // The const subscript raises the same error for a missing index.
    EXPECT_THROW(constLabels[0], vb::RuntimeError);
    // Adding an index that is already present throws std::invalid_argument.
    EXPECT_THROW(labels.Add(2, form), std::invalid_argument);

    std::vector<int> order;
    // Both iteration and ForEach visit the elements in ascending index order, 2, 4, 5, whatever
    // the order they were added in.
    for (const auto& [index, label] : labels) {
        EXPECT_EQ(label.Caption(), std::to_string(index));
        order.push_back(index);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5}));
    order.clear();
    constLabels.ForEach([&](int index, const forms::Label&) { order.push_back(index); });
    EXPECT_EQ(order, (std::vector<int>{2, 4, 5}));
}

TEST_F(ControlsTest, ControlArrayHandlersGetTheirIndex) {
    TestForm form(app);
    forms::ControlArray<forms::Label> labels;
    std::vector<int> clicked;
    for (int i = 1; i <= 4; ++i) {
        forms::Label& label = labels.Add(i, form);
        // Label i spans pixels 20i to 20i + 15 across, so clicks at 65, 25 and 85 hit labels 3, 1
        // and 4.
        label.Move(20.0 * i, 10, 15, 15);
        // i is captured by value, so each handler reports its own label's index after the loop has
        // moved on.
        label.onClick = [&clicked, i] { clicked.push_back(i); };
    }
    form.Show();
    headless.Click(65, 15);
    headless.Click(25, 15);
    headless.Click(85, 15);
    Screen();
    EXPECT_EQ(clicked, (std::vector<int>{3, 1, 4}));
}

}  // namespace
}  // namespace zv
