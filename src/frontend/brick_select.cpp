#include "frontend/brick_select.h"

#include <cstdint>
#include <string>

#include "frontend/full_screen.h"
#include "frontend/picker_screens.h"
#include "platform/picture.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "shared/colors.h"

namespace zv {

namespace {
constexpr int kThumbnails = 6;
// The frame stands this far outside the chosen thumbnail on every side, in twips.
constexpr double kFrameMargin = 90;
}  // namespace

BrickSelect::BrickSelect(GameContext& context, PickerScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    DesignFullScreen(*this, forms::ScaleMode::Twip, /*autoRedraw=*/true);

    Image1.SetStretch(true);
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\wall.png")));
    for (auto [k, thumbnail] : Brick) {
        thumbnail.SetStretch(true);
        thumbnail.SetPicture(
            LoadPicture(context_.PathOf("\\Pictures\\cover" + std::to_string(k + 1) + ".gif")));
        thumbnail.SetMouseIcon(context_.TargetCursor());
        thumbnail.onClick = [this, index = k] { Brick_Click(index); };
    }
    Text.Move(0, 360, 8415, 975);
    Text.SetCaption("Please Select Zarvellion Cover:");
    Text.SetFont({"Arial", 24, true});
    Text.SetForeColor(kYellow);
    Text.SetBackStyle(forms::BackStyle::Transparent);
    DesignSelectionFrame(Selection);
    DesignButton(GoBack, "BrickSelect", "GoBack");
    GoBack.onClick = [this] { GoBack_Click(); };
}

void BrickSelect::Form_Activate() {
    const double width = ScaleWidth();
    const double height = ScaleHeight();
    // The wall covers the screen; it stays hidden while the screen is laid out.
    Image1.SetWidth(context_.app.ScreenWidthTwips());
    Image1.SetHeight(context_.app.ScreenHeightTwips());
    Image1.SetVisible(false);
    Text.SetLeft(width / 2 - Text.Width() / 2);
    GoBack.SetLeft(width / 2 - GoBack.Width() / 2);
    GoBack.SetTop(height * 0.8);
    // Six equal columns, each thumbnail 80 % of its column wide with the 100 : 52 aspect of the
    // play screen's cover; the row's top edge at the middle of the form's outer height.
    for (std::int16_t k = 0; k < kThumbnails; ++k) {
        forms::Image& thumbnail = Brick[k];
        thumbnail.SetWidth(width / 6 * 0.8);
        thumbnail.SetHeight(thumbnail.Width() * 52 / 100);
        thumbnail.SetLeft((k * 1.25 + 0.125) * thumbnail.Width());
        thumbnail.SetTop(Height() / 2);
    }
    // A cover number without a thumbnail (a hand-edited settings file) is error 340 here.
    FrameAround(Selection, Brick[vb::Sub32(context_.records.settings.BrickCover, 1)], kFrameMargin);
    Image1.SetVisible(true);
}

void BrickSelect::Brick_Click(int index) {
    std::int32_t& cover = context_.records.settings.BrickCover;
    cover = index + 1;
    MoveFrameTo(Selection, Brick[cover - 1], kFrameMargin);
    // Heard once the frame has moved.
    context_.PlaySnd("buton");
}

void BrickSelect::GoBack_Click() {
    context_.PlaySnd("back");
    // Loaded on every "Ok", also when the choice did not change.
    const std::string cover =
        "\\Graphics\\Brick" + std::to_string(context_.records.settings.BrickCover) + ".gif";
    screens_.GameForm().Brick.SetPicture(LoadPicture(context_.PathOf(cover)));
    screens_.OptionsForm().Show();
    Hide();
}

}  // namespace zv
