#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/gdi/surface.h"

namespace zv {

/// @brief The widest and tallest picture the loader accepts, and the most pixels in all. While a
/// picture loads it is held three times over (as decoded, converted and copied), and a file of a
/// few bytes can claim any size: the size its header claims is checked before decoding.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t{8192} * 8192;

/// @brief Loads a BMP, GIF, JPEG or PNG picture, recognised by its content, not its name.
///
/// A file that cannot be read is the error vb::ReadFailureError gives (53 File not found for a
/// missing file, 75 Path/File access error for one this user may not read, a named pipe or a
/// device); a file that is no picture of these kinds, or one larger than the loader accepts, is
/// error 481 (Invalid picture). Every error names the file.
gdi::OwnedSurface LoadPicture(const std::filesystem::path& path);

/// @brief Loads a picture from the bytes of a file, as LoadPicture does after reading the file.
///
/// Bytes that are no picture of these kinds, or one larger than the loader accepts, are error 481
/// (Invalid picture), naming nameForErrors.
gdi::OwnedSurface LoadPictureFromMemory(std::span<const std::uint8_t> bytes,
                                        std::string_view nameForErrors);

}  // namespace zv
