#pragma once

#include <filesystem>

#include "platform/gdi/surface.h"

// Writing pictures: screenshots, and the program's own pictures made by the asset generator.
// Each function throws std::invalid_argument for an empty picture and std::runtime_error when
// the file cannot be written. None needs a video device.
namespace zv {

/// 24-bit RGB PNG.
void SavePng(gdi::Surface picture, const std::filesystem::path& file);
/// 24-bit BMP.
void SaveBmp(gdi::Surface picture, const std::filesystem::path& file);
/// Baseline JPEG at the given quality (1 to 100).
void SaveJpeg(gdi::Surface picture, const std::filesystem::path& file, int quality);
/// GIF with a palette of at most 256 colours, chosen for the picture (exact when it has no more
/// colours than that, otherwise by median-cut quantisation).
void SaveGif(gdi::Surface picture, const std::filesystem::path& file);

/// The same for a picture held whole; the writers only read its pixels.
inline void SavePng(const gdi::OwnedSurface& picture, const std::filesystem::path& file) {
    SavePng(const_cast<gdi::OwnedSurface&>(picture).View(), file);
}

}  // namespace zv
