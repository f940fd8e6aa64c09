#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/picture_writer.h"

namespace zv::testing_support {

/// @brief A folder of files a test writes, fresh for each test: whatever stood at its path is
/// removed first.
class FolderWriter {
public:
    explicit FolderWriter(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    /// Writes the lines, each ended by CR LF as the data files are.
    void Lines(const std::string& relative, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        Text(relative, text);
    }
    void Text(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    /// A picture of one colour, a GIF or a PNG file by its extension.
    void Picture(const std::string& relative, int width, int height) {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        gdi::OwnedSurface picture(width, height, gdi::Rgb(90, 20, 20));
        if (path.extension() == ".gif") {
            SaveGif(picture.View(), path);
        } else {
            SavePng(picture.View(), path);
        }
    }

protected:
    std::filesystem::path root_;
};

}  // namespace zv::testing_support
