/*
 * Renders the game's sprites and writes them as PNG files. A SpriteCanvas pairs a paint canvas,
 * whose colours are already weighted by coverage, with a cover canvas whose red channel is that
 * coverage. Finish turns the pair into a hard-edged picture and mask, with the mask black where
 * the sprite shows and white elsewhere. Composite instead blends the pair over another canvas.
 * WriteSprites writes the ball sets, then their list, then the single pictures.
 */
#include "tools/assetgen/sprites.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/data_files.h"
#include "tools/assetgen/assets.h"

namespace zv::assetgen {

namespace sprites {

namespace {

// Clamps to [0, 1] and rounds to 0–255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

MaskedPair SpriteCanvas::Finish() const {
    MaskedPair out{gdi::OwnedSurface(Width(), Height(), gdi::kBlack),
                   gdi::OwnedSurface(Width(), Height(), gdi::kWhite)};
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            const float coverage = cover.Get(x, y).r;
            // Below half coverage the picture stays black and the mask white, so edges come out
            // hard rather than blended.
            if (coverage < 0.5f) continue;
            // Dividing by coverage undoes the weighting: paint 0.3 at coverage 0.6 gives 0.5.
            // Coverage is at least 0.5 here, so the division never meets zero.
            const Color c = paint.Get(x, y) * (1.0f / coverage);
            out.picture.At(x, y) = gdi::Rgb(Channel(c.r), Channel(c.g), Channel(c.b));
            out.mask.At(x, y) = gdi::kBlack;
        }
    }
    return out;
}

void Composite(Canvas& picture, const SpriteCanvas& sprite) {
    // Only the overlap of the two canvases is blended; a larger sprite is cut at the picture's
    // edges.
    for (int y = 0; y < std::min(picture.Height(), sprite.Height()); ++y) {
        for (int x = 0; x < std::min(picture.Width(), sprite.Width()); ++x) {
            const float coverage = sprite.cover.Get(x, y).r;
            if (coverage <= 0) continue;
            // The painted colour is already weighted by the coverage: lay it over what remains.
            picture.Set(x, y, picture.Get(x, y) * (1.0f - coverage) + sprite.paint.Get(x, y));
        }
    }
}

}  // namespace sprites

namespace {

using sprites::BallSet;
using sprites::MaskedPair;

void WritePair(Output& out, const std::string& picture, const std::string& mask, MaskedPair& pair) {
    out.Png(picture, pair.picture.View());
    out.Png(mask, pair.mask.View());
}

// The ball-set list: the count, then per set its picture and mask file names (in the sets
// folder), colours, frames, layout and the size of one ball image.
std::string SetsList(const std::vector<BallSet>& sets) {
    // The file names built here match the ones WriteSprites writes for each set, but without the
    // folder, as the list names files inside the sets folder.
    std::vector<zv::BallSet> records;
    for (const BallSet& set : sets) {
        zv::BallSet& record = records.emplace_back();
        record.BallSetFile = set.name + ".png";
        record.BallSetMaskFile = set.name + "_mask.png";
        record.SetColors = set.colors;
        record.SetFrames = set.frames;
        record.SetLayout = set.layout;
        record.SetBallW = set.ballW;
        record.SetBallH = set.ballH;
    }
    return BallSetListText(records);
}

}  // namespace

void WriteSprites(Output& out) {
    std::vector<BallSet> sets;
    sets.push_back(sprites::MakeClassicSet());
    sets.push_back(sprites::MakeShimmerSet());
    sets.push_back(sprites::MakeGemSet());
    const std::string folder(kBallSetFolder);
    // The sheets must be written alongside the list, so every name the list gives exists. front()
    // is safe here because three sets were just pushed.
    for (BallSet& set : sets) {
        WritePair(out, folder + set.name + ".png", folder + set.name + "_mask.png", set.sheet);
    }
    out.Text(kBallSetList, SetsList(sets));
    // The play form's design holds the first set as its default ball set.
    WritePair(out, "Pictures/balls.png", "Pictures/balls_mask.png", sets.front().sheet);

    MaskedPair aimDot = sprites::MakeAimDot();
    WritePair(out, "Pictures/aimdot.png", "Pictures/aimdot_mask.png", aimDot);
    MaskedPair explosion = sprites::MakeExplosion();
    WritePair(out, "Pictures/explosion.png", "Pictures/explosion_mask.png", explosion);
    out.Png("Pictures/chimney.png", sprites::MakeChimney());
    MaskedPair target = sprites::MakeTarget();
    WritePair(out, "Pictures/target.png", "Pictures/target_mask.png", target);
    out.Png("Pictures/icon.png", sprites::MakeIcon());
}

}  // namespace zv::assetgen
