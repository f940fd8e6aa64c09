#include "frontend/pause_menu.h"

#include "frontend/play_screen_link.h"
#include "platform/backend/key_codes.h"
#include "platform/picture.h"
#include "play/game.h"
#include "shared/colors.h"

namespace zv {

namespace {
// The design, in twips: 282 x 232 pixels inside, the buttons 24 pixels from the left edge.
constexpr double kClientWidth = 4230;
constexpr double kClientHeight = 3480;
constexpr double kButtonLeft = 360;
constexpr double kButtonTops[] = {480, 1440, 2400};
using backend::kKeyEscape;
// A key the play form binds to nothing: handing it over only beeps.
constexpr int kKeyNoAction = backend::kKeyP;
// The play form's keys for a new game and for leaving the game.
constexpr int kKeyNewGame = backend::kKeyN;
constexpr int kKeyLeaveGame = backend::kKeyX;
}  // namespace

PauseMenu::PauseMenu(GameContext& context, PlayScreenLink& screens)
    : Form(context.app), context_(context), screens_(screens) {
    SetClientSize(kClientWidth, kClientHeight);
    SetBackColor(kDarkBlue);
    SetScaleMode(forms::ScaleMode::Twip);
    SetAutoRedraw(true);
    SetKeyPreview(true);

    // The 800 x 600 wall at its own size: the window shows its top-left part.
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\wall.png")));
    // The yellow frame along the window's edge (281 x 233 pixels, as designed).
    Shape1.Move(0, 0, 4215, 3495);
    Shape1.SetBorderWidth(5);
    Shape1.SetBorderColor(kYellow);
    for (int index = 1; index <= 3; ++index) {
        ScreenButton& button = Butoane.Add(index, *this);
        DesignButton(button, "PauseMenu", "Butoane", index);
        button.SetLeft(kButtonLeft);
        button.SetTop(kButtonTops[index - 1]);
        button.SetTabIndex(index - 1);
        button.onClick = [this, index] { Butoane_Click(index); };
    }
}

void PauseMenu::Butoane_Click(int index) {
    switch (index) {
        case 1:
            context_.PlaySnd("buton");
            // Not Esc: with Paused cleared, Esc would pause the game again.
            screens_.GameForm().ResumeGame();
            Hide();
            SendGameKey(kKeyNoAction);
            break;
        case 2:
            context_.PlaySnd("NewGame");
            Hide();
            screens_.GameForm().NewGame();  // returns at once: the play loop is running
            break;
        case 3:
            context_.PlaySnd("buton");
            Hide();
            SendGameKey(kKeyLeaveGame);  // Paused stays set until the next new game
            break;
        default:
            break;
    }
}

void PauseMenu::Form_KeyDown(int& keyCode, int shift) {
    if (keyCode != kKeyEscape && keyCode != kKeyNewGame && keyCode != kKeyLeaveGame) return;
    // As pressed on the play screen, a repeat of a key held down included: the play form acts
    // on the press alone.
    screens_.GameForm().Form_KeyDown(keyCode, shift);
    keyCode = 0;  // taken: the focused button does not see it
}

void PauseMenu::SendGameKey(int keyCode) {
    screens_.GameForm().Form_KeyDown(keyCode, 0);
}

}  // namespace zv
