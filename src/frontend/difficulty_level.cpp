#include "frontend/difficulty_level.h"

#include <cstdint>
#include <string>

#include "frontend/data_files.h"
#include "frontend/difficulty_level_screens.h"
#include "frontend/full_screen.h"
#include "frontend/selection_frame.h"
#include "platform/picture.h"
#include "shared/colors.h"

namespace zv {

namespace {

// The frame stands 10 pixels outside the current level's picture on every side.
constexpr double kFrameMargin = 10;
constexpr gdi::ColorRef kGreen{0x0000FF00};
constexpr double kNamePoints = 18;
constexpr double kHighlightPoints = 21;

// The design of one level: its name and where its name and picture stand in the design.
struct LevelDesign {
    const char* caption;
    double nameLeft;
    double nameTop;
    double logoLeft;
    double logoTop;
};

// Indexed by level - 1.
constexpr LevelDesign kLevels[] = {
    {"Easy", 216, 512, 256, 536},
    {"Medium", 208, 384, 256, 408},
    {"Hard", 224, 256, 256, 280},
    {"Super hard", 216, 128, 128, 152},
};

const LevelDesign& DesignOf(int level) {
    return kLevels[level - 1];
}

// The pictures from back to front; the names from back to front are levels 1 to 4.
constexpr int kLogoOrder[] = {3, 2, 4, 1};

void ShowAsCurrent(forms::Label& name) {
    name.SetFontSize(kHighlightPoints);
    name.SetForeColor(kGreen);
}

void ShowAsPlain(forms::Label& name) {
    name.SetFontSize(kNamePoints);
    name.SetForeColor(kYellow);
}

}  // namespace

DifficultyLevel::DifficultyLevel(GameContext& context, DifficultyLevelScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    SetCaption("Form1");
    DesignFullScreen(*this, forms::ScaleMode::Pixel, /*autoRedraw=*/false);
    DesignControls();
}

forms::ControlArray<forms::Image> DifficultyLevel::NewLogos() {
    forms::ControlArray<forms::Image> logos;
    for (int level : kLogoOrder) logos.Add(level, *this);
    return logos;
}

forms::ControlArray<forms::Label> DifficultyLevel::NewDiffLabels() {
    forms::ControlArray<forms::Label> names;
    for (int level = 1; level <= 4; ++level) names.Add(level, *this);
    return names;
}

void DifficultyLevel::DesignControls() {
    Image1.SetStretch(true);
    Image1.Move(0, 0, 800, 600);

    Text.SetCaption("Select Difficulty Level:");
    Text.SetFont({"Arial", 24, true});
    Text.SetForeColor(kYellow);
    Text.SetAlignment(forms::Alignment::Center);
    Text.SetBackStyle(forms::BackStyle::Transparent);
    Text.Move(128, 16, 489, 57);

    for (int level = 1; level <= 4; ++level) {
        const LevelDesign& design = DesignOf(level);
        forms::Image& logo = Logo[level];
        logo.SetStretch(true);
        logo.Move(design.logoLeft, design.logoTop, 70, 70);
        logo.onClick = [this, level] { Logo_Click(level); };

        forms::Label& name = DiffLabel[level];
        name.SetCaption(design.caption);
        name.SetFont({"Arial", kNamePoints, true, true});
        name.SetForeColor(kYellow);
        name.SetAlignment(forms::Alignment::Center);
        name.SetBackStyle(forms::BackStyle::Transparent);
        name.Move(design.nameLeft, design.nameTop, 233, 33);
    }

    DesignSelectionFrame(Selection);
    Selection.Move(128, 280, 80, 80);

    DesignButton(GoBack, "DifficultyLevel", "GoBack");
    GoBack.SetLeft(200);
    GoBack.SetTop(640);
    GoBack.SetTabIndex(5);
    GoBack.onClick = [this] { GoBack_Click(); };
}

// The screen's pictures come with its design; they are read when the form first loads, since
// the start-up creates the form (for SetDiff) long before anyone opens it.
void DifficultyLevel::LoadDesignPictures() {
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\wall.png")));
    for (int level = 1; level <= 4; ++level) {
        const std::string file = "\\Pictures\\level" + std::to_string(level) + ".png";
        Logo[level].SetPicture(LoadPicture(context_.PathOf(file)));
        Logo[level].SetMouseIcon(context_.TargetCursor());
    }
}

void DifficultyLevel::Form_Load() {
    LoadDesignPictures();
    // The wall covers the form and reaches past it: 15/14 of the screen at 15 twips per pixel.
    const forms::Application& app = context_.app;
    Image1.SetWidth(app.ScreenWidthTwips() / 14);
    Image1.SetHeight(app.ScreenHeightTwips() / 14);
}

void DifficultyLevel::Form_Activate() {
    Image1.SetVisible(false);
    ArrangeControls();
    Image1.SetVisible(true);
}

// Centres the prompt, the names, the pictures and "Ok", stacks the names in the band from the
// prompt's bottom to seven eighths of the height, and marks the current level.
void DifficultyLevel::ArrangeControls() {
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    Text.SetLeft(w / 2 - Text.Width() / 2);
    GoBack.SetLeft(w / 2 - GoBack.Width() / 2);
    GoBack.SetTop(h * 7 / 8);
    for (int level = 1; level <= 4; ++level) {
        forms::Label& name = DiffLabel[level];
        name.SetLeft(w / 2 - name.Width() / 2);
        const double band = h * 7 / 8 - Text.Top() - Text.Height();
        name.SetTop(band * (level - 1) / 4 + Text.Top() + Text.Height());
        forms::Image& logo = Logo[level];
        logo.SetLeft(w / 2 - logo.Width() / 2);
        logo.SetTop(name.Top() + name.Height() + 20);
    }
    // A Difficulty outside 1 to 4 names no picture: error 340 here.
    const int current = context_.records.settings.Difficulty;
    FrameAround(Selection, Logo[current], kFrameMargin);
    ShowAsCurrent(DiffLabel[current]);
}

void DifficultyLevel::Logo_Click(int index) {
    context_.PlaySnd("diff");
    std::int16_t& difficulty = context_.records.settings.Difficulty;
    if (index == difficulty) return;
    ShowAsPlain(DiffLabel[difficulty]);
    ShowAsCurrent(DiffLabel[index]);
    difficulty = static_cast<std::int16_t>(index);
    // The pictures share one size, so the frame keeps its own.
    MoveFrameTo(Selection, Logo[difficulty], kFrameMargin);
}

void DifficultyLevel::GoBack_Click() {
    context_.PlaySnd("back");
    SetDiff();  // also when the level did not change
    screens_.OptionsForm().Show();
    Hide();
}

void DifficultyLevel::SetDiff() {
    SharedRecords& records = context_.records;
    ReadLevelFile(context_.PathOf(kLevelFile), records.settings.Difficulty, records.levelParams);
}

}  // namespace zv
