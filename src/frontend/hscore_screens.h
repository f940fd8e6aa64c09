#pragma once

#include "platform/forms/form.h"

namespace zv {

class Game;

/// @brief The screens that the high-score table shows, each created at its first use.
class HscoreScreens {
public:
    virtual ~HscoreScreens() = default;
    /// The play screen, which "Play Again" starts anew.
    virtual Game& GameForm() = 0;
    /// MeniuPrincipal, shown by "Ok" and "Main Menu"
    virtual forms::Form& MainMenuForm() = 0;
    /// frmHscore, the name entry, shown over the table while a name is pending
    virtual forms::Form& NameEntryForm() = 0;
};

}  // namespace zv
