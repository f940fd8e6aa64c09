#include "frontend/bg_select.h"

#include <cmath>
#include <string>

#include "frontend/data_files.h"
#include "frontend/full_screen.h"
#include "frontend/picker_screens.h"
#include "platform/picture.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "shared/colors.h"

namespace zv {

namespace {
constexpr int kThumbnails = 9;
// The frame stands this far outside the chosen thumbnail on every side, in twips.
constexpr double kFrameMargin = 90;
}  // namespace

BgSelect::BgSelect(GameContext& context, PickerScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    DesignFullScreen(*this, forms::ScaleMode::Twip, /*autoRedraw=*/true);

    ImageBack.SetStretch(true);
    ImageBack.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\wall.png")));
    Text.Move(0, 240, 6615, 855);
    Text.SetCaption("Please select a background:");
    Text.SetFont({"Arial", 24, true});
    Text.SetForeColor(kYellow);
    Text.SetBackStyle(forms::BackStyle::Transparent);
    for (auto [k, thumbnail] : bg) {
        thumbnail.SetStretch(true);
        thumbnail.SetVisible(false);
        thumbnail.SetMouseIcon(context_.TargetCursor());
        thumbnail.onClick = [this, index = k] { bg_Click(index); };
    }
    DesignSelectionFrame(Selection);
    DesignButton(GoBack, "BgSelect", "GoBack");
    GoBack.onClick = [this] { GoBack_Click(); };
}

void BgSelect::Form_Load() {
    ImageBack.SetWidth(context_.app.ScreenWidthTwips());
    ImageBack.SetHeight(context_.app.ScreenHeightTwips());
    // Every background of the list, chosen or not: a missing one ends the program here.
    const Backgrounds& list = context_.records.backgrounds;
    const std::int16_t last = vb::Sub16(list.BgCount, 1);
    for (BgLoop = 0; BgLoop <= last; ++BgLoop) {
        const std::string file = list.Cell(BgLoop, 1).ToText();
        bg[BgLoop].SetPicture(LoadPicture(context_.PathOf(std::string(kBackgroundFolder) + file)));
    }
}

void BgSelect::Form_Activate() {
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    Text.SetLeft(width / 2 - Text.Width() / 2);
    GoBack.SetLeft(width / 2 - GoBack.Width() / 2);
    GoBack.SetTop(height * 0.9);
    const std::int16_t count = context_.records.backgrounds.BgCount;
    GridCols = vb::RoundHalfEven(std::sqrt(count));
    GridRows = vb::Int((count - 1) / GridCols) + 1;
    LastRowCount = vb::CInt(count - GridCols * (GridRows - 1));
    const std::int16_t last = vb::Sub16(count, 1);
    for (BgLoop = 0; BgLoop <= last; ++BgLoop) PlaceThumbnail(bg[BgLoop], BgLoop, width, height);
    for (BgLoop = count; BgLoop <= kThumbnails - 1; ++BgLoop) bg[BgLoop].SetVisible(false);
    FrameAround(Selection, bg[context_.records.settings.BgIndex - 1], kFrameMargin);
}

// Rows fill equal bands of 0.8 H from 0.1 H down; a thumbnail is 80 % of its band high, 4 : 3,
// at the top of its band and centred in its cell of the row (the last row has LastRowCount
// cells). Nothing keeps a thumbnail within its cell.
void BgSelect::PlaceThumbnail(forms::Image& thumbnail, std::int16_t i, double width,
                              double height) {
    const std::int32_t row = vb::IntDiv(i, GridCols);
    const std::int32_t place = vb::Mod(i, GridCols);
    thumbnail.SetHeight(height * 0.8 / GridRows * 0.8);
    thumbnail.SetWidth(thumbnail.Height() * 4 / 3);
    thumbnail.SetTop(height * 0.1 + row * 1.25 * thumbnail.Height());
    const double cells = row == GridRows - 1 ? LastRowCount : GridCols;
    thumbnail.SetLeft(place * width / cells + width / cells / 2 - thumbnail.Width() / 2);
    thumbnail.SetVisible(true);
}

void BgSelect::bg_Click(int index) {
    // Heard before anything changes.
    context_.PlaySnd("buton");
    std::int16_t& chosen = context_.records.settings.BgIndex;
    chosen = vb::CInt(index + 1);
    MoveFrameTo(Selection, bg[chosen - 1], kFrameMargin);
}

void BgSelect::GoBack_Click() {
    context_.PlaySnd("back");
    SharedRecords& records = context_.records;
    // Loaded on every "Ok", and the scene composed anew at the next game even without a change.
    const std::string file = records.backgrounds.Cell(records.settings.BgIndex - 1, 1).ToText();
    screens_.GameForm().background.SetPicture(
        LoadPicture(context_.PathOf(std::string(kBackgroundFolder) + file)));
    records.flags.BgChanged = true;
    screens_.OptionsForm().Show();
    Hide();
}

}  // namespace zv
