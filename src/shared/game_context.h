#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/vb/random.h"
#include "shared/records.h"

namespace zv {

/// @brief What every screen of the game shares: the toolkit, the program folder, the shared
/// records and the random numbers.
struct GameContext {
    GameContext(forms::Application& application, std::filesystem::path folder)
        : app(application), programFolder(std::move(folder)) {}

    /// A file of the program folder named the game's way ("\Graphics\Brick3.gif"), found
    /// whatever the letter case of its folders and name.
    std::filesystem::path PathOf(std::string_view relative) const;

    /// Plays the sound "\sounds\<name>.wav" of the program folder, when SoundOn is set, and
    /// returns at once; a new sound stops the one still playing.
    void PlaySnd(std::string_view name);

    /// The program's target-shaped pointer (the play field, the level and picker thumbnails),
    /// loaded at its first use.
    std::shared_ptr<const backend::CursorImage> TargetCursor();

    forms::Application& app;
    std::filesystem::path programFolder;
    SharedRecords records;
    vb::Random random;

private:
    std::map<std::string, std::filesystem::path, std::less<>> soundPaths_;
    std::shared_ptr<const backend::CursorImage> targetCursor_;
};

}  // namespace zv
