#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "golden/golden.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "shared/game_context.h"
#include "support/control_centre.h"

namespace zv::testing_support {

/// The whole program on a 1024 x 768 headless screen, on the quiet copy of the program folder
/// the build wrote (golden::QuietProgramFolder: its pictures coarsened, its files the same).
class ScreensTest : public ::testing::Test {
protected:
    /// On the program folder's quiet copy, so that the screens can be compared with their
    /// reference pictures.
    ScreensTest()
        : headless(kWidth, kHeight),
          app(headless),
          context(app, golden::QuietProgramFolder()),
          screens(context) {}

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    /// The start-up as the program runs it (the main menu's load step, then the menu shown),
    /// with the sound switched on or off and the sounds of the start-up forgotten.
    void Start(bool soundOn = true) {
        screens.Menu().Show();
        context.records.settings.SoundOn = soundOn;
        app.DoEvents();
        headless.ClearSounds();
    }

    /// A left click in the middle of a control, dispatched at once.
    void Click(const forms::Control& control) {
        const gdi::Point p = testing_support::ControlCentre(control);
        headless.Click(p.x, p.y);
        app.DoEvents();
    }

    /// The sounds requested from the index `from` on.
    std::vector<std::string> SoundsSince(std::size_t from) const {
        const std::vector<std::string>& all = headless.Sounds();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    /// What the screen shows once everything changed so far is composed, for a comparison with
    /// a reference picture.
    const gdi::OwnedSurface& Screen() {
        app.Refresh();
        return headless.LastScreen();
    }

    SharedRecords& Records() { return context.records; }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    GameScreens screens;
};

}  // namespace zv::testing_support
