#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/data_files.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/picture.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv::testing_support {

/// The screens the play screen shows, as plain forms that record nothing but their visibility.
class FakeScreens final : public Screens {
public:
    explicit FakeScreens(forms::Application& app)
        : mainMenu(app), pauseMenu(app), table(app), nameEntry(app) {
        pauseMenu.SetClientSize(4230, 3480);
        nameEntry.SetClientSize(3705, 2340);
        for (forms::Form* form : {&mainMenu, &table}) {
            form->SetWindowState(forms::WindowState::Maximized);
        }
    }
    forms::Form& MainMenuForm() override { return mainMenu; }
    forms::Form& PauseMenuForm() override { return pauseMenu; }
    forms::Form& HighScoreTableForm() override { return table; }
    forms::Form& NameEntryForm() override { return nameEntry; }

    forms::Form mainMenu;
    forms::Form pauseMenu;
    forms::Form table;
    forms::Form nameEntry;
};

/// A play screen on a headless screen, with the shared records read from the generated files,
/// never played (their settings, level 1, background 1 and the classic ball set), as the
/// start-up leaves them. Tests change the records they need before they start a game. A test
/// may give another program folder of the same files, such as golden::QuietProgramFolder().
class GameFixture : public ::testing::Test {
protected:
    explicit GameFixture(int width = 1024, int height = 768,
                         const std::filesystem::path& folder = ZV_GENERATED_FOLDER)
        : headless(width, height, 1000), app(headless), context(app, folder), screens(app) {
        SharedRecords& r = context.records;
        r.highScores.HsScore(0) = 999999999;
        ReadHighScoreFile(context.PathOf("\\Zarvellion.hs"), r.highScores);
        ReadSettingsFile(context.PathOf("\\Zarvellion.cfg"), r.settings);
        ReadLevelFile(context.PathOf("\\Level.cfg"), r.settings.Difficulty, r.levelParams);
        ReadBackgroundList(context.PathOf("\\Graphics\\Backgrounds\\Backgrounds.cfg"), width,
                           height, r.backgrounds, r.settings);
        ReadBallSetList(context.PathOf("\\Graphics\\sets\\Sets.cfg"), r.ballSet, r.settings);
        r.ballSet.BallSetFile =
            context.PathOf("\\graphics\\sets\\" + r.ballSet.BallSetFile).string();
        r.ballSet.BallSetMaskFile =
            context.PathOf("\\graphics\\sets\\" + r.ballSet.BallSetMaskFile).string();
        r.settings.SoundOn = true;  // the headless backend records every sound asked for

        game = std::make_unique<Game>(context, screens);
        game->Load();
        game->background.SetWidth(app.ScreenWidthTwips());
        game->background.SetHeight(app.ScreenHeightTwips());
        game->Brick.SetPicture(LoadPicture(context.PathOf("\\Graphics\\Brick1.gif")));
        const std::string file = r.backgrounds.Cell(r.settings.BgIndex - 1, 1).ToText();
        game->background.SetPicture(
            LoadPicture(context.PathOf("\\graphics\\backgrounds\\" + file)));
        r.flags.BgChanged = true;
    }

    SharedRecords& Records() { return context.records; }

    backend::HeadlessBackend headless;
    forms::Application app;
    GameContext context;
    FakeScreens screens;
    std::unique_ptr<Game> game;
};

}  // namespace zv::testing_support
