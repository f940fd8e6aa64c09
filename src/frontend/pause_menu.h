#pragma once

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/shape.h"
#include "shared/game_context.h"

namespace zv {

class PlayScreenLink;

/// @brief The pause menu, a small window centred over the paused play screen: resume the game,
/// start a new one or leave it for the main menu. It keeps the layout of its design.
class PauseMenu final : public forms::Form {
public:
    PauseMenu(GameContext& context, PlayScreenLink& screens);

    /// Esc, N and X act as on the play screen, whichever button has the focus: resume, new
    /// game, leave the game; held down, once. The focused button never sees them.
    void Form_KeyDown(int& keyCode, int shift) override;

    // Front to back: the three buttons, the yellow frame, the brick wall.
    forms::Image Image1{*this};
    forms::Shape Shape1{*this};
    forms::ControlArray<ScreenButton> Butoane;

private:
    void Butoane_Click(int index);
    /// Hands the play form a key as if it had been pressed there.
    void SendGameKey(int keyCode);

    GameContext& context_;
    PlayScreenLink& screens_;
};

}  // namespace zv
