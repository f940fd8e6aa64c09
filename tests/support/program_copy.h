#pragma once

// A program folder of a test's (or a benchmark's) own, copied from the files the generator
// wrote. Those are never played: the build keeps them in a folder of their own
// (ZV_GENERATED_FOLDER, defined for the targets that copy it) and brings them into the program
// folder a player plays from, which no test reads.
#include <filesystem>

#ifndef ZV_GENERATED_FOLDER
#error "define ZV_GENERATED_FOLDER for the target (zv_uses_generated_files in tests/CMakeLists.txt)"
#endif

namespace zv::testing_support {

/// @brief Makes folder a program folder of freshly generated files: whatever stood there is
/// removed first. With game (the built game's executable), a copy of it lies there as
/// `zarvellion`, not a link: the game finds its files in the folder its executable is in
/// (/proc/self/exe), which is the link's target. Returns folder.
inline std::filesystem::path CopyProgramFolder(const std::filesystem::path& folder,
                                               const std::filesystem::path& game = {}) {
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(ZV_GENERATED_FOLDER, folder, fs::copy_options::recursive);
    fs::remove(folder / ".assetgen-stamp");  // the build's mark, no file of the game's
    if (!game.empty()) fs::copy_file(game, folder / "zarvellion");
    return folder;
}

}  // namespace zv::testing_support
