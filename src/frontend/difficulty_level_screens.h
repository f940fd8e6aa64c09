#pragma once

#include "platform/forms/form.h"

namespace zv {

/// @brief The screen that the difficulty screen returns to, created at its first use.
class DifficultyLevelScreens {
public:
    virtual ~DifficultyLevelScreens() = default;
    /// Optiuni, shown by "Ok"
    virtual forms::Form& OptionsForm() = 0;
};

}  // namespace zv
