#pragma once

#include <filesystem>

#include "platform/gdi/surface.h"

namespace zv::backend {

/// @brief Writes a picture as a PNG file with 8-bit red, green and blue (no alpha).
///
/// Throws std::invalid_argument for an empty picture and std::runtime_error when the file
/// cannot be written. Needs no video device.
void SavePng(gdi::Surface picture, const std::filesystem::path& png);
void SavePng(const gdi::OwnedSurface& picture, const std::filesystem::path& png);

}  // namespace zv::backend
