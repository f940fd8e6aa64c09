#pragma once

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "shared/game_context.h"

namespace zv {

class DifficultyLevelScreens;

/// @brief The difficulty screen: the four levels' names and pictures, a frame around the
/// current level's picture and "Ok". A click on a picture makes its level current at once; "Ok"
/// reads that level's record with SetDiff and returns to the options screen.
///
/// Its public SetDiff reads the current level's record of the level file; the start-up calls it
/// before the screen is ever shown, which creates the form without loading it.
class DifficultyLevel final : public forms::Form {
public:
    DifficultyLevel(GameContext& context, DifficultyLevelScreens& screens);

    void Form_Load() override;
    void Form_Activate() override;

    /// Fills LevelParams from the level file for the current Difficulty.
    void SetDiff();

    // The controls, declared back to front: each one is made in front of those made before it.
    forms::Image Image1{*this};
    forms::Label Text{*this};
    forms::ControlArray<forms::Image> Logo = NewLogos();            // index = level
    forms::ControlArray<forms::Label> DiffLabel = NewDiffLabels();  // index = level
    forms::Shape Selection{*this};
    ScreenButton GoBack{*this};

private:
    forms::ControlArray<forms::Image> NewLogos();
    forms::ControlArray<forms::Label> NewDiffLabels();
    void DesignControls();
    void LoadDesignPictures();
    void ArrangeControls();
    void Logo_Click(int index);
    void GoBack_Click();

    GameContext& context_;
    DifficultyLevelScreens& screens_;
};

}  // namespace zv
