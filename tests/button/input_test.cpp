#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "buton_fixture.h"
#include "button/buton.h"

namespace zv::testing {
namespace {

constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kKeyG = 'G';
constexpr int kKeyX = 'X';

// A point inside the button at (10, 10): (40, 20) in the button's own pixels.
constexpr int kInX = 50;
constexpr int kInY = 30;

class InputTest : public ButonTest {
protected:
    void SetUp() override {
        SetUpGameButton(button, GradientRounded, "&Go", 10, 10, 233, 41);
        Record(button);
        form.Show();
        app.DoEvents();
    }

    void Record(Buton& b) {
        auto mouse = [this](const char* name) {
            return [this, name](int& mb, int& shift, float& x, float& y) {
                std::ostringstream s;
                s << name << " " << mb << " " << shift << " " << x << " " << y;
                log.push_back(s.str());
            };
        };
        auto key = [this](const char* name) {
            return [this, name](int& keyCode, int& shift) {
                log.push_back(std::string(name) + " " + std::to_string(keyCode) + " " +
                              std::to_string(shift));
            };
        };
        b.onClick = [this] { log.push_back("Click"); };
        b.onMouseDown = mouse("MouseDown");
        b.onMouseMove = mouse("MouseMove");
        b.onMouseUp = mouse("MouseUp");
        b.onKeyDown = key("KeyDown");
        b.onKeyUp = key("KeyUp");
        b.onKeyPress = [this](int& keyAscii) {
            log.push_back("KeyPress " + std::to_string(keyAscii));
        };
    }

    void Press(int mouseButton, int x = kInX, int y = kInY, int clicks = 1) {
        Send(backend::MouseDown{x, y, mouseButton, 0, clicks});
    }
    void Release(int mouseButton, int x = kInX, int y = kInY) {
        Send(backend::MouseUp{x, y, mouseButton, 0});
    }
    void MoveTo(int x, int y, int buttons) { Send(backend::MouseMove{x, y, buttons, 0}); }
    void KeyDown(int keyCode, bool repeat = false) { Send(backend::KeyDown{keyCode, 0, repeat}); }
    void KeyUp(int keyCode) { Send(backend::KeyUp{keyCode, 0}); }

