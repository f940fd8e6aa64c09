#pragma once

#include "platform/forms/form.h"

namespace zv {

class Game;

/// @brief The screens that the cover and background pickers use, each created at its first
/// use.
class PickerScreens {
public:
    virtual ~PickerScreens() = default;
    /// The play screen, which "Ok" gives the chosen picture.
    virtual Game& GameForm() = 0;
    /// Optiuni, shown by "Ok"
    virtual forms::Form& OptionsForm() = 0;
};

}  // namespace zv
