// Writes the stored property bag of every button of the screen designs into a folder, one file
// per button, as seeds of the property-bag fuzz target.
//
//   zv_property_bag_seeds <folder>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "button/design.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const zv::StoredButton& b : zv::StoredButtons()) {
        std::string name = std::string(b.screen) + "." + std::string(b.control);
        if (b.index != zv::kNotInArray) name += "_" + std::to_string(b.index);
        const std::vector<std::uint8_t> bag = zv::StoredDesign(b.screen, b.control, b.index);
        std::ofstream out(folder / (name + ".bag"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bag.data()),
                  static_cast<std::streamsize>(bag.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], name.c_str());
            return 1;
        }
    }
    return 0;
}
