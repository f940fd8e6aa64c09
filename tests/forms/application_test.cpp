/*
 * Tests how Application shows forms, routes input and composes the screen, using a headless
 * backend with a virtual clock. Box, LoggingForm and Keyed each append one line per handler call
 * to a shared Log, so a test can compare the whole order of events with an expected list. Each
 * test queues input on HeadlessBackend through At, After, Click, KeyPress or HoldKey, and then
 * pumps it with DoEvents, WaitUntil or Run. Screen checks read the last presented surface pixel by
 * pixel or compare it with a golden reference picture. Recorder wraps the headless backend to
 * capture the changed rectangles passed to each Present, which the composition tests inspect.
 */
#include "platform/forms/application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "golden/golden.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/text_box.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/draw.h"
#include "shared/colors.h"

namespace zv::forms {
namespace {

using backend::HeadlessBackend;
using backend::kKeyA;
using backend::kKeyB;
using backend::kKeyEscape;
using backend::kKeyMinus;
using backend::kKeySlash;
using backend::kKeyTab;
using backend::kKeyX;
using gdi::ColorRef;
using gdi::ToPixel;
using Log = std::vector<std::string>;

// Box colours that the tests compare with screen pixels through ToPixel, so they must differ from
// the back colours the forms use.
constexpr ColorRef kRed{0x0000FF};
constexpr ColorRef kGreen{0x00FF00};

// A plain coloured rectangle that writes what happens to it into a log.
class Box : public Control {
public:
    // The log is held by reference, so it must outlive the box. focusable is what CanFocus
    // returns, and that decides whether activation and Tab can give the box the focus.
    Box(Form& parent, std::string name, Log& log, ColorRef color, bool focusable = false)
        : Control(parent),
          name_(std::move(name)),
          log_(log),
          color_(color),
          focusable_(focusable) {}

    // An optional hook that HandleClick runs after logging the click, so anything the hook pumps
    // or logs comes after "name:click".
    std::function<void()> onClick;

    // Paints in pixels: PixelBounds is the box's rectangle on its form, shifted by origin to where
    // the form lies on target.
    void Paint(gdi::Surface target, gdi::Point origin) override {
        gdi::FillRect(target, PixelBounds().Offset(origin.x, origin.y), color_);
    }
    bool CanFocus() const override { return focusable_; }
    // Coordinates are relative to the box and truncated to int. A press at 160,170 on a box moved
    // to 150,150 logs "10,20".
    void HandleMouseDown(const MouseArgs& a) override {
        log_.push_back(name_ + ":down " + std::to_string(int(a.x)) + "," +
                       std::to_string(int(a.y)));
    }
    void HandleMouseUp(const MouseArgs&) override { log_.push_back(name_ + ":up"); }
    void HandleClick() override {
        log_.push_back(name_ + ":click");
        if (onClick) onClick();
    }
    void HandleDblClick() override { log_.push_back(name_ + ":dblclick"); }
    // keyCode is left unchanged, so the key goes on to KeyPress. The expected logs show a press
    // after each key that nothing zeroed.
    void HandleKeyDown(int& keyCode, int) override {
        log_.push_back(name_ + ":key " + std::to_string(keyCode));
    }
    void HandleKeyPress(int& keyAscii) override {
        log_.push_back(name_ + ":press " + std::to_string(keyAscii));
    }
    void HandleGotFocus() override { log_.push_back(name_ + ":got"); }
    void HandleLostFocus() override { log_.push_back(name_ + ":lost"); }

private:
    std::string name_;
    Log& log_;
    ColorRef color_;
    bool focusable_;
};

// A form that logs its Load, Activate and key handlers.
class LoggingForm : public Form {
public:
    LoggingForm(Application& app, std::string name, Log& log)
        : Form(app), name_(std::move(name)), log_(log) {}

    // Runs after the formkey line is logged. It may set keyCode to 0, and the preview tests expect
    // a zeroed key to reach neither the focused control's KeyDown nor its KeyPress.
    std::function<void(int&)> onKeyDown;

    void Form_Load() override { log_.push_back(name_ + ":load"); }
    void Form_Activate() override { log_.push_back(name_ + ":activate"); }
    void Form_KeyDown(int& keyCode, int) override {
        log_.push_back(name_ + ":formkey " + std::to_string(keyCode));
        if (onKeyDown) onKeyDown(keyCode);
    }

private:
    std::string name_;
    Log& log_;
};

// Each test gets a fresh 640x480 headless screen, an Application bound to it and an empty log.
class ApplicationTest : public testing::Test {
protected:
    // Declared before app, so it is built first and destroyed last, as the Application that
    // receives it in its constructor requires.
    HeadlessBackend headless{640, 480};
    Application app{headless};
    Log log;

