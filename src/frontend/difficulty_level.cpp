#include "frontend/difficulty_level.h"

#include "frontend/data_files.h"

namespace zv {

DifficultyLevel::DifficultyLevel(GameContext& context) : Form(context.app), context_(context) {
    SetCaption("Form1");
    SetWindowState(forms::WindowState::Maximized);
    SetBackColor(gdi::ColorRef{0x000000});
    SetScaleMode(forms::ScaleMode::Pixel);
}

void DifficultyLevel::SetDiff() {
    SharedRecords& records = context_.records;
    ReadLevelFile(context_.PathOf("\\Level.cfg"), records.settings.Difficulty,
                  records.levelParams);
}

}  // namespace zv
