// zv_assetgen <program folder>: writes the program folder's pictures, sounds, data files and
// help file. Deterministic: the same build writes the same bytes.
// zv_assetgen --contact-sheet <program folder> <sheet.png>: lays every picture of a program
// folder out on one page, to look them over.
#include <cstdio>
#include <exception>
#include <string_view>

#include "tools/assetgen/assets.h"
#include "tools/assetgen/contact_sheet.h"

namespace {

void WriteProgramFolder(const std::filesystem::path& folder) {
    zv::assetgen::Output out{folder};
    zv::assetgen::WriteSprites(out);
    zv::assetgen::WriteScreens(out);
    zv::assetgen::WriteCoversAndBackgrounds(out);
    zv::assetgen::WriteSounds(out);
    zv::assetgen::WriteDataFiles(out);
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s <program folder>\n"
                 "       %s --contact-sheet <program folder> <sheet.png>\n",
                 program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool contactSheet = argc >= 2 && std::string_view(argv[1]) == "--contact-sheet";
    if (contactSheet ? argc != 4 : argc != 2) return Usage(argv[0]);
    try {
        if (contactSheet) {
            const int count = zv::assetgen::WriteContactSheet(argv[2], argv[3]);
            std::printf("%d pictures on %s\n", count, argv[3]);
        } else {
            WriteProgramFolder(argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zv_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
