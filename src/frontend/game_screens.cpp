/*
 * Implements every screen accessor through Get, which builds the form on the first call from the
 * context and this object, then returns that same form on every later call. The Form& overrides
 * forward to the typed accessors, so asking for a form through an interface also creates it on
 * first use.
 */
#include "frontend/game_screens.h"

#include "frontend/bg_select.h"
#include "frontend/brick_select.h"
#include "frontend/difficulty_level.h"
#include "frontend/frm_hscore.h"
#include "frontend/hscore.h"
#include "frontend/meniu_principal.h"
#include "frontend/optiuni.h"
#include "frontend/pause_menu.h"
#include "play/game.h"

namespace zv {

GameScreens::GameScreens(GameContext& context) : context_(context) {}

GameScreens::~GameScreens() = default;

Game& GameScreens::GameForm() {
    // Game takes the Screens base, picked out by the cast; the other forms get *this, which
    // make_unique converts to their constructor's parameter.
    return Get(game_, context_, static_cast<Screens&>(*this));
}
MeniuPrincipal& GameScreens::Menu() {
    return Get(menu_, context_, *this);
}
Optiuni& GameScreens::Options() {
    return Get(options_, context_, *this);
}
PauseMenu& GameScreens::Pause() {
    return Get(pause_, context_, *this);
}
DifficultyLevel& GameScreens::Difficulty() {
    return Get(difficulty_, context_, *this);
}
BrickSelect& GameScreens::CoverPicker() {
    return Get(coverPicker_, context_, *this);
}
BgSelect& GameScreens::BackgroundPicker() {
    return Get(backgroundPicker_, context_, *this);
}
Hscore& GameScreens::HighScoreTable() {
    return Get(highScoreTable_, context_, *this);
}
frmHscore& GameScreens::NameEntry() {
    return Get(nameEntry_, context_, *this);
}

forms::Form& GameScreens::MainMenuForm() {
    return Menu();
}
forms::Form& GameScreens::PauseMenuForm() {
    return Pause();
}
forms::Form& GameScreens::HighScoreTableForm() {
    return HighScoreTable();
}
forms::Form& GameScreens::NameEntryForm() {
    return NameEntry();
}
forms::Form& GameScreens::OptionsForm() {
    return Options();
}
forms::Form& GameScreens::DifficultyForm() {
    return Difficulty();
}
forms::Form& GameScreens::CoverPickerForm() {
    return CoverPicker();
}
forms::Form& GameScreens::BackgroundPickerForm() {
    return BackgroundPicker();
}

}  // namespace zv
