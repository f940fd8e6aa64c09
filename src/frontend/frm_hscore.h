#pragma once

#include <cstdint>

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/text_box.h"
#include "shared/game_context.h"
#include "shared/records.h"

namespace zv {

class PlayScreenLink;

/// @brief The name entry of a new high score: a small blue window over the table screen with
/// the score, a name box and "Ok".
///
/// "Ok", or Enter released in the name box whatever the shift state, inserts the finished
/// game's entry into the table above every entry of an equal or lower score, clears
/// NamePending and hides the window. It plays no sound.
class frmHscore final : public forms::Form {
public:
    frmHscore(GameContext& context, PlayScreenLink& screens);

    /// Shows the game's Score, without a leading space.
    void Form_Activate() override;

    /// The confirmation: inserts Score, Moves, Matches, the play clock's text and the name as
    /// typed; clears NamePending; hides the name entry.
    void cmdok_Click();
    /// Enter (key code 13) confirms, with any shift state.
    void txtUserName_KeyUp(int& keyCode, int shift);

    // Back to front: the prompt name(0), the frame, the headline name(1), the score, the name
    // box and "Ok".
    forms::ControlArray<forms::Label> name;
    forms::Shape Shape1{*this};
    forms::Label score{*this};
    forms::TextBox txtUserName{*this};
    ScreenButton cmdok{*this};

private:
    void MoveRowDown();

    GameContext& context_;
    PlayScreenLink& screens_;
    /// The row the insertion is filling.
    std::int16_t InsertPos = 0;
};

}  // namespace zv