    // Pixel scale mode makes later Move arguments count in pixels. The twips form in the fraction
    // test shows that without it the same arguments are twips.
    static void Maximize(Form& form, ColorRef back) {
        form.SetWindowState(WindowState::Maximized);
        form.SetBackColor(back);
        form.SetScaleMode(ScaleMode::Pixel);
    }
};

// Load fires on the first Show only. Activate fires each time a form becomes the front active
// form, including when the form in front of it hides.
TEST_F(ApplicationTest, LoadRunsOnceAndActivateAtEveryActivation) {
    LoggingForm menu(app, "menu", log);
    LoggingForm options(app, "options", log);
    LoggingForm pause(app, "pause", log);

    menu.Show();
    options.Show();  // a screen change: show the target, then hide the current screen
    menu.Hide();
    menu.Show();
    options.Hide();
    pause.Show();
    pause.Show();  // already active: nothing happens
    pause.Hide();  // the form behind becomes active again

    // Hiding menu while options is in front adds nothing. Showing menu again logs activate with no
    // second load, and hiding pause hands activation back to menu.
    EXPECT_EQ(log, (Log{"menu:load", "menu:activate", "options:load", "options:activate",
                        "menu:activate", "pause:load", "pause:activate", "menu:activate"}));
    EXPECT_EQ(app.ActiveForm(), &menu);
}

// Hiding a form that is not active logs no event and leaves the active form alone. Hiding the last
// shown form leaves no active form.
TEST_F(ApplicationTest, HidingABackFormKeepsTheActiveOne) {
    LoggingForm game(app, "game", log);
    LoggingForm table(app, "table", log);
    game.Show();
    table.Show();
    log.clear();
    game.Hide();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.ActiveForm(), &table);
    table.Hide();
    EXPECT_EQ(app.ActiveForm(), nullptr);
}

// Each form remembers its focused control. The control loses focus when another form activates and
// gets it back when its form is active again.
TEST_F(ApplicationTest, TheFocusLeavesWithItsFormAndComesBackWithIt) {
    LoggingForm table(app, "table", log);
    Box button(table, "button", log, kRed, true);
    LoggingForm name(app, "name", log);
    Box box(name, "box", log, kRed, true);
    table.Show();
    name.Show();
    name.Hide();
    name.Show();
    // Trace: name's load runs before button loses the focus, and lost always comes before the next
    // form's activate. Hiding name gives table's button its focus back.
    EXPECT_EQ(log, (Log{"table:load", "table:activate", "button:got", "name:load", "button:lost",
                        "name:activate", "box:got", "box:lost", "table:activate", "button:got",
                        "button:lost", "name:activate", "box:got"}));
    EXPECT_TRUE(box.HasFocus());
    EXPECT_FALSE(button.HasFocus()) << "its form is not the active one";
}

// A normal form is centred on the screen. 200x100 pixels on 640x480 gives left (640-200)/2 = 220
// and top (480-100)/2 = 190.
TEST_F(ApplicationTest, CentredSmallFormIsComposedOverAMaximisedOne) {
    LoggingForm back(app, "back", log);
    Maximize(back, kBlue);
    LoggingForm small(app, "small", log);
    // The size is given in twips. The ScaleWidth of 3000 expected for 200 pixels shows that
    // kTwipsPerPixel is 15.
    small.SetClientSize(200 * kTwipsPerPixel, 100 * kTwipsPerPixel);
    small.SetBackColor(kYellow);
    Box box(small, "box", log, kRed);
    box.Move(10 * kTwipsPerPixel, 20 * kTwipsPerPixel, 30 * kTwipsPerPixel, 40 * kTwipsPerPixel);

    back.Show();
    small.Show();
    app.DoEvents();

    EXPECT_EQ(small.ScreenRect(), gdi::Rect::FromSize(220, 190, 200, 100));
    EXPECT_DOUBLE_EQ(small.ScaleWidth(), 3000);  // twips
    EXPECT_DOUBLE_EQ(small.Width(), 3000);
    const gdi::OwnedSurface& screen = headless.LastScreen();
    // Edges of the centred form: 219 is one pixel left of it, and 419,289 is its last pixel
    // (220+199, 190+99). The box's twips 10,20,30,40 become pixels 230..259 by 210..249.
    EXPECT_EQ(screen.At(219, 190), ToPixel(kBlue));
    EXPECT_EQ(screen.At(220, 190), ToPixel(kYellow));
    EXPECT_EQ(screen.At(419, 289), ToPixel(kYellow));
    EXPECT_EQ(screen.At(420, 290), ToPixel(kBlue));
    EXPECT_EQ(screen.At(230, 210), ToPixel(kRed));
    EXPECT_EQ(screen.At(259, 249), ToPixel(kRed));
    EXPECT_EQ(screen.At(260, 250), ToPixel(kYellow));

    // Compares the whole presented screen with the stored "two_forms" reference picture.
    EXPECT_MATCHES_REFERENCE("two_forms", screen);
}

// A visible form that changes its place or size uncovers part of where it stood: the form
// behind shows there again, and nothing of the moved form stays on the screen.
TEST_F(ApplicationTest, AFormThatMovesOrShrinksLeavesNoTraceOfItsOldPlace) {
    // Each case describes a form setup, a change applied after the first composition, and the
    // screen rectangle the form must occupy afterwards.
    const struct {
        const char* name;
        std::function<void(Form&)> before;
        std::function<void(Form&)> change;
        gdi::Rect after;
    } cases[] = {
        {"shrinks", [](Form&) {},
         [](Form& f) { f.SetClientSize(100 * kTwipsPerPixel, 50 * kTwipsPerPixel); },
         gdi::Rect::FromSize(270, 215, 100, 50)},
        {"wider and lower: centred again", [](Form&) {},
         [](Form& f) { f.SetClientSize(300 * kTwipsPerPixel, 40 * kTwipsPerPixel); },
         gdi::Rect::FromSize(170, 220, 300, 40)},
        {"maximised, then normal", [](Form& f) { f.SetWindowState(WindowState::Maximized); },
         [](Form& f) { f.SetWindowState(WindowState::Normal); },
         gdi::Rect::FromSize(220, 190, 200, 100)},
    };
    // A fresh backend and application per case, so no case starts from the screen that the
    // previous one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessBackend screen(640, 480);
        Application application(screen);
        // The screen itself is checked here, pixel by pixel.
        application.SetCompositionCheck(false);
        LoggingForm back(application, "back", log);
        Maximize(back, kBlue);
        LoggingForm front(application, "front", log);
        front.SetClientSize(200 * kTwipsPerPixel, 100 * kTwipsPerPixel);
        front.SetBackColor(kYellow);
        // before runs ahead of Show, so the maximised case is composed full-screen first. Going
        // back to normal must then uncover the whole back form around the centred 220,190
        // rectangle.
        c.before(front);
        back.Show();
        front.Show();
        application.DoEvents();

        c.change(front);
        application.DoEvents();
        // ASSERT stops this case if the form is not where the case expects, since the pixel scan
        // below assumes that rectangle.
        ASSERT_EQ(front.ScreenRect(), c.after);
        int wrong = 0;
        const gdi::OwnedSurface& shown = screen.LastScreen();
        // Counts every wrong pixel instead of stopping at the first, so a failure reports how much
        // of the old place was left.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const ColorRef expected = c.after.Contains(x, y) ? kYellow : kBlue;
                wrong += shown.At(x, y) != ToPixel(expected);
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that do not show the form now there";
    }
}

TEST_F(ApplicationTest, ControlPositionsKeepTheirFractionsAndDrawAtTheNearestPixel) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box box(form, "box", log, kRed);
    // Pixel scale is in effect, so these are pixels with fractions. Left and Top keep the exact
    // values, while PixelBounds rounds them.
    box.Move(275.75, 10.5, 70, 33.4);
    EXPECT_DOUBLE_EQ(box.Top(), 10.5);
    EXPECT_DOUBLE_EQ(box.Left(), 275.75);
    // 275.75 rounds to 276 and 33.4 to 33. The expected bounds take 10.5 down to 10.
    EXPECT_EQ(box.PixelBounds(), gdi::Rect::FromSize(276, 10, 70, 33));  // 10.5 goes to 10

    LoggingForm twips(app, "twips", log);
    Box other(twips, "other", log, kRed);
    // In twips at 15 per pixel: 100/15 ≈ 6.67 gives 7, 110/15 ≈ 7.33 gives 7, 1500/15 = 100 and
    // 15/15 = 1.
    other.Move(100, 110, 1500, 15);  // twips
    EXPECT_EQ(other.PixelBounds(), gdi::Rect::FromSize(7, 7, 100, 1));
    EXPECT_DOUBLE_EQ(other.Left(), 100);
}

