#include "tools/assetgen/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/gdi/blit.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"
#include "platform/picture.h"
#include "platform/picture_writer.h"

namespace zv::assetgen {

namespace fs = std::filesystem;

namespace {

constexpr int kSheetWidth = 1680;  // two 800-pixel screens side by side, with room around
constexpr int kMargin = 16;        // around the sheet
constexpr int kGap = 20;           // between pictures in a row
constexpr int kRowGap = 14;        // between rows
constexpr int kLabelGap = 4;       // between a picture and its name
constexpr gdi::Pixel kSheetGrey = gdi::Rgb(128, 128, 128);
constexpr gdi::ColorRef kFrameGrey{0x5A5A5A};
constexpr gdi::ColorRef kLabelColor{0x101010};

bool IsPictureName(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 5> kExtensions{".png", ".gif", ".jpg", ".jpeg", ".bmp"};
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// A picture on the sheet: where it goes and the name under it.
struct Tile {
    std::string name;
    gdi::OwnedSurface picture;
    gdi::Point at;
    int width = 0;  // the wider of the picture and its name
};

// Places the tiles in rows from the top left, a new row when the next one does not fit or comes
// from another folder. Returns the sheet's size.
gdi::Size LayOut(std::vector<Tile>& tiles, const gdi::Font& font) {
    int widest = 0;
    for (const Tile& tile : tiles) widest = std::max(widest, tile.width);
    const int sheetWidth = std::max(kSheetWidth, widest + 2 * kMargin);
    const int labelHeight = kLabelGap + font.Height();
    int x = kMargin;
    int y = kMargin;
    int rowHeight = 0;
    fs::path folder;
    for (Tile& tile : tiles) {
        const fs::path tileFolder = fs::path(tile.name).parent_path();
        const bool full = x + tile.width > sheetWidth - kMargin;
        if (rowHeight > 0 && (full || tileFolder != folder)) {
            x = kMargin;
            y += rowHeight + kRowGap;
            rowHeight = 0;
        }
        folder = tileFolder;
        tile.at = {x, y};
        x += tile.width + kGap;
        rowHeight = std::max(rowHeight, tile.picture.Height() + labelHeight);
    }
    return {sheetWidth, y + rowHeight + kMargin};
}

void Draw(gdi::Surface sheet, std::vector<Tile>& tiles, const gdi::Font& font) {
    sheet.Fill(kSheetGrey);
    gdi::DeviceContext dc;
    dc.surface = sheet;
    dc.font = &font;
    dc.textColor = kLabelColor;
    for (Tile& tile : tiles) {
        const int w = tile.picture.Width();
        const int h = tile.picture.Height();
        gdi::BitBlt(sheet, tile.at.x, tile.at.y, w, h, tile.picture.View(), 0, 0,
                    gdi::Rop::SrcCopy);
        // A frame just outside the picture shows its bounds, also where it is grey or black.
        gdi::FrameRect(sheet, {tile.at.x - 1, tile.at.y - 1, tile.at.x + w + 1, tile.at.y + h + 1},
                       kFrameGrey);
        const int top = tile.at.y + h + kLabelGap;
        gdi::DrawText(dc, tile.name, {tile.at.x, top, tile.at.x + tile.width, top + font.Height()},
                      gdi::kDtSingleLine | gdi::kDtNoPrefix);
    }
}

}  // namespace

std::vector<fs::path> ListPictures(const fs::path& folder) {
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsPictureName(entry.path())) {
            pictures.push_back(entry.path().lexically_relative(folder));
        }
    }
    std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
        return a.generic_string() < b.generic_string();
    });
    return pictures;
}

int WriteContactSheet(const fs::path& folder, const fs::path& sheet) {
    gdi::FontSpec labelFont;
    labelFont.face = "Arial";
    labelFont.points = 8;
    const auto font = gdi::Font::Get(labelFont);
    std::error_code ec;
    const fs::path sheetPath = fs::weakly_canonical(sheet, ec);
    std::vector<Tile> tiles;
    for (const fs::path& relative : ListPictures(folder)) {
        if (!sheetPath.empty() && fs::weakly_canonical(folder / relative, ec) == sheetPath)
            continue;
        Tile tile{relative.generic_string(), LoadPicture(folder / relative), {}, 0};
        tile.width = std::max(
            tile.picture.Width(),
            gdi::MeasureText(*font, tile.name, gdi::kDtSingleLine | gdi::kDtNoPrefix).width);
        tiles.push_back(std::move(tile));
    }
    const gdi::Size size = LayOut(tiles, *font);
    gdi::OwnedSurface page(size.width, size.height);
    Draw(page.View(), tiles, *font);
    SavePng(page, sheet);
    return static_cast<int>(tiles.size());
}

}  // namespace zv::assetgen
