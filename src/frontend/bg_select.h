#pragma once

#include <cstdint>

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

/// @brief The background picker: a thumbnail per background of the list (up to nine) in a
/// grid and a frame around the chosen one. A click on a thumbnail chooses its background
/// (BgIndex) at once; "Ok" loads the chosen picture into the play screen's background, sets
/// BgChanged and returns to the options screen.
class BgSelect final : public forms::Form {
public:
    BgSelect(GameContext& context, PickerScreens& screens);

    /// Sizes the wall and loads every thumbnail, once per run.
    void Form_Load() override;
    /// Lays the grid out from the form's size and frames the current background.
    void Form_Activate() override;

    // Back to front: the wall, the prompt, the thumbnails bg(0) to bg(8) (bg(k) stands for
    // background k + 1), the frame, the "Ok" button.
    forms::Image ImageBack{*this};
    forms::Label Text{*this};
    forms::ControlArray<forms::Image> bg{NewImageArray(*this, 0, Backgrounds::kRows)};
    forms::Shape Selection{*this};
    ScreenButton GoBack{*this};

private:
    void PlaceThumbnail(forms::Image& thumbnail, std::int16_t i, double width, double height);
    void bg_Click(int index);
    void GoBack_Click();

    GameContext& context_;
    PickerScreens& screens_;
    double GridCols = 0;  // whole values
    double GridRows = 0;
    std::int16_t LastRowCount = 0;
    std::int16_t BgLoop = 0;  // the thumbnail loop of both the load and the activation
};

}  // namespace zv
