/*
 * Writes generated assets under one root folder. Each writer turns a path relative to that folder
 * into a full path through PathOf, which also creates any missing parent folders, and then saves
 * the file. The picture writers pass surfaces to the platform's Save functions and record each
 * written path in pictures_. The Canvas overloads convert the canvas to a surface first. Wav
 * builds a mono 16-bit PCM WAVE file in memory and saves it through Text.
 */
#include <fstream>
#include <stdexcept>

#include "platform/picture_writer.h"
#include "tools/assetgen/assets.h"

namespace zv::assetgen {

namespace fs = std::filesystem;

Output::Output(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
}

fs::path Output::PathOf(std::string_view relative) const {
    fs::path path = folder_ / fs::path(relative);
    fs::create_directories(path.parent_path());
    return path;
}

void Output::Png(std::string_view relative, gdi::Surface picture) {
    SavePng(picture, PathOf(relative));
    // The path is recorded only after the save call returns, so a save that throws adds no entry.
    pictures_.push_back(PathOf(relative));
}

void Output::Png(std::string_view relative, const Canvas& canvas) {
    gdi::OwnedSurface picture = canvas.ToSurface();
    Png(relative, picture.View());
}

void Output::Bmp(std::string_view relative, gdi::Surface picture) {
    SaveBmp(picture, PathOf(relative));
    pictures_.push_back(PathOf(relative));
}

void Output::Jpeg(std::string_view relative, gdi::Surface picture, int quality) {
    SaveJpeg(picture, PathOf(relative), quality);
    pictures_.push_back(PathOf(relative));
}

void Output::Gif(std::string_view relative, gdi::Surface picture) {
    SaveGif(picture, PathOf(relative));
    pictures_.push_back(PathOf(relative));
}

void Output::Gif(std::string_view relative, const Canvas& canvas) {
    gdi::OwnedSurface picture = canvas.ToSurface();
    Gif(relative, picture.View());
}

void Output::Text(std::string_view relative, std::string_view content) {
    const fs::path path = PathOf(relative);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // One state check after the write also catches a failed open, because writing to a stream that
    // never opened sets its failbit.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void Output::Wav(std::string_view relative, const std::vector<std::int16_t>& samples,
                 int sampleRate) {
    std::string bytes;
    // Appends the low `size` bytes of value in little-endian order, lowest byte first.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // Each sample takes two bytes. For example, 1000 samples give a 2000-byte data chunk and a
    // RIFF size of 2036: "WAVE" (4), the fmt chunk (24) and the data header (8) come after the
    // size field.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    bytes += "RIFF";
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);  // bytes per second
    put(2, 2);         // bytes per frame
    put(16, 2);        // bits per sample
    bytes += "data";
    put(dataSize, 4);
    // Each sample is written as its two's-complement bit pattern in two little-endian bytes.
    for (const std::int16_t s : samples) put(static_cast<std::uint16_t>(s), 2);
    Text(relative, bytes);
}

}  // namespace zv::assetgen
