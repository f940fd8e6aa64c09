#pragma once

#include <vector>

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "shared/game_context.h"

namespace zv {

class OptiuniScreens;

/// @brief The options screen: the sound toggle, the difficulty, cover and background screens,
/// and the way back to the main menu. Its buttons are laid out like the main menu's at every
/// activation.
class Optiuni final : public forms::Form {
public:
    Optiuni(GameContext& context, OptiuniScreens& screens);

    void Form_Load() override;
    void Form_Activate() override;

    // Front to back: the five buttons (indexes 2 to 6), the menu picture.
    forms::Image Image1{*this};
    forms::ControlArray<ScreenButton> Butoane;

private:
    void Butoane_Click(int index);
    void ToggleSound();
    /// Shows target and hides the options screen.
    void GoTo(forms::Form& target);

    GameContext& context_;
    OptiuniScreens& screens_;
    std::vector<forms::Control*> MenuButtons;
};

}  // namespace zv