// Hit testing goes front to back: a later sibling lies in front, and invisible controls take no
// clicks.
TEST_F(ApplicationTest, ClickReachesTheFrontMostControlUnderThePointer) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box under(form, "under", log, kRed);
    Box over(form, "over", log, kGreen);  // made later: in front
    under.Move(100, 100, 100, 100);
    over.Move(150, 150, 100, 100);
    // hidden covers the whole form but is not visible, so the click at 300,300 reaches nobody and
    // logs nothing.
    Box hidden(form, "hidden", log, kYellow);
    hidden.Move(0, 0, 640, 480);
    hidden.SetVisible(false);
    form.Show();
    log.clear();

    headless.Click(160, 170);  // both boxes are under this point
    headless.Click(110, 120);  // only the one behind
    headless.Click(300, 300);  // nothing
    app.DoEvents();

    // Each hit logs down, up and click in that order, with coordinates local to the hit box. Both
    // presses land 10,20 inside their box.
    EXPECT_EQ(log, (Log{"over:down 10,20", "over:up", "over:click", "under:down 10,20", "under:up",
                        "under:click"}));
}

// The control that takes the press captures the mouse. The release goes to it wherever it happens,
// and a click needs the release over that same control.
TEST_F(ApplicationTest, ClickNeedsPressAndReleaseOverTheSameControlWhileTheMouseIsCaptured) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box a(form, "a", log, kRed);
    Box b(form, "b", log, kGreen);
    a.Move(0, 0, 100, 100);
    b.Move(200, 0, 100, 100);
    form.Show();
    log.clear();

    // At queues an event for virtual time 10 ms. It is delivered only when the application pumps
    // past that time.
    headless.At(10, backend::MouseDown{50, 50});
    headless.At(20, backend::MouseUp{250, 50});  // released over b: still a's, and no click
    headless.At(30, backend::MouseDown{50, 50, backend::kRightButton});
    headless.At(40, backend::MouseUp{50, 50, backend::kRightButton});  // right button: no click
    // Waiting advances virtual time to 50 and delivers all four queued events in time order.
    app.WaitUntil(50);

    // The right-button press and release are still logged as down and up, but no click follows
    // them.
    EXPECT_EQ(log, (Log{"a:down 50,50", "a:up", "a:down 50,50", "a:up"}));
}

TEST_F(ApplicationTest, SecondPressOfADoubleClickArrivesAsDblClick) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box a(form, "a", log, kRed);
    a.Move(0, 0, 100, 100);
    form.Show();
    log.clear();

    headless.At(10, backend::MouseDown{5, 5});
    headless.At(11, backend::MouseUp{5, 5});
    // The final argument 2 marks this press as the second of a double click. The expected log
    // shows it arriving as dblclick instead of down.
    headless.At(12, backend::MouseDown{5, 5, backend::kLeftButton, 0, 2});
    headless.At(13, backend::MouseUp{5, 5});
    app.WaitUntil(20);

    // The first press and release give a normal click. The second press gives only dblclick, and
    // its release gives up with no click after it.
    EXPECT_EQ(log, (Log{"a:down 5,5", "a:up", "a:click", "a:dblclick", "a:up"}));
}

// A click outside the front form but on a form behind it activates that form and brings it to the
// front.
TEST_F(ApplicationTest, ClickingABackFormBringsItToTheFrontAndActivatesIt) {
    LoggingForm back(app, "back", log);
    Maximize(back, kBlue);
    LoggingForm front(app, "front", log);
    front.SetClientSize(100 * kTwipsPerPixel, 100 * kTwipsPerPixel);
    back.Show();
    front.Show();
    log.clear();

    headless.Click(5, 5);  // outside the small front form
    app.DoEvents();

    EXPECT_EQ(log, (Log{"back:activate"}));
    EXPECT_EQ(app.ActiveForm(), &back);
    // 320,240 is inside front's centred 100x100 rectangle (270..369 by 190..289), so blue there
    // means back is now composed over front.
    EXPECT_EQ(headless.LastScreen().At(320, 240), ToPixel(kBlue)) << "back now covers front";
}

// With KeyPreview on, the form's KeyDown runs first. A keyCode it sets to 0 stops the key before
// the focused control's KeyDown and KeyPress.
TEST_F(ApplicationTest, KeyPreviewSeesKeysBeforeTheFocusedControl) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box field(form, "field", log, kRed, /*focusable=*/true);
    form.SetKeyPreview(true);
    form.onKeyDown = [](int& keyCode) {
        if (keyCode == kKeyX) keyCode = 0;  // the form keeps X for itself
    };
    form.Show();
    log.clear();

    headless.KeyPress(kKeyEscape);
    headless.KeyPress(kKeyX);
    app.DoEvents();

    // Escape passes through: formkey, then the field's key and press, with code 27 in the expected
    // log. X (88) stops after formkey.
    EXPECT_EQ(log, (Log{"form:formkey 27", "field:key 27", "field:press 27", "form:formkey 88"}));
}

