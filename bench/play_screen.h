#pragma once

// A play screen for the benchmarks, loaded with the program folder's shipped data as the
// start-up loads it.

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/data_files.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/picture.h"
#include "play/game.h"
#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv::bench {

/// The other screens, as plain forms: a pass of the play loop shows none of them.
class PlainScreens final : public Screens {
public:
    explicit PlainScreens(forms::Application& app)
        : menu_(app), pause_(app), table_(app), name_(app) {}
    forms::Form& MainMenuForm() override { return menu_; }
    forms::Form& PauseMenuForm() override { return pause_; }
    forms::Form& HighScoreTableForm() override { return table_; }
    forms::Form& NameEntryForm() override { return name_; }

private:
    forms::Form menu_;
    forms::Form pause_;
    forms::Form table_;
    forms::Form name_;
};

/// Reads the settings, the level and the background and ball-set lists for a screen of the size.
inline void ReadShippedData(GameContext& context, int width, int height) {
    SharedRecords& r = context.records;
    ReadSettingsFile(context.PathOf("\\Zarvellion.cfg"), r.settings);
    ReadLevelFile(context.PathOf("\\Level.cfg"), r.settings.Difficulty, r.levelParams);
    ReadBackgroundList(context.PathOf("\\Graphics\\Backgrounds\\Backgrounds.cfg"), width, height,
                       r.backgrounds, r.settings);
    ReadBallSetList(context.PathOf("\\Graphics\\sets\\Sets.cfg"), r.ballSet, r.settings);
}

/// The play form, loaded and given the first cover, the chosen background and the ball set.
inline std::unique_ptr<Game> LoadPlayScreen(GameContext& context, Screens& screens) {
    const SharedRecords& r = context.records;
    forms::Application& app = context.app;
    auto game = std::make_unique<Game>(context, screens);
    game->Load();
    game->background.SetWidth(app.ScreenWidthTwips());
    game->background.SetHeight(app.ScreenHeightTwips());
    game->Brick.SetPicture(LoadPicture(context.PathOf("\\Graphics\\Brick1.gif")));
    const std::string scene = r.backgrounds.Cell(r.settings.BgIndex - 1, 1).ToText();
    game->background.SetPicture(LoadPicture(context.PathOf("\\graphics\\backgrounds\\" + scene)));
    game->ballset.SetPicture(
        LoadPicture(context.PathOf("\\graphics\\sets\\" + r.ballSet.BallSetFile)));
    game->ballsetbw.SetPicture(
        LoadPicture(context.PathOf("\\graphics\\sets\\" + r.ballSet.BallSetMaskFile)));
    return game;
}

/// Starts a game on the shown play form with the scene composed: random seed 1, every cell's
/// reveal countdown at revealMs, the clock past the opening reveal and no countdown running.
inline void StartPastTheReveal(GameContext& context, Game& game, double revealMs) {
    forms::Application& app = context.app;
    game.paintbg();
    context.random.Seed(1);
    game.FillBoard();
    game.NextBall();
    context.records.flags.GameActive = true;
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) game.board.Reveal(column, row) = revealMs;
    }
    game.clock.ClockBase = app.Now() - static_cast<std::uint32_t>(
                                           context.records.levelParams.RevealTime.ToNumber() + 1);
    game.clock.RevealTick = game.clock.AnimTick = game.clock.ExplodeTick = app.Now();
}

}  // namespace zv::bench
