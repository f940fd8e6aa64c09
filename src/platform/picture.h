#pragma once

#include <filesystem>

#include "platform/gdi/surface.h"

namespace zv {

/// @brief Loads a BMP, GIF, JPEG or PNG picture, recognised by its content, not its name.
///
/// A missing file is error 53 (File not found); a file that is no picture of these kinds is error
/// 481 (Invalid picture). Both errors name the file.
gdi::OwnedSurface LoadPicture(const std::filesystem::path& path);

}  // namespace zv
