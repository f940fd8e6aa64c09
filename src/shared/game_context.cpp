/*
 * Resolves paths against the program folder, plays named sounds from the sounds folder only while
 * sound is on, caching each name's resolved path, and builds the target cursor on first request,
 * handing out the same shared cursor afterwards.
 */
#include "shared/game_context.h"

#include "platform/picture.h"
#include "platform/vb/paths.h"

namespace zv {

std::filesystem::path GameContext::PathOf(std::string_view relative) const {
    return vb::ResolvePath(programFolder, relative);
}

void GameContext::PlaySnd(std::string_view name) {
    if (!records.settings.SoundOn) return;
    auto found = soundPaths_.find(name);
    if (found == soundPaths_.end()) {
        // Looked up once per name: a group of exploding balls asks for the same sound in a row.
        const std::string relative = "\\sounds\\" + std::string(name) + ".wav";
        found = soundPaths_.emplace(std::string(name), PathOf(relative)).first;
    }
    app.GetBackend().PlaySound(found->second);
}

std::shared_ptr<const backend::CursorImage> GameContext::TargetCursor() {
    // Only the first call loads the two pictures; later calls return the cached cursor.
    if (!targetCursor_) {
        auto cursor = std::make_shared<backend::CursorImage>();
        cursor->color = LoadPicture(PathOf("\\Pictures\\target.png"));
        cursor->mask = LoadPicture(PathOf("\\Pictures\\target_mask.png"));
        // The hotspot is the colour picture's centre.
        cursor->hotX = cursor->color.Width() / 2;
        cursor->hotY = cursor->color.Height() / 2;
        targetCursor_ = std::move(cursor);
    }
    return targetCursor_;
}

}  // namespace zv
