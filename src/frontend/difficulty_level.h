#pragma once

#include "platform/forms/form.h"
#include "shared/game_context.h"

namespace zv {

/// @brief The difficulty screen. Its public SetDiff reads the current level's record of the
/// level file; the start-up calls it before the screen is ever shown.
class DifficultyLevel final : public forms::Form {
public:
    explicit DifficultyLevel(GameContext& context);

    /// Fills LevelParams from the level file for the current Difficulty.
    void SetDiff();

private:
    GameContext& context_;
};

}  // namespace zv
