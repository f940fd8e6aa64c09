#pragma once

#include <filesystem>
#include <vector>

// The contact sheet: every picture of a program folder on one page, to look the assets over.
namespace zv::assetgen {

/// @brief The picture files (.png, .gif, .jpg, .jpeg, .bmp, any letter case) in folder and its
/// subfolders, relative to folder, sorted by their '/'-separated relative path.
std::vector<std::filesystem::path> ListPictures(const std::filesystem::path& folder);

/// @brief Lays every picture of folder out at its real size, in rows on a neutral grey sheet,
/// with its relative name in small text under it, and writes the sheet to `sheet` as a PNG.
///
/// Each folder starts a new row. The sheet itself is left out when it lies inside folder.
/// Returns the number of pictures laid out. A picture that cannot be loaded throws the
/// loader's error.
int WriteContactSheet(const std::filesystem::path& folder, const std::filesystem::path& sheet);

}  // namespace zv::assetgen
