#pragma once

#include "platform/forms/form.h"

namespace zv {

/// @brief The screens that the options screen shows, each created at its first use.
class OptiuniScreens {
public:
    virtual ~OptiuniScreens() = default;
    /// MeniuPrincipal: shown by "Back"; its size lays out the options' buttons.
    virtual forms::Form& MainMenuForm() = 0;
    /// DifficultyLevel
    virtual forms::Form& DifficultyForm() = 0;
    /// BrickSelect, the cover picker
    virtual forms::Form& CoverPickerForm() = 0;
    /// BgSelect, the background picker
    virtual forms::Form& BackgroundPickerForm() = 0;
};

}  // namespace zv