    Seen Look() const { return SeenLook(button.Image()); }
    // The button's part of the screen last presented.
    gdi::OwnedSurface OnScreen() const {
        gdi::OwnedSurface part(233, 41);
        for (int y = 0; y < 41; ++y) {
            for (int x = 0; x < 233; ++x) part.At(x, y) = headless.LastScreen().At(10 + x, 10 + y);
        }
        return part;
    }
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
    EXPECT_EQ(log, (Log{"MouseDown 1 0 40 20", "MouseMove 1 0 290 20", "MouseMove 1 0 40 20",
                        "MouseUp 1 0 40 20", "Click"}));
}

TEST_F(InputTest, AReleaseOutsideRaisesNoClick) {
    Press(1);
    MoveTo(300, kInY, 1);
    Release(1, 300, kInY);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_FALSE(Clicked());
}

TEST_F(InputTest, TheClickHandlerRunsWithTheUpLookAlreadyOnTheScreen) {
    Seen onScreen = Seen::Other;
    button.onClick = [&] { onScreen = SeenLook(OnScreen()); };
    Press(1);
    ASSERT_EQ(SeenLook(OnScreen()), Seen::Down);
    Release(1);
    EXPECT_EQ(onScreen, Seen::Up);
}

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
        {"Space press", [this] { KeyDown(kSpace); }},
        {"Space press and release",
         [this] {
             KeyDown(kSpace);
             KeyUp(kSpace);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        KeyDown(kKeyX);  // so that no Space release can count
        KeyUp(kKeyX);
        Press(2);
        Release(2);
        log.clear();
        KeyDown(kKeyG);
        ASSERT_FALSE(Clicked());
        c.action();
        log.clear();
        KeyDown(kKeyG);
        EXPECT_EQ(log, Log{"Click"});
    }
}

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

TEST_F(InputTest, HoldingSpaceRepeatsThePressWithoutRedrawingAndTheReleaseClicks) {
    KeyDown(kSpace);
    EXPECT_EQ(Look(), Seen::Down);
    button.Hdc().surface.At(5, 20) = Rgb(255, 0, 255);
    KeyDown(kSpace, true);
    KeyDown(kSpace, true);
    EXPECT_EQ(button.Image().At(5, 20), Rgb(255, 0, 255));  // nothing redrawn
    KeyUp(kSpace);
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(log,
              (Log{"KeyDown 32 0", "MouseDown 1 1 1 1", "KeyDown 32 0", "MouseDown 1 1 1 1",
                   "KeyDown 32 0", "MouseDown 1 1 1 1", "KeyUp 32 0", "MouseUp 1 1 1 1", "Click"}));
}

TEST_F(InputTest, ASpaceReleaseAfterAnotherKeyDoesNothing) {
    KeyDown(kSpace);
    KeyDown(kKeyX);
    KeyUp(kSpace);
    EXPECT_EQ(button.LastKey(), kKeyX);
    EXPECT_EQ(Look(), Seen::Down);
    EXPECT_EQ(log, (Log{"KeyDown 32 0", "MouseDown 1 1 1 1", "KeyDown 88 0", "KeyUp 32 0"}));
}

TEST_F(InputTest, TheKeyDownHandlersCodeIsTheOneTheButtonActsOn) {
    button.onKeyDown = [](int& keyCode, int&) {
        if (keyCode == kRight) keyCode = kSpace;
    };
    Buton second{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    KeyDown(kRight);
    EXPECT_EQ(form.FocusedControl(), &button);
    EXPECT_EQ(button.LastKey(), kSpace);
    EXPECT_EQ(Look(), Seen::Down);
    KeyUp(kSpace);
    EXPECT_TRUE(Clicked());
}

TEST_F(InputTest, ArrowKeysMoveTheFocusAlongTheTabOrder) {
    Buton second{form};
    Buton third{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    SetUpGameButton(third, GradientRounded, "Three", 10, 110, 233, 41);
    ASSERT_EQ(form.FocusedControl(), &button);
    const struct {
        int key;
        const Buton* focused;
    } kSteps[] = {{kRight, &second}, {kDown, &third},  {kDown, &button},
                  {kUp, &third},     {kLeft, &second}, {kLeft, &button}};
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.key);
        KeyDown(step.key);
        KeyUp(step.key);
        EXPECT_EQ(form.FocusedControl(), step.focused);
    }
}

TEST_F(InputTest, TheFocusedButtonShowsTheRing) {
    Buton second{form};
    SetUpGameButton(second, GradientRounded, "Two", 10, 60, 233, 41);
    const gdi::Pixel ring = Px(0xE7AE8C);
    EXPECT_EQ(button.Image().At(1, 20), ring);
    EXPECT_NE(second.Image().At(1, 20), ring);
    Send(backend::KeyDown{9, 0, false});  // Tab
    EXPECT_NE(button.Image().At(1, 20), ring);
    EXPECT_EQ(second.Image().At(1, 20), ring);
}

TEST_F(InputTest, SettingTheCaptionWhilePressedDrawsTheUpLook) {
    Press(1);
    ASSERT_EQ(Look(), Seen::Down);
    button.SetCaption("Stop");
    EXPECT_EQ(Look(), Seen::Up);
    EXPECT_EQ(button.LastState(), Buton::StateUp);
    EXPECT_EQ(button.LastCaption(), "Stop");
}

TEST_F(InputTest, KeyCharactersRaiseKeyPress) {
    Send(backend::TextInput{"a"});
    EXPECT_EQ(log, (Log{"KeyPress 97"}));
}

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
    Send(backend::KeyDown{9, 0, false});
    EXPECT_EQ(form.FocusedControl(), &second);
    EXPECT_EQ(Look(), Seen::Disabled);
    EXPECT_EQ(log, Log{});
}

}  // namespace
}  // namespace zv::testing
