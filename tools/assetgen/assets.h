#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"
#include "tools/assetgen/paint.h"

// The asset generator writes the complete program folder: the program's own pictures, the
// brick covers, backgrounds and ball sets, the sounds, the data files and the help file.
namespace zv::assetgen {

/// @brief The program folder being written, and the list of pictures written into it.
///
/// Paths are relative to the folder, with '/' between components ("Graphics/Brick1.gif");
/// missing folders are created.
class Output {
public:
    explicit Output(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder_; }
    /// The full path of a relative name, its folder created.
    std::filesystem::path PathOf(std::string_view relative) const;

    void Png(std::string_view relative, gdi::Surface picture);
    void Png(std::string_view relative, const Canvas& canvas);
    void Bmp(std::string_view relative, gdi::Surface picture);
    void Jpeg(std::string_view relative, gdi::Surface picture, int quality = 90);
    void Gif(std::string_view relative, gdi::Surface picture);
    void Gif(std::string_view relative, const Canvas& canvas);
    /// A text or data file, written byte for byte.
    void Text(std::string_view relative, std::string_view content);
    /// A 16-bit PCM WAV file, mono.
    void Wav(std::string_view relative, const std::vector<std::int16_t>& samples, int sampleRate);

    /// Every picture written so far, in order.
    const std::vector<std::filesystem::path>& Pictures() const { return pictures_; }

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> pictures_;
};

// Each part of the program folder, written by a module of its own.

/// Ball sets and their masks, Sets.cfg, the aim dot, the explosion sheet, the chimney tube, the
/// target pointer and the program icon.
void WriteSprites(Output& out);
/// The screen pictures: menu, brick wall, game over, win, high-score title, level faces.
void WriteScreens(Output& out);
/// The brick covers, their thumbnails, the backgrounds and Backgrounds.cfg.
void WriteCoversAndBackgrounds(Output& out);
/// The sound effects.
void WriteSounds(Output& out);
/// The settings, high-score and level files, and the help file.
void WriteDataFiles(Output& out);

}  // namespace zv::assetgen
