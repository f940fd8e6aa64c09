#pragma once

#include "platform/forms/form.h"

namespace zv {

class DifficultyLevel;
class Game;

/// @brief The screens that the main menu prepares or shows, each created at its first use.
class MeniuPrincipalScreens {
public:
    virtual ~MeniuPrincipalScreens() = default;
    /// The play screen: loaded and given its pictures by the start-up, shown by "New Game".
    virtual Game& GameForm() = 0;
    /// The difficulty screen, whose SetDiff the start-up calls.
    virtual DifficultyLevel& Difficulty() = 0;
    /// Optiuni, shown by "Options"
    virtual forms::Form& OptionsForm() = 0;
    /// Hscore, shown by "Highscore"
    virtual forms::Form& HighScoreTableForm() = 0;
};

}  // namespace zv
