// Writes the quiet copy of a program folder (see golden.h):
//   zv_quiet_folder <program folder> <quiet folder>
// The quiet folder is emptied first.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/picture.h"
#include "platform/picture_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenuBlock = 8;
constexpr int kWallBlock = 16;
constexpr int kBackgroundBlock = 16;

// Each block x block square of the picture (smaller at its right and bottom edges) takes the
// rounded mean of its colours.
void Coarsen(zv::gdi::Surface picture, int block) {
    namespace gdi = zv::gdi;
    for (int top = 0; top < picture.Height(); top += block) {
        for (int left = 0; left < picture.Width(); left += block) {
            const gdi::Surface square =
                picture.Subregion(gdi::Rect::FromSize(left, top, block, block));
            std::uint32_t red = 0;
            std::uint32_t green = 0;
            std::uint32_t blue = 0;
            for (int y = 0; y < square.Height(); ++y) {
                for (int x = 0; x < square.Width(); ++x) {
                    red += gdi::RedOf(square.At(x, y));
                    green += gdi::GreenOf(square.At(x, y));
                    blue += gdi::BlueOf(square.At(x, y));
                }
            }
            const auto count = static_cast<std::uint32_t>(square.Width() * square.Height());
            const auto mean = [count](std::uint32_t sum) {
                return static_cast<std::uint8_t>((sum + count / 2) / count);
            };
            square.Fill(gdi::Rgb(mean(red), mean(green), mean(blue)));
        }
    }
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The size of the blocks a picture of the program folder is coarsened into; 0 for the files
// copied as they are. The menu picture keeps its title and balls recognisable; the wall and the
// play backgrounds only need to show where they lie.
int QuietBlock(const fs::path& relative) {
    const std::string path = Lower(relative.generic_string());
    if (path == "pictures/menu.png") return kMenuBlock;
    if (path == "pictures/wall.png") return kWallBlock;
    if (path.starts_with("graphics/backgrounds/") && !path.ends_with(".cfg"))
        return kBackgroundBlock;
    return 0;
}

void WriteQuietCopy(const fs::path& source, const fs::path& root) {
    fs::remove_all(root);
    fs::create_directories(root);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        const fs::path target = root / relative;
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else if (entry.is_regular_file()) {
            // The program itself is of no use to a test and the largest file by far.
            if ((entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
                continue;
            }
            if (const int block = QuietBlock(relative); block > 0) {
                zv::gdi::OwnedSurface picture = zv::LoadPicture(entry.path());
                Coarsen(picture.View(), block);
                zv::SavePng(picture, target);
            } else {
                fs::copy_file(entry.path(), target);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zv_quiet_folder <program folder> <quiet folder>\n";
        return 2;
    }
    try {
        WriteQuietCopy(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "zv_quiet_folder: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
