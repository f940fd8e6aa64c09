#include "frontend/game_screens.h"

#include "frontend/difficulty_level.h"
#include "frontend/meniu_principal.h"
#include "play/game.h"

namespace zv {

GameScreens::GameScreens(GameContext& context) : context_(context) {}

// The forms go before the records they point into; the menu goes first, then the others.
GameScreens::~GameScreens() = default;

Game& GameScreens::GameForm() {
    if (!game_) game_ = std::make_unique<Game>(context_, *this);
    return *game_;
}

MeniuPrincipal& GameScreens::Menu() {
    if (!menu_) menu_ = std::make_unique<MeniuPrincipal>(context_, *this);
    return *menu_;
}

DifficultyLevel& GameScreens::Difficulty() {
    if (!difficulty_) difficulty_ = std::make_unique<DifficultyLevel>(context_);
    return *difficulty_;
}

forms::Form& GameScreens::MainMenuForm() { return Menu(); }

}  // namespace zv