// Every repeat of a held key reaches the handlers as the press does; they tell the two apart by
// KeyRepeating, which holds for the repeat's own handlers alone: not for an event that one of
// them pumps, and not once it has returned.
TEST_F(ApplicationTest, HandlersTellAHeldKeysRepeatsFromItsPress) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box field(form, "field", log, kRed, /*focusable=*/true);
    form.SetKeyPreview(true);
    bool pumped = false;
    // Logs whether each preview call sees a repeat. It is the only handler here that pumps events.
    form.onKeyDown = [&](int& keyCode) {
        log.push_back(app.KeyRepeating() ? "repeat" : "press");
        // The first repeat of A pumps the press of B that came meanwhile.
        if (keyCode == kKeyA && app.KeyRepeating() && !std::exchange(pumped, true)) {
            // Queues B at the current virtual time, so the DoEvents below delivers it inside this
            // repeat's handler.
            headless.At(app.Now(), backend::KeyDown{kKeyB, 0, false});
            app.DoEvents();
            // Logged after the pumped B returns. The expected "repeat again" shows KeyRepeating
            // restored for the repeat's own handler.
            log.push_back(app.KeyRepeating() ? "repeat again" : "press again");
        }
    };
    form.Show();
    log.clear();

    // Holds A for 540 ms. The expected log puts the first repeat 500 ms after the press and a
    // second one at 533 ms.
    headless.HoldKey(kKeyA, 540);
    app.WaitUntil(app.Now() + 1000);
    EXPECT_FALSE(app.KeyRepeating());
    // B's handlers inside the pump see "press". The field's KeyDown for the first repeat runs only
    // after the pump returns, and KeyRepeating is false once all handlers are done.
    EXPECT_EQ(log, (Log{"form:formkey 65", "press", "field:key 65",      // the press
                        "form:formkey 65", "repeat",                     // 500 ms on
                        "form:formkey 66", "press", "field:key 66",      // pumped inside
                        "repeat again", "field:key 65",                  //
                        "form:formkey 65", "repeat", "field:key 65"}));  // 533 ms on
}

// Without KeyPreview the form's KeyDown runs only when no control has the focus.
TEST_F(ApplicationTest, WithoutKeyPreviewAFormGetsKeysOnlyWhenNoControlHasTheFocus) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box field(form, "field", log, kRed, /*focusable=*/true);
    form.Show();
    headless.KeyPress(kKeyA);
    app.DoEvents();
    // Hiding the focused field takes the focus away, and with no other focusable control, B goes
    // to the form.
    field.SetVisible(false);  // the focus leaves with it and finds nobody
    headless.KeyPress(kKeyB);
    app.DoEvents();
    EXPECT_EQ(log, (Log{"form:load", "form:activate", "field:got", "field:key 65", "field:lost",
                        "form:formkey 66"}));
}

// Tab follows TabIndex, not the order of creation. It skips controls that take no focus and wraps
// at each end, and Shift+Tab walks backwards.
TEST_F(ApplicationTest, TabAndSentTabMoveTheFocusInTabOrder) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box a(form, "a", log, kRed, true);
    Box b(form, "b", log, kRed, true);
    Box c(form, "c", log, kRed, true);
    Box label(form, "label", log, kRed, false);  // takes no focus
    a.SetTabIndex(0);
    c.SetTabIndex(1);  // the tab order differs from the order of creation
    b.SetTabIndex(2);
    form.Show();
    ASSERT_TRUE(a.HasFocus());
    log.clear();

    headless.KeyPress(kKeyTab);
    app.DoEvents();
    EXPECT_TRUE(c.HasFocus());
    // SendKeys acts before it returns: the focus is checked with no DoEvents in between.
    app.SendKeys("{Tab}");  // what the button sends for Right and Down
    EXPECT_TRUE(b.HasFocus());
    app.SendKeys("{Tab}");
    EXPECT_TRUE(a.HasFocus()) << "wraps around";
    app.SendKeys("+{Tab}");  // Left and Up
    EXPECT_TRUE(b.HasFocus());
    headless.KeyPress(kKeyTab, backend::kShiftMask);
    app.DoEvents();
    EXPECT_TRUE(c.HasFocus());

    // Every move logs the old control's lost before the new one's got.
    EXPECT_EQ(log, (Log{"a:lost", "c:got", "c:lost", "b:got", "b:lost", "a:got", "a:lost", "b:got",
                        "b:lost", "c:got"}));
}

// A handler may run its own event pump, and other handlers run nested inside it, including one
// that ends the loop.
TEST_F(ApplicationTest, AHandlerPumpsEventsAndOtherHandlersRunInsideItsPump) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box start(form, "start", log, kRed);
    Box other(form, "other", log, kGreen);
    start.Move(0, 0, 100, 100);
    other.Move(200, 0, 100, 100);
    bool looping = false;
    int passes = 0;
    // A play loop inside a click: it pumps events until another click ends it.
    start.onClick = [&] {
        looping = true;
        while (looping) {
            app.DoEvents();
            ++passes;
            // Each pass advances virtual time by 10 ms. The click on other is queued at 500, so
            // the loop stops after the pass that reaches 500.
            app.WaitUntil(app.Now() + 10);
        }
        log.push_back("loop ended");
    };
    other.onClick = [&] { looping = false; };
    form.Show();
    log.clear();

    headless.At(100, backend::MouseDown{50, 50});
    headless.At(100, backend::MouseUp{50, 50});
    headless.At(500, backend::MouseDown{250, 50});
    headless.At(500, backend::MouseUp{250, 50});
    app.WaitUntil(1000);

    EXPECT_EQ(log, (Log{"start:down 50,50", "start:up", "start:click", "other:down 50,50",
                        "other:up", "other:click", "loop ended"}));
    // The loop starts at 100 and ends once the wait reaches 500: (500-100)/10 = 40 passes.
    EXPECT_EQ(passes, 40) << "one pass per 10 ms from 100 to 500";
}

// End unwinds every handler on the stack and makes Run return its exit code. The statement after
// End never runs.
TEST_F(ApplicationTest, EndLeavesEveryNestedHandlerAtOnce) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Box outer(form, "outer", log, kRed);
    Box inner(form, "inner", log, kGreen);
    outer.Move(0, 0, 100, 100);
    inner.Move(200, 0, 100, 100);
    // Keeps pumping forever, so inner's click at 200 ms arrives nested inside this handler.
    outer.onClick = [&] {
        for (;;) app.WaitUntil(app.Now() + 20);  // never returns by itself
    };
    inner.onClick = [&] {
        app.End(3);
        log.push_back("after End");  // never runs
    };

    headless.At(10, backend::MouseDown{50, 50});
    headless.At(10, backend::MouseUp{50, 50});
    headless.At(200, backend::MouseDown{250, 50});
    headless.At(200, backend::MouseUp{250, 50});
    // Run shows the form and pumps until End. It returns the code given to End even from inside
    // the nested outer handler.
    EXPECT_EQ(app.Run(form), 3);
    EXPECT_EQ(log.back(), "inner:click");
}

// With no End call, Run returns 0 once the headless script has no events left, after delivering
// the key queued behind a 250 ms idle.
TEST_F(ApplicationTest, RunEndsWhenTheScriptRunsOut) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    headless.Idle(250);
    headless.KeyPress(kKeyA);
    EXPECT_EQ(app.Run(form), 0);
    // Run shows the form, so load and activate come before the scripted key.
    EXPECT_EQ(log, (Log{"form:load", "form:activate", "form:formkey 65"}));
}

