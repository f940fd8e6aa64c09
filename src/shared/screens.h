#pragma once

#include "platform/forms/form.h"

namespace zv {

/// @brief The screens that the play screen shows without depending on their code. Each is
/// created at its first use.
class Screens {
public:
    virtual ~Screens() = default;
    /// MeniuPrincipal
    virtual forms::Form& MainMenuForm() = 0;
    /// PauseMenu
    virtual forms::Form& PauseMenuForm() = 0;
    /// Hscore, the high-score table
    virtual forms::Form& HighScoreTableForm() = 0;
    /// frmHscore, the name entry
    virtual forms::Form& NameEntryForm() = 0;
};

}  // namespace zv
