/*
 * Drives a shown Buton with the headless backend's mouse, key and text events, then checks what it
 * draws and which of its events it raises. SetUp places one game button captioned "&Go" at (10,
 * 10) and hooks every event so that it appends a line to log. It then shows the form and drains
 * the queue, so each test starts from a drawn button that holds the focus. Each helper builds one
 * backend event and passes it to Send. Most tests compare log with the exact sequence expected,
 * including the coordinates the handlers receive in the button's own pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "buton_fixture.h"
#include "button/buton.h"
#include "platform/backend/key_codes.h"
#include "platform/forms/text_box.h"

namespace zv::testing {
namespace {

using backend::kKey2;
using backend::kKeyDown;
using backend::kKeyG;
using backend::kKeyLeft;
using backend::kKeyMinus;
using backend::kKeyO;
using backend::kKeyRight;
using backend::kKeySlash;
using backend::kKeySpace;
using backend::kKeyUp;
using backend::kKeyX;

// A point inside the button at (10, 10): (40, 20) in the button's own pixels.
constexpr int kInX = 50;
constexpr int kInY = 30;

// Fixture for every test in this file. button is the one Buton under test, and log collects one
// line per event it raises, in the order they are raised.
class InputTest : public ButonTest {
protected:
    void SetUp() override {
        // The access key of "&Go" is G, which the tests below press with kKeyG.
        SetUpGameButton(button, GradientRounded, "&Go", 10, 10, 233, 41);
        Record(button);
        form.Show();
        app.DoEvents();
    }

    void Record(Buton& b) {
        // Builds a mouse handler that logs its name, then the mouse button, shift and both
        // coordinates. A left press at kInX, kInY logs "MouseDown 1 0 40 20", because 50 - 10 = 40
        // and 30 - 10 = 20.
        auto mouse = [this](const char* name) {
            return [this, name](int& mb, int& shift, float& x, float& y) {
                std::ostringstream s;
                s << name << " " << mb << " " << shift << " " << x << " " << y;
                log.push_back(s.str());
            };
        };
        // Builds a key handler that logs its name, the key code and the shift state as integers,
        // as in "KeyDown 32 0".
        auto key = [this](const char* name) {
            return [this, name](int& keyCode, int& shift) {
                log.push_back(std::string(name) + " " + std::to_string(keyCode) + " " +
                              std::to_string(shift));
            };
        };
        // Tests that assign onClick, onKeyDown or onKeyUp again replace the logging handler set
        // here.
        b.onClick = [this] { log.push_back("Click"); };
        b.onMouseDown = mouse("MouseDown");
        b.onMouseMove = mouse("MouseMove");
        b.onMouseUp = mouse("MouseUp");
        b.onKeyDown = key("KeyDown");
        b.onKeyUp = key("KeyUp");
        // Logs the character code, so typing "a" logs "KeyPress 97".
        b.onKeyPress = [this](int& keyAscii) {
            log.push_back("KeyPress " + std::to_string(keyAscii));
        };
    }

    // clicks is the press count that the backend reports, and 2 marks the second press of a double
    // click. Shift is always 0 here.
    void Press(int mouseButton, int x = kInX, int y = kInY, int clicks = 1) {
        Send(backend::MouseDown{x, y, mouseButton, 0, clicks});
    }
    void Release(int mouseButton, int x = kInX, int y = kInY) {
        Send(backend::MouseUp{x, y, mouseButton, 0});
    }
    // buttons is the held-button mask, which is 1 in these tests while the left button is down.
    void MoveTo(int x, int y, int buttons) { Send(backend::MouseMove{x, y, buttons, 0}); }
    // repeat marks an auto-repeated press of a key that is already held.
    void KeyDown(int keyCode, bool repeat = false) { Send(backend::KeyDown{keyCode, 0, repeat}); }
    void KeyUp(int keyCode) { Send(backend::KeyUp{keyCode, 0}); }

    Seen Look() const { return SeenLook(button.Image()); }
    // The button's part of the screen last presented.
    gdi::OwnedSurface OnScreen() const {
        // The size and offset repeat SetUp's geometry (233 x 41 at 10, 10), so both must change if
        // the button moves. Reading the last presented screen tells what the user saw, not only
        // the button's own image.
        gdi::OwnedSurface part(233, 41);
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 233; ++x) part.At(x, y) = headless.LastScreen().At(10 + x, 10 + y);
        }
        return part;
    }
    // True if any Click was logged, whatever else the log holds.
    bool Clicked() const { return std::find(log.begin(), log.end(), "Click") != log.end(); }

    Buton button{form};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, ALeftPressFollowsThePointerAndClicksOnRelease) {
    ASSERT_EQ(Look(), Seen::Up);
    Press(1);
    EXPECT_EQ(Look(), Seen::Down);
    MoveTo(300, kInY, 1);  // dragged out with the button held
    EXPECT_EQ(Look(), Seen::Up);
    MoveTo(kInX, kInY, 1);  // and back in
    EXPECT_EQ(Look(), Seen::Down);
    Release(1);
    EXPECT_EQ(Look(), Seen::Up);
    // While the pointer is outside, only the look changes and no Click is raised. Moving outside
    // still logs x 290, because coordinates stay relative to the button. The Click comes after
    // MouseUp.
    EXPECT_EQ(log, (Log{"MouseDown 1 0 40 20", "MouseMove 1 0 290 20", "MouseMove 1 0 40 20",
                        "MouseUp 1 0 40 20", "Click"}));
}

// The release at x 300 falls outside the 233-pixel-wide button.
TEST_F(InputTest, AReleaseOutsideRaisesNoClick) {
    Press(1);
    MoveTo(300, kInY, 1);
    Release(1, 300, kInY);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_FALSE(Clicked());
}

// The handler samples the presented screen, so the test requires the up look to be drawn and
// presented before onClick runs.
TEST_F(InputTest, TheClickHandlerRunsWithTheUpLookAlreadyOnTheScreen) {
    Seen onScreen = Seen::Other;
    button.onClick = [&] { onScreen = SeenLook(OnScreen()); };
    Press(1);
    // Confirms that the down look reached the screen first, so the up reading taken inside the
    // handler reflects a real change.
    ASSERT_EQ(SeenLook(OnScreen()), Seen::Down);
    Release(1);
    EXPECT_EQ(onScreen, Seen::Up);
}

// A right press records 2 in LastButton. While that holds, pressing the access key G raises no
// Click either.
TEST_F(InputTest, ARightPressChangesNoLookAndNeverClicks) {
    Press(2);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(button.LastButton(), 2);
    Release(2);
    KeyDown(kKeyG);  // the access key refuses a right press too
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(log, (Log{"MouseDown 2 0 40 20", "MouseUp 2 0 40 20"}));
}

// The middle button (4) shows the down look while held, unlike the right one, but it still never
// clicks and also leaves LastButton set.
TEST_F(InputTest, AMiddlePressShowsTheDownLookButNeverClicks) {
    Press(4);
    EXPECT_EQ(Look(), Seen::Down);
    Release(4);
    EXPECT_EQ(Look(), Seen::Up);
    KeyDown(kKeyG);
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(button.LastButton(), 4);
}

TEST_F(InputTest, TheAccessKeyClicksAgainOnceALeftPressOrSpaceResetsTheLastButton) {
    const struct {
        const char* what;
        std::function<void()> action;
    } kCases[] = {
        {"left press released outside",
         [this] {
             Press(1);
             MoveTo(300, kInY, 1);
             Release(1, 300, kInY);
         }},
        {"Space press", [this] { KeyDown(kKeySpace); }},
        {"Space press and release",
         [this] {
             KeyDown(kKeySpace);
             KeyUp(kKeySpace);
         }},
    };
    // Each round first creates the refusing state: a right press and release leave LastButton at
    // 2, and G must then do nothing. After the action, G alone must log exactly one Click.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        KeyDown(kKeyX);  // so that no Space release can count
        KeyUp(kKeyX);
        Press(2);
        Release(2);
        // Cleared so that the check below sees only what G raises.
        log.clear();
        KeyDown(kKeyG);
        ASSERT_FALSE(Clicked());
        c.action();
        // Cleared again so that the comparison holds only what the second G raises, not the
        // action's own events.
        log.clear();
        KeyDown(kKeyG);
        EXPECT_EQ(log, Log{"Click"});
    }
}

// The second press carries clicks = 2. Its MouseDown is logged with the same arguments a Space
// press raises (1 1 1 1), not the pointer position, and its release raises no Click.
TEST_F(InputTest, TheSecondPressOfADoubleClickShowsTheDownLookWithoutAClick) {
    Press(1);
    Release(1);
    Press(1, kInX, kInY, 2);
    EXPECT_EQ(Look(), Seen::Down);
    Release(1);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(log, (Log{"MouseDown 1 0 40 20", "MouseUp 1 0 40 20", "Click", "MouseDown 1 1 1 1",
                        "MouseUp 1 0 40 20"}));
}

// Every Space KeyDown, repeated or not, logs KeyDown and MouseDown 1 1 1 1. Only the first one
// draws, and the release logs MouseUp and Click.
TEST_F(InputTest, HoldingSpaceRepeatsThePressWithoutRedrawingAndTheReleaseClicks) {
    KeyDown(kKeySpace);
    EXPECT_EQ(Look(), Seen::Down);
    // A pixel painted straight into the drawing surface serves as a marker that any redraw would
    // overwrite.
    button.Hdc().surface.At(5, 20) = Rgb(255, 0, 255);
    KeyDown(kKeySpace, true);
    KeyDown(kKeySpace, true);
    EXPECT_EQ(button.Image().At(5, 20), Rgb(255, 0, 255));  // nothing redrawn
    KeyUp(kKeySpace);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(log,
              (Log{"KeyDown 32 0", "MouseDown 1 1 1 1", "KeyDown 32 0", "MouseDown 1 1 1 1",
                   "KeyDown 32 0", "MouseDown 1 1 1 1", "KeyUp 32 0", "MouseUp 1 1 1 1", "Click"}));
}

// The X press in between becomes LastKey (88 in the log), so the Space release raises only KeyUp.
// It raises no MouseUp or Click and leaves the down look.
TEST_F(InputTest, ASpaceReleaseAfterAnotherKeyDoesNothing) {
    KeyDown(kKeySpace);
    KeyDown(kKeyX);
    KeyUp(kKeySpace);
    EXPECT_EQ(button.LastKey(), kKeyX);
    EXPECT_EQ(Look(), Seen::Down);
    EXPECT_EQ(log, (Log{"KeyDown 32 0", "MouseDown 1 1 1 1", "KeyDown 88 0", "KeyUp 32 0"}));
}

// The handler rewrites Right into Space through its reference parameter. The button then treats
// the key as Space: it keeps the focus instead of passing it to second, presses, and clicks on
// Space's release.
TEST_F(InputTest, TheKeyDownHandlersCodeIsTheOneTheButtonActsOn) {
    button.onKeyDown = [](int& keyCode, int&) {
        if (keyCode == kKeyRight) keyCode = kKeySpace;
    };
    Buton second{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    KeyDown(kKeyRight);
    EXPECT_EQ(form.FocusedControl(), &button);
    EXPECT_EQ(button.LastKey(), kKeySpace);
    EXPECT_EQ(Look(), Seen::Down);
    KeyUp(kKeySpace);
    EXPECT_TRUE(Clicked());
}

// The focus follows the order in which the buttons were created. The third step's Down wraps from
// third back to button, and the Up that follows wraps from button to third.
TEST_F(InputTest, ArrowKeysMoveTheFocusAlongTheTabOrder) {
    Buton second{form};
    Buton third{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    SetUpGameButton(third, GradientRounded, "Three", 10, 110, 233, 41);
    ASSERT_EQ(form.FocusedControl(), &button);
    const struct {
        int key;
        const Buton* focused;
    } kSteps[] = {{kKeyRight, &second}, {kKeyDown, &third},  {kKeyDown, &button},
                  {kKeyUp, &third},     {kKeyLeft, &second}, {kKeyLeft, &button}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.key);
        KeyDown(step.key);
        KeyUp(step.key);
        EXPECT_EQ(form.FocusedControl(), step.focused);
    }
}

// Pixel (1, 20) lies on the left edge, where the focused button draws its ring. Tab moves the
// focus, and the ring moves with it.
TEST_F(InputTest, TheFocusedButtonShowsTheRing) {
    Buton second{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    const gdi::Pixel ring = Px(0xE7AE8C);
    EXPECT_EQ(button.Image().At(1, 20), ring);
    EXPECT_NE(second.Image().At(1, 20), ring);
    Send(backend::KeyDown{backend::kKeyTab, 0, false});
    EXPECT_NE(button.Image().At(1, 20), ring);
    EXPECT_EQ(second.Image().At(1, 20), ring);
}

// SetCaption while pressed redraws in the up state and records StateUp in LastState, not only the
// new caption.
TEST_F(InputTest, SettingTheCaptionWhilePressedDrawsTheUpLook) {
    Press(1);
    ASSERT_EQ(Look(), Seen::Down);
    button.SetCaption("Stop");
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(button.LastState(), Buton::StateUp);
    EXPECT_EQ(button.LastCaption(), "Stop");
}

// Text input reaches KeyPress as the character's code, 97 for "a".
TEST_F(InputTest, KeyCharactersRaiseKeyPress) {
    Send(backend::TextInput{"a"});
    EXPECT_EQ(log, (Log{"KeyPress 97"}));
}

// Disabling the focused button passes the focus to second. After that, the mouse, the access key
// and Tab leave the focus and look unchanged, and the button logs nothing.
TEST_F(InputTest, ADisabledButtonTakesNeitherFocusNorInput) {
    Buton second{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    button.SetEnabled(false);
    EXPECT_EQ(form.FocusedControl(), &second);
    EXPECT_EQ(Look(), Seen::Disabled);
    log.clear();
    Press(1);
    Release(1);
    KeyDown(kKeyG);  // its access key
    Send(backend::KeyDown{backend::kKeyTab, 0, false});
    EXPECT_EQ(form.FocusedControl(), &second);
    EXPECT_EQ(Look(), Seen::Disabled);
    EXPECT_EQ(log, Log{});
}

// ---------------------------------------------------------------------------------------------
// Access keys of any character

TEST_F(InputTest, TheAccessKeyIsTheWholeCharacterAfterTheAmpersandInLowerCase) {
    // The access key is the one character after a single ampersand, lower-cased, as UTF-8 text.
    // The pair && is a shown ampersand and is skipped, so "Rock && &Élan" still yields é.
    // AccessKey returns the same character as a code point, or 0 when there is none.
    const struct {
        const char* caption;
        const char* key;
        char32_t code;
    } kCases[] = {
        {"&Élan", "é", U'\u00E9'},
        {"&Ørsted", "ø", U'\u00F8'},
        {"Ma&ñana", "ñ", U'\u00F1'},
        {"&Łódź", "ł", U'\u0142'},
        {"&Жук", "ж", U'\u0436'},
        {"&€uro", "€", U'\u20AC'},     // € has no case
        {"&\xC9lan", "é", U'\u00E9'},  // a stray Latin-1 byte reads as its character
        {"&?", "?", U'?'},
        {"Zoom &-", "-", U'-'},
        {"&1 Player", "1", U'1'},
        {"&&Élan", "", 0},  // a shown "&", no key
        {"Rock && &Élan", "é", U'\u00E9'},
        {"Élan", "", 0},
    };
    // Each caption is checked through the free CaptionAccessKey and again through a button's
    // SetCaption.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(CaptionAccessKey(c.caption), c.key);
        button.SetCaption(c.caption);
        EXPECT_EQ(button.AccessKeys(), c.key);
        EXPECT_EQ(static_cast<std::uint32_t>(button.AccessKey()),
                  static_cast<std::uint32_t>(c.code));
    }
}

// The events of one key as a keyboard sends them: KeyDown, the text the key types (none for an
// empty text, as Alt+letter gives on some machines), KeyUp.
std::vector<backend::Event> Keystroke(int keyCode, int shift, const char* text) {
    std::vector<backend::Event> events{backend::KeyDown{keyCode, shift, false}};
    if (*text != '\0') events.emplace_back(backend::TextInput{text});
    events.emplace_back(backend::KeyUp{keyCode, shift});
    return events;
}

// Each case sets the caption and the focus, queues one keystroke and drains it, then compares what
// the button logged with what the text box holds. When the key code itself is the caption's
// character, as G or 1, only Click is logged. When the character comes from the typed text, as é
// from kKey2 or Ø from kKeyO, KeyDown comes first. Matching ignores case, and a matched key raises
// no KeyPress.
TEST_F(InputTest, AnyCharacterOfTheCaptionClicksOnceAndIsNotTyped) {
    constexpr int kAlt = backend::kAltMask;
    constexpr int kShift = backend::kShiftMask;
    // kKeyMinus and kKeySlash type "-" and "/" ("?" with Shift); kKey2 types "é" on a French
    // keyboard.
    forms::TextBox text(form);
    // Placed well below the button so that the two never overlap.
    text.Move(10, 200, 100, 20);
    const struct {
        const char* caption;
        bool inTextBox;  // the focus is in a text box, else on the button
        std::vector<backend::Event> keys;
        Log log;            // what the button raised
        const char* typed;  // what the text box holds afterwards
    } kCases[] = {
        {"&Go", false, Keystroke(kKeyG, 0, "g"), {"Click"}, ""},
        {"&Go", false, Keystroke(kKeyG, kAlt, ""), {"Click"}, ""},
        {"&Go", false, Keystroke(kKeyG, kAlt, "g"), {"Click"}, ""},
        {"&1 Player", false, Keystroke('1', kShift, "1"), {"Click"}, ""},
        {"&?", false, Keystroke(kKeySlash, kShift, "?"), {"KeyDown 191 1", "Click"}, ""},
        {"Zoom &-", false, Keystroke(kKeyMinus, 0, "-"), {"KeyDown 189 0", "Click"}, ""},
        {"Zoom &-", false, Keystroke(kKeyMinus, kAlt, "-"), {"KeyDown 189 4", "Click"}, ""},
        {"&Élan", false, Keystroke(kKey2, 0, "é"), {"KeyDown 50 0", "Click"}, ""},
        {"&Élan", false, Keystroke(kKey2, kShift, "É"), {"KeyDown 50 1", "Click"}, ""},
        {"&Élan", false, Keystroke(kKey2, kAlt, "é"), {"KeyDown 50 4", "Click"}, ""},
        {"&Ørsted", false, Keystroke(kKeyO, kShift, "Ø"), {"KeyDown 79 1", "Click"}, ""},
        // No access key: the key is an ordinary one.
        {"Élan", false, Keystroke(kKey2, 0, "é"), {"KeyDown 50 0", "KeyPress 233"}, ""},
        {"&&Co", false, Keystroke('7', kShift, "&"), {"KeyDown 55 1", "KeyPress 38"}, ""},
        {"&&Co", false, Keystroke('C', 0, "c"), {"KeyDown 67 0", "KeyPress 99"}, ""},
        // A text box keeps what is typed without Alt; with Alt the key clicks.
        {"&Go", true, Keystroke(kKeyG, 0, "g"), {}, "g"},
        {"&?", true, Keystroke(kKeySlash, kShift, "?"), {}, "?"},
        {"&Élan", true, Keystroke(kKey2, 0, "é"), {}, "é"},
        {"&Go", true, Keystroke(kKeyG, kAlt, "g"), {"Click"}, ""},
        {"&Go", true, Keystroke(kKeyG, kAlt, ""), {"Click"}, ""},
        {"&Élan", true, Keystroke(kKey2, kAlt, "é"), {"Click"}, ""},
        {"Zoom &-", true, Keystroke(kKeyMinus, kAlt, "-"), {"Click"}, ""},
    };
    button.onKeyUp = nullptr;  // the logs leave the key releases out
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.caption) + (c.inTextBox ? " in the text box" : ""));
        button.SetCaption(c.caption);
        // Emptied each round so that typed reflects only this keystroke.
        text.SetText("");
        if (c.inTextBox) {
            text.SetFocus();
        } else {
            button.SetFocus();
        }
        log.clear();
        // All of the keystroke's events are queued before one DoEvents delivers them, so they
        // arrive together as a keyboard would send them.
        for (const backend::Event& e : c.keys) headless.After(0, e);
        app.DoEvents();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(text.Text(), c.typed);
    }
}

}  // namespace
}  // namespace zv::testing
