#pragma once

#include "frontend/screen_button.h"
#include "frontend/selection_frame.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "shared/game_context.h"

namespace zv {

class PickerScreens;

/// @brief The cover picker: six cover thumbnails in a row and a frame around the chosen one.
/// A click on a thumbnail chooses its cover (BrickCover) at once; "Ok" loads the chosen cover
/// into the play screen's Brick and returns to the options screen.
class BrickSelect final : public forms::Form {
public:
    BrickSelect(GameContext& context, PickerScreens& screens);

    /// Lays the screen out from the form's size and frames the current cover.
    void Form_Activate() override;

    // Back to front: the wall, the thumbnails (Brick(k) stands for cover k + 1), the prompt,
    // the frame, the "Ok" button.
    forms::Image Image1{*this};
    forms::ControlArray<forms::Image> Brick{NewImageArray(*this, 0, 6)};
    forms::Label Text{*this};
    forms::Shape Selection{*this};
    ScreenButton GoBack{*this};

private:
    void Brick_Click(int index);
    void GoBack_Click();

    GameContext& context_;
    PickerScreens& screens_;
};

}  // namespace zv
