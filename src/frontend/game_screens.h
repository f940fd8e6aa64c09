#pragma once

#include <memory>

#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv {

class DifficultyLevel;
class Game;
class MeniuPrincipal;

/// @brief Every screen of the game, each created at its first use and kept until the end.
class GameScreens final : public Screens {
public:
    explicit GameScreens(GameContext& context);
    ~GameScreens() override;

    GameContext& Context() const { return context_; }

    Game& GameForm();
    MeniuPrincipal& Menu();
    DifficultyLevel& Difficulty();

    forms::Form& MainMenuForm() override;

private:
    GameContext& context_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<MeniuPrincipal> menu_;
    std::unique_ptr<DifficultyLevel> difficulty_;
};

}  // namespace zv