// The virtual clock moves only while the application waits. Pumping by itself never advances it.
TEST_F(ApplicationTest, VirtualTimeAdvancesOnlyWhileWaiting) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    form.Show();
    const std::uint32_t start = app.Now();
    for (int i = 0; i < 1000; ++i) app.DoEvents();  // busy work takes no virtual time
    EXPECT_EQ(app.Now(), start);

    headless.At(start + 30, backend::KeyDown{kKeyA});
    // WaitUntil delivers the key due at +30 and still waits until its own deadline, +100.
    app.WaitUntil(start + 100);  // the key arrives on the way; the wait goes on to its deadline
    EXPECT_EQ(app.Now(), start + 100);
    EXPECT_EQ(log.back(), "form:formkey 65");
}

// The screen is presented only after a change. Pumping or waiting with nothing changed adds no
// Present.
TEST_F(ApplicationTest, PresentsOnlyWhenSomethingChanged) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    form.Show();
    app.DoEvents();
    // A baseline taken after the first composition, so the counts below compare only what follows.
    const int presents = headless.PresentCount();
    app.DoEvents();
    app.WaitUntil(app.Now() + 50);
    EXPECT_EQ(headless.PresentCount(), presents);
    form.SetBackColor(kGreen);
    app.DoEvents();
    EXPECT_EQ(headless.PresentCount(), presents + 1);
    EXPECT_EQ(headless.LastScreen().At(0, 0), ToPixel(kGreen));
}

// With AutoRedraw, drawing on the form's Hdc surface persists. It is composed behind controls and
// shown over the back colour where it was drawn.
TEST_F(ApplicationTest, AutoRedrawImageIsShownBehindTheControlsAndKeepsWhatWasDrawn) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    form.SetAutoRedraw(true);
    // Drawn before Show and before any composition, and still on the screen afterwards.
    gdi::FillRect(form.Hdc().surface, gdi::Rect::FromSize(0, 0, 10, 10), kYellow);
    form.Show();
    app.DoEvents();
    EXPECT_EQ(headless.LastScreen().At(5, 5), ToPixel(kYellow));
    EXPECT_EQ(headless.LastScreen().At(15, 15), ToPixel(kBlue));
}

// ---------------------------------------------------------------------------------------------
// Access keys

TEST(ToLowerCaseTest, LowerCasesTheLettersOfTheCoveredScriptsAndLeavesTheRest) {
    // Pairs of input and expected lower case. Pairs with equal members are characters that must
    // come back unchanged.
    const struct {
        char32_t upper;
        char32_t lower;
    } kCases[] = {
        {U'A', U'a'},           {U'Z', U'z'},
        {U'a', U'a'},           {U'7', U'7'},
        {U'?', U'?'},           {U'@', U'@'},
        {U'[', U'['},           {U'\u00C0', U'\u00E0'},
        {U'\u00C9', U'\u00E9'}, {U'\u00D7', U'\u00D7'},  // the multiplication sign has no case
        {U'\u00D8', U'\u00F8'}, {U'\u00DE', U'\u00FE'},
        {U'\u00DF', U'\u00DF'}, {U'\u0100', U'\u0101'},
        {U'\u0101', U'\u0101'}, {U'\u0130', U'i'},
        {U'\u0131', U'\u0131'}, {U'\u0138', U'\u0138'},
        {U'\u0139', U'\u013A'}, {U'\u0141', U'\u0142'},
        {U'\u0149', U'\u0149'}, {U'\u014A', U'\u014B'},
        {U'\u0152', U'\u0153'}, {U'\u0178', U'\u00FF'},
        {U'\u017D', U'\u017E'}, {U'\u017F', U'\u017F'},
        {U'\u0386', U'\u03AC'}, {U'\u038F', U'\u03CE'},
        {U'\u0391', U'\u03B1'}, {U'\u03A9', U'\u03C9'},
        {U'\u0401', U'\u0451'}, {U'\u0416', U'\u0436'},
        {U'\u042F', U'\u044F'}, {U'\u044F', U'\u044F'},
        {U'\u20AC', U'\u20AC'}, {U'\U0001F600', U'\U0001F600'},
    };
    for (const auto& c : kCases) {
        // The trace shows the code point as a number, since a char32_t would print poorly.
        SCOPED_TRACE(static_cast<std::uint32_t>(c.upper));
        EXPECT_EQ(static_cast<std::uint32_t>(ToLowerCase(c.upper)),
                  static_cast<std::uint32_t>(c.lower));
    }
}

// A control with an access key that logs its key notifications; the focus moves to it when its
// access key fires, as it does for the game's button.
class Keyed : public UserControl {
public:
    // UserControl subclass whose key handlers log. Access keys go through SetAccessKeys, and
    // AccessKeyPress logs the lower-cased key.
    Keyed(Form& parent, std::string name, Log& log, std::string_view key)
        : UserControl(parent), name_(std::move(name)), log_(log) {
        SetAccessKeys(key);
    }

protected:
    void UserControl_KeyDown(int& keyCode, int) override {
        log_.push_back(name_ + ":key " + std::to_string(keyCode));
    }
    void UserControl_KeyPress(int& keyAscii) override {
        log_.push_back(name_ + ":press " + std::to_string(keyAscii));
    }
    void UserControl_AccessKeyPress(int keyAscii) override {
        log_.push_back(name_ + ":access " + std::to_string(keyAscii));
    }

private:
    std::string name_;
    Log& log_;
};

