#pragma once

#include <vector>

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/help_viewer.h"
#include "shared/game_context.h"

namespace zv {

class MeniuPrincipalScreens;

/// @brief The main menu and the program's start-up form: its load step reads every data file
/// and prepares the play screen; its Exit saves the high scores and the settings.
class MeniuPrincipal final : public forms::Form {
public:
    MeniuPrincipal(GameContext& context, MeniuPrincipalScreens& screens);

    void Form_Load() override;
    void Form_Activate() override;

    // Front to back: the help, the five buttons, the menu picture.
    HelpDialog TheHelp;
    forms::Image Image1{*this};
    forms::ControlArray<ScreenButton> Butoane;

private:
    void Butoane_Click(int index);
    void SaveData();

    GameContext& context_;
    MeniuPrincipalScreens& screens_;
    std::vector<forms::Control*> MenuButtons;
};

}  // namespace zv
