#include "frontend/pause_menu.h"

#include "frontend/game_screens.h"
#include "platform/picture.h"
#include "play/game.h"

namespace zv {

namespace {
constexpr const char* kCaptions[] = {"Resume Game", "New Game", "End Game"};
// The design, in twips: 282 x 232 pixels inside, the buttons 24 pixels from the left edge.
constexpr double kClientWidth = 4230;
constexpr double kClientHeight = 3480;
constexpr double kButtonLeft = 360;
constexpr double kButtonTops[] = {480, 1440, 2400};
// A key code the play form binds to nothing: handing it over only beeps.
constexpr int kKeyNoAction = 80;
constexpr int kKeyLeaveGame = 88;
constexpr int kKeyEscape = 27;
constexpr int kKeyNewGame = 78;
}  // namespace

PauseMenu::PauseMenu(GameContext& context, GameScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    SetClientSize(kClientWidth, kClientHeight);
    SetBackColor(gdi::ColorRef{0xC00000});  // dark blue
    SetScaleMode(forms::ScaleMode::Twip);
    SetAutoRedraw(true);
    SetKeyPreview(true);

    // The 800 x 600 wall at its own size: the window shows its top-left part.
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\wall.png")));
    // The yellow frame along the window's edge (281 x 233 pixels, as designed).
    Shape1.Move(0, 0, 4215, 3495);
    Shape1.SetBorderWidth(5);
    Shape1.SetBorderColor(gdi::ColorRef{0x00FFFF});  // yellow
    for (int index = 1; index <= 3; ++index) {
        ScreenButton& button = Butoane.Add(index, *this);
        DesignButton(button, kCaptions[index - 1], 18, 233, 41);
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
    screens_.GameForm().Form_KeyDown(keyCode, shift);
    keyCode = 0;  // taken: the focused button does not see it
}

void PauseMenu::SendGameKey(int keyCode) {
    screens_.GameForm().Form_KeyDown(keyCode, 0);
}

}  // namespace zv