// An access key is the first whole UTF-8 character of the text, lower-cased. AccessKeys gives it
// back as text, and AccessKey as a code point, 0 for empty text.
TEST_F(ApplicationTest, AnAccessKeyIsOneWholeCharacterInLowerCase) {
    LoggingForm form(app, "form", log);
    // Starts with no key. The same control is reused below, and each SetAccessKeys replaces the
    // previous key.
    Keyed keyed(form, "k", log, "");
    const struct {
        const char* keys;
        const char* kept;
        char32_t key;
    } kCases[] = {
        {"S", "s", U's'},
        {"?", "?", U'?'},
        {"Élan", "é", U'\u00E9'},  // the first character, both of its bytes
        {"Ж", "ж", U'\u0436'},
        {"€", "€", U'\u20AC'},  // € has no case
        {"", "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.keys);
        keyed.SetAccessKeys(c.keys);
        EXPECT_EQ(keyed.AccessKeys(), c.kept);
        EXPECT_EQ(static_cast<std::uint32_t>(keyed.AccessKey()), static_cast<std::uint32_t>(c.key));
    }
}

// The events of one key as a keyboard sends them: KeyDown, the text the key types (none for an
// empty text, as Alt+letter gives on some machines), KeyUp.
std::vector<backend::Event> Keystroke(int keyCode, int shift, std::string text) {
    // The press is never marked as a repeat. The text event is left out when text is empty, as
    // Alt+letter gives on some machines.
    std::vector<backend::Event> events{backend::KeyDown{keyCode, shift, false}};
    if (!text.empty()) events.emplace_back(backend::TextInput{std::move(text)});
    events.emplace_back(backend::KeyUp{keyCode, shift});
    return events;
}

// Concatenates the parts in order, so several keystrokes queue back to back.
std::vector<backend::Event> Join(std::vector<std::vector<backend::Event>> parts) {
    std::vector<backend::Event> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Modifier masks passed as the shift argument of key events.
constexpr int kAlt = backend::kAltMask;
constexpr int kShift = backend::kShiftMask;

// kKeyMinus and kKeySlash type "-" and "/" ("?" with Shift).
TEST_F(ApplicationTest, AccessKeysFireFromTheKeyOrTheCharacterItTypesOnce) {
    // On the form: a text box, a control without a key, and controls whose keys are a letter, a
    // digit, two punctuation characters, an accented capital and a Cyrillic capital.
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    // The text box logs each KeyPress that reaches it. Its Text shows what was typed.
    TextBox text(form);
    text.onKeyPress = [this](int& keyAscii) {
        log.push_back("text:press " + std::to_string(keyAscii));
    };
    // plain has no key and holds the focus in the kPlain cases, so its key and press lines show
    // which keys reach the focused control.
    Keyed plain(form, "plain", log, "");
    Keyed g(form, "g", log, "G");
    Keyed seven(form, "7", log, "7");
    Keyed question(form, "?", log, "?");
    Keyed minus(form, "-", log, "-");
    Keyed eAcute(form, "e", log, "É");
    Keyed zhe(form, "zhe", log, "Ж");
    form.Show();

    // Which control gets the focus before a case's keys are sent.
    enum Focus { kPlain, kText };
    // Each case gives the keys, the expected log and what the text box must hold. The letter and
    // digit cases fire from the key code with no KeyDown to plain. Punctuation and non-ASCII keys
    // reach plain's KeyDown first and then fire from the typed text.
    const struct {
        const char* what;
        Focus focus;
        std::vector<backend::Event> keys;
        Log log;
        const char* typed;  // what the text box holds afterwards
    } kCases[] = {
        {"a letter", kPlain, Keystroke('G', 0, "g"), {"g:access 103"}, ""},
        {"a capital letter", kPlain, Keystroke('G', kShift, "G"), {"g:access 103"}, ""},
        {"Alt and a letter, no text", kPlain, Keystroke('G', kAlt, ""), {"g:access 103"}, ""},
        {"Alt and a letter with its text", kPlain, Keystroke('G', kAlt, "g"), {"g:access 103"}, ""},
        {"a digit", kPlain, Keystroke('7', 0, "7"), {"7:access 55"}, ""},
        {"?, typed with Shift",
         kPlain,
         Keystroke(kKeySlash, kShift, "?"),
         {"plain:key 191", "?:access 63"},
         ""},
        {"-", kPlain, Keystroke(kKeyMinus, 0, "-"), {"plain:key 189", "-:access 45"}, ""},
        {"Alt and -",
         kPlain,
         Keystroke(kKeyMinus, kAlt, "-"),
         {"plain:key 189", "-:access 45"},
         ""},
        {"é on a key named 2",
         kPlain,
         Keystroke('2', 0, "é"),
         {"plain:key 50", "e:access 233"},
         ""},
        {"É", kPlain, Keystroke('2', kShift, "É"), {"plain:key 50", "e:access 233"}, ""},
        {"Alt and é", kPlain, Keystroke('2', kAlt, "é"), {"plain:key 50", "e:access 233"}, ""},
        {"Ж on a key named F",
         kPlain,
         Keystroke('F', kShift, "Ж"),
         {"plain:key 70", "zhe:access 1078"},
         ""},
        {"a letter nobody has",
         kPlain,
         Keystroke('Q', 0, "q"),
         {"plain:key 81", "plain:press 113"},
         ""},
        {"held with Alt, repeating",
         kPlain,
         {backend::KeyDown{'G', kAlt, false}, backend::TextInput{"g"},
          backend::KeyDown{'G', kAlt, true}, backend::TextInput{"g"}, backend::KeyUp{'G', kAlt}},
         {"g:access 103", "g:access 103"},
         ""},
        {"text box: a letter", kText, Keystroke('G', 0, "g"), {"text:press 103"}, "g"},
        {"text box: ?", kText, Keystroke(kKeySlash, kShift, "?"), {"text:press 63"}, "?"},
        {"text box: é", kText, Keystroke('2', 0, "é"), {"text:press 233"}, "é"},
        {"text box: Alt and a letter with its text",
         kText,
         Keystroke('G', kAlt, "g"),
         {"g:access 103"},
         ""},
        {"text box: Alt and a letter, no text",
         kText,
         Keystroke('G', kAlt, ""),
         {"g:access 103"},
         ""},
        {"text box: Alt and é", kText, Keystroke('2', kAlt, "é"), {"e:access 233"}, ""},
        {"text box: Alt and -", kText, Keystroke(kKeyMinus, kAlt, "-"), {"-:access 45"}, ""},
        {"text box: the key after Alt and a letter is typed",
         kText,
         Join({Keystroke('G', kAlt, ""), Keystroke('X', 0, "x")}),
         {"g:access 103", "g:key 88", "g:press 120"},
         ""},
    };
    // Every case resets the text and focus, then clears the log, so entries from focus changes do
    // not count.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        text.SetText("");
        if (c.focus == kText) {
            text.SetFocus();
        } else {
            plain.SetFocus();
        }
        log.clear();
        // After(0, e) queues each event with no delay, in order. The single DoEvents then delivers
        // the whole keystroke.
        for (const backend::Event& e : c.keys) headless.After(0, e);
        app.DoEvents();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(text.Text(), c.typed);
    }
}

// A key code zeroed by the preview fires no access key, yet its text still reaches the focused
// control as a KeyPress.
TEST_F(ApplicationTest, AKeyThePreviewTakesFiresNoAccessKeyButStillTypes) {
    LoggingForm form(app, "form", log);
    Maximize(form, kBlue);
    Keyed plain(form, "plain", log, "");
    Keyed eAcute(form, "e", log, "é");
    form.SetKeyPreview(true);
    form.onKeyDown = [](int& keyCode) {
        if (keyCode == '2') keyCode = 0;
    };
    form.Show();
    plain.SetFocus();
    log.clear();
    for (const backend::Event& e : Keystroke('2', 0, "é")) headless.After(0, e);
    app.DoEvents();
    // The zeroed '2' gives formkey 50 and then only plain's press of 233. The same text on '3'
    // passes the preview, reaches plain's KeyDown and fires e's access key.
    EXPECT_EQ(log, (Log{"form:formkey 50", "plain:press 233"}));

    log.clear();
    for (const backend::Event& e : Keystroke('3', 0, "é")) headless.After(0, e);
    app.DoEvents();
    EXPECT_EQ(log, (Log{"form:formkey 51", "plain:key 51", "e:access 233"}));
}

namespace zv::forms {
namespace {

// Two real screens, one over the other, drawn by the toolkit's own controls: the composed
// logical screen as a player would see it, compared with its reference picture.
TEST(ApplicationScreenshot, ANameDialogOverAScoreScreen) {
    // An 800x600 screen: a maximised pixel-scaled score table with labels, and over it a dialog
    // sized in twips, centred and drawn by the toolkit controls.
    HeadlessBackend headless(800, 600);
    Application app(headless);

    Form table(app);
    table.SetWindowState(WindowState::Maximized);
    table.SetScaleMode(ScaleMode::Pixel);
    table.SetBackColor(ColorRef{0x000040});
    Label title(table);
    title.SetFont({"Arial", 24, true});
    title.SetForeColor(kYellow);
    title.SetBackStyle(BackStyle::Transparent);
    title.SetAutoSize(true);
    title.SetCaption("High Scores");
    title.SetLeft(300);
    title.SetTop(40);
    // Each Label lives behind a unique_ptr, so its address stays fixed when the vector grows.
    std::vector<std::unique_ptr<Label>> rows;
    for (int r = 0; r < 5; ++r) {
        auto& row = *rows.emplace_back(std::make_unique<Label>(table));
        row.SetFont({"Arial", 14.25, true});
        row.SetForeColor(kYellow);
        row.SetBackStyle(BackStyle::Transparent);
        row.SetAutoSize(true);
        row.SetCaption(" " + std::to_string(r + 1) + ".     Player " + std::to_string(r + 1) +
                       "       " + std::to_string(1000 - 100 * r));
        row.SetLeft(160);
        row.SetTop(140 + 40 * r);
    }

    Form dialog(app);
    // Twips at 15 per pixel: 3705/15 = 247 and 2340/15 = 156 pixels of client area.
    dialog.SetClientSize(3705, 2340);
    dialog.SetBackColor(kBlue);
    Shape frame(dialog);
    frame.SetKind(ShapeKind::RoundedRectangle);
    frame.SetBorderWidth(16);
    frame.SetBorderColor(kYellow);
    frame.Move(0, 0, 3735, 2415);
    Label heading(dialog);
    heading.SetFont({"Arial", 12, true});
    heading.SetForeColor(ColorRef{0x80FFFF});
    heading.SetBackStyle(BackStyle::Transparent);
    heading.SetAlignment(Alignment::Center);
    heading.SetCaption("You Have a High Score");
    heading.Move(355, 240, 2880, 270);
    TextBox name(dialog);
    name.SetFont({"Arial", 9.75, true});
    name.SetForeColor(kYellow);
    name.SetBackColor(ColorRef{0});
    name.SetText("Anonymous");
    name.Move(633, 1150, 2325, 360);

    table.Show();
    dialog.Show();
    app.DoEvents();
    const gdi::OwnedSurface& screen = headless.LastScreen();
    EXPECT_MATCHES_REFERENCE("name_dialog_over_table", screen);
    const gdi::Rect d = dialog.ScreenRect();
    // Centred: (800-247)/2 = 276.5 gives 276, and (600-156)/2 = 222.
    EXPECT_EQ(d, gdi::Rect::FromSize(276, 222, 247, 156));
    EXPECT_EQ(screen.At(d.left + 3, d.top + 40), ToPixel(kYellow)) << "the dialog's frame";
    EXPECT_EQ(screen.At(d.left + 40, d.top + 40), ToPixel(kBlue)) << "the dialog's face";
    EXPECT_EQ(screen.At(5, 5), ToPixel(ColorRef{0x000040})) << "the table around it";
}

}  // namespace
}  // namespace zv::forms

// ---- Composing only what changed ---------------------------------------------------------

namespace composition {

// A box whose colour changes, noting the change as a control does, or forgetting to.
class ColourBox : public Control {
public:
    // Colour box whose colour can change with or without Invalidate, for testing partial
    // composition and its check.
    ColourBox(Form& parent, ColorRef color) : Control(parent), color_(color) {}
    void Paint(gdi::Surface target, gdi::Point origin) override {
        gdi::FillRect(target, PixelBounds().Offset(origin.x, origin.y), color_);
    }
    // Invalidate notes the box's area as changed. With note false the screen keeps the old colour
    // until something else recomposes that area.
    void SetColour(ColorRef color, bool note = true) {
        color_ = color;
        if (note) Invalidate();
    }

private:
    ColorRef color_;
};

// Forwards every Backend call to the wrapped headless backend and keeps the rectangles of the last
// Present. The using declaration keeps the other Present overloads of Backend visible beside this
// override.
struct Recorder final : backend::Backend {
    explicit Recorder(HeadlessBackend& inner) : inner_(inner) {}
    Clock& GetClock() override { return inner_.GetClock(); }
    int ScreenWidth() const override { return inner_.ScreenWidth(); }
    int ScreenHeight() const override { return inner_.ScreenHeight(); }
    std::optional<backend::Event> PollEvent() override { return inner_.PollEvent(); }
    std::optional<backend::Event> WaitEvent(std::optional<std::uint32_t> d) override {
        return inner_.WaitEvent(d);
    }
    using Backend::Present;
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override {
        presented.assign(changed.begin(), changed.end());
        inner_.Present(screen, changed);
    }
    void SetCursor(const backend::CursorImage* image) override { inner_.SetCursor(image); }
    void PlaySound(const std::filesystem::path& wav) override { inner_.PlaySound(wav); }
    void SetIcon(gdi::Surface icon) override { inner_.SetIcon(icon); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        inner_.ShowMessage(title, text);
    }
    // Replaced at every Present, so it holds only the last call's rectangles.
    std::vector<gdi::Rect> presented;

private:
    HeadlessBackend& inner_;
};

// After the first full present, a change presents only the changed areas. Controls in front of a
// changed area are painted again over it.
TEST(CompositionTest, OnlyTheChangedControlIsComposedAndPresentedAgain) {
    HeadlessBackend headless(100, 80);
    Recorder recorder(headless);
    Application app(recorder);
    // The check recomposes the whole screen and compares it with the partial result, which guards
    // the expectations below.
    app.SetCompositionCheck(true);
    Form form(app);
    form.SetWindowState(WindowState::Maximized);
    form.SetScaleMode(ScaleMode::Pixel);
    ColourBox left(form, kRed);
    left.Move(10, 10, 20, 20);
    ColourBox right(form, kGreen);
    right.Move(60, 10, 20, 20);
    // A box in front of part of the left one: the part it covers stays in front.
    ColourBox front(form, kBlue);
    front.Move(25, 15, 10, 5);
    form.Show();
    app.Refresh();
    // The first present covers the whole 100x80 screen.
    EXPECT_EQ(recorder.presented, std::vector<gdi::Rect>{gdi::Rect::FromSize(0, 0, 100, 80)});

    left.SetColour(kYellow);
    app.Refresh();
    // Only left's 20x20 area is presented, though front overlaps it at 25..29 by 15..19.
    EXPECT_EQ(recorder.presented, std::vector<gdi::Rect>{gdi::Rect::FromSize(10, 10, 20, 20)});
    const gdi::Surface screen = app.Screen();
    EXPECT_EQ(screen.At(12, 12), ToPixel(kYellow));
    EXPECT_EQ(screen.At(27, 17), ToPixel(kBlue)) << "the box in front is painted again over it";
    EXPECT_EQ(screen.At(65, 15), ToPixel(kGreen));

    // Moving dirties both places: the old one at 60,10 is uncovered to the back colour and the new
    // one is drawn.
    right.Move(70, 50, 20, 20);  // the old place and the new one
    app.Refresh();
    EXPECT_EQ(recorder.presented, (std::vector<gdi::Rect>{gdi::Rect::FromSize(60, 10, 20, 20),
                                                          gdi::Rect::FromSize(70, 50, 20, 20)}));
    EXPECT_EQ(app.Screen().At(65, 15), gdi::ToPixel(form.BackColor()));
}

TEST(CompositionTest, TheCheckNamesAChangeThatWasNotNoted) {
    HeadlessBackend headless(40, 30);
    Application app(headless);
    app.SetCompositionCheck(true);
    Form form(app);
    form.SetWindowState(WindowState::Maximized);
    form.SetScaleMode(ScaleMode::Pixel);
    ColourBox a(form, kRed);
    a.Move(5, 6, 10, 10);
    ColourBox b(form, kGreen);
    b.Move(20, 6, 10, 10);
    form.Show();
    app.Refresh();
    // The colour changes without being noted, so partial composition leaves a's old red on the
    // screen.
    a.SetColour(kBlue, /*note=*/false);
    // b is noted, so this Refresh composes b's area only, and the check finds a's stale pixels.
    b.SetColour(kYellow);  // something else changed and is composed again
    try {
        app.Refresh();
        FAIL() << "the forgotten change went unnoticed";
    } catch (const std::logic_error& e) {
        // The check throws logic_error naming the first differing pixel, (5, 6), which is a's
        // top-left corner.
        EXPECT_EQ(std::string(e.what()),
                  "the screen differs from its whole composition at (5, 6): a change was not "
                  "noted");
    }
}

// Rectangles here are left, top, right and bottom. Add clips to the screen and drops what lies
// outside it. A rectangle merges only when the union's box is filled, and past eight apart
// everything becomes one bounding box.
TEST(DirtyRectsTest, MergesOnlyWhatFillsItsBoxAndFallsBackToOneBox) {
    const auto rects = [](const DirtyRects& d) {
        return std::vector<gdi::Rect>(d.Rects().begin(), d.Rects().end());
    };
    // A new tracker starts with the whole screen dirty.
    DirtyRects dirty({0, 0, 100, 100});
    EXPECT_EQ(rects(dirty), (std::vector<gdi::Rect>{{0, 0, 100, 100}}))
        << "a new screen is changed everywhere";
    dirty.Clear();
    EXPECT_TRUE(dirty.Empty());
    dirty.Add({-10, -10, 5, 5});      // clipped to the screen
    dirty.Add({200, 200, 300, 300});  // off the screen: nothing
    dirty.Add({50, 50, 60, 60});
    dirty.Add({52, 52, 55, 55});  // inside the one before
    dirty.Add({60, 50, 70, 60});  // side by side along a whole edge
    dirty.Add({0, 90, 5, 95});    // a corner away from the rest: kept apart
    // {50,50,60,60} and {60,50,70,60} share the whole edge x = 60, so their union fills
    // {50,50,70,60}. The inner rectangle adds nothing.
    EXPECT_EQ(rects(dirty),
              (std::vector<gdi::Rect>{{0, 0, 5, 5}, {50, 50, 70, 60}, {0, 90, 5, 95}}));
    // A field and a label above it, nearly touching: far apart in area, kept apart.
    dirty.Clear();
    // Separate areas 80×75 = 6000 and 20×10 = 200 sum to 6200. Their box {10,5,90,95} covers 80×90
    // = 7200, so they are not merged.
    dirty.Add({10, 20, 90, 95});
    dirty.Add({40, 5, 60, 15});
    EXPECT_EQ(rects(dirty), (std::vector<gdi::Rect>{{10, 20, 90, 95}, {40, 5, 60, 15}}));
    dirty.Clear();
    // Nine 5x5 boxes on a diagonal, the last ending at 85,85. One more than eight collapses them
    // into {0,0,85,85}.
    for (int i = 0; i < 9; ++i) dirty.Add(gdi::Rect::FromSize(i * 10, i * 10, 5, 5));
    EXPECT_EQ(rects(dirty), (std::vector<gdi::Rect>{{0, 0, 85, 85}}))
        << "past eight apart, one box";
}

}  // namespace composition

}  // namespace
}  // namespace zv::forms
