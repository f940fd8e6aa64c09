/*
 * One object that implements every screen interface and owns every form. Each form lives in a
 * unique_ptr that stays empty until its accessor first runs, then holds the form until GameScreens
 * is destroyed. Screens receive a reference to this object under the interface they take, so they
 * reach each other only through these accessors.
 */
#pragma once

#include <memory>

#include "frontend/difficulty_level_screens.h"
#include "frontend/hscore_screens.h"
#include "frontend/meniu_principal_screens.h"
#include "frontend/optiuni_screens.h"
#include "frontend/picker_screens.h"
#include "frontend/play_screen_link.h"
#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv {

class BgSelect;
class BrickSelect;
class DifficultyLevel;
class frmHscore;
class Game;
class Hscore;
class MeniuPrincipal;
class Optiuni;
class PauseMenu;

/// @brief Every screen of the game, each created at its first use and kept until the end. Each
/// screen is given only the part of the set that it calls.
class GameScreens final : public Screens,
                          public MeniuPrincipalScreens,
                          public OptiuniScreens,
                          public DifficultyLevelScreens,
                          public PickerScreens,
                          public HscoreScreens,
                          public PlayScreenLink {
public:
    explicit GameScreens(GameContext& context);
    // Defined in the source file, where the forms are complete types; unique_ptr needs that to
    // delete them.
    ~GameScreens() override;

    GameContext& Context() const { return context_; }

    Game& GameForm() override;
    MeniuPrincipal& Menu();
    Optiuni& Options();
    PauseMenu& Pause();
    DifficultyLevel& Difficulty() override;
    BrickSelect& CoverPicker();
    BgSelect& BackgroundPicker();
    Hscore& HighScoreTable();
    frmHscore& NameEntry();

    forms::Form& MainMenuForm() override;
    forms::Form& PauseMenuForm() override;
    forms::Form& HighScoreTableForm() override;
    forms::Form& NameEntryForm() override;
    forms::Form& OptionsForm() override;
    forms::Form& DifficultyForm() override;
    forms::Form& CoverPickerForm() override;
    forms::Form& BackgroundPickerForm() override;

private:
    // Arguments are passed on as lvalue references. If T's constructor throws, form stays empty
    // and the next call tries again.
    template <class T, class... Args>
    T& Get(std::unique_ptr<T>& form, Args&... args) {
        if (!form) form = std::make_unique<T>(args...);
        return *form;
    }

    GameContext& context_;
    // Destroyed in reverse: the forms that point at others go first.
    std::unique_ptr<Game> game_;
    // Forms are made in the order they are first asked for; only their destruction follows this
    // declaration order.
    std::unique_ptr<DifficultyLevel> difficulty_;
    std::unique_ptr<BrickSelect> coverPicker_;
    std::unique_ptr<BgSelect> backgroundPicker_;
    std::unique_ptr<Optiuni> options_;
    std::unique_ptr<PauseMenu> pause_;
    std::unique_ptr<frmHscore> nameEntry_;
    std::unique_ptr<Hscore> highScoreTable_;
    std::unique_ptr<MeniuPrincipal> menu_;
};

}  // namespace zv
