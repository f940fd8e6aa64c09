#pragma once

#include <filesystem>
#include <string_view>

namespace zv::vb {

/// @brief The folder of the running executable, without a trailing separator.
/// @throws std::filesystem::filesystem_error when /proc/self/exe cannot be read.
std::filesystem::path ProgramFolder();

/// @brief Finds a file named the game's way below folder, ignoring the case of letters.
///
/// relative has its components separated by `\` or `/`, usually with a leading separator
/// ("\Graphics\Brick3.gif"). Each component is looked up among the entries of the directory
/// reached so far: an exact match wins, else the first entry in sorted order equal to it
/// ignoring ASCII case. A component with no match, and every one after it, is appended as
/// written, so opening the result later fails with file-not-found. Empty components (a leading
/// or trailing separator) and "." are skipped; ".." is appended as written and goes up one
/// level. Never throws for a missing or unreadable path.
///
/// Reads the directories on every call; meant for the handful of look-ups at start-up.
std::filesystem::path ResolvePath(const std::filesystem::path& folder, std::string_view relative);

}  // namespace zv::vb
