/*
 * Builds and runs the options screen: the constructor makes five buttons, indexed 2 to 6, from
 * their stored designs and sends each click to Butoane_Click, which switches the sound or shows
 * another screen and hides this one. Form_Load must run before the first activation, because it
 * fills the list of buttons that Form_Activate arranges and captions the sound button from the
 * saved setting.
 */
#include "frontend/optiuni.h"

#include "frontend/arrange_buttons.h"
#include "frontend/full_screen.h"
#include "frontend/optiuni_screens.h"
#include "platform/picture.h"

namespace zv {

namespace {
// Indexes start at 2 to match the design's control array, so kTabIndex is read at index - kFirst:
// index 4, the cover picker, gets tab 3, and index 5, the background picker, gets tab 2.
constexpr int kFirst = 2;
constexpr int kLast = 6;
// The tab order runs Sound, Difficulty Level, Background, Zarvellion Cover, Back.
constexpr int kTabIndex[] = {0, 1, 3, 2, 4};

const char* SoundCaption(bool soundOn) {
    return soundOn ? "Sound On" : "Sound Off";
}
}  // namespace

Optiuni::Optiuni(GameContext& context, OptiuniScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    DesignFullScreen(*this, forms::ScaleMode::Pixel, /*autoRedraw=*/false);

    Image1.SetStretch(true);
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\menu.png")));
    for (int index = kFirst; index <= kLast; ++index) {
        ScreenButton& button = Butoane.Add(index, *this);
        DesignButton(button, "Optiuni", "Butoane", index);
        button.SetTabIndex(kTabIndex[index - kFirst]);
        button.onClick = [this, index] { Butoane_Click(index); };
    }
}

void Optiuni::Form_Load() {
    MenuButtons.clear();
    for (int index = kFirst; index <= kLast; ++index) MenuButtons.push_back(&Butoane[index]);
    // Captioned only at load. After that, ToggleSound keeps the caption in step with the setting.
    Butoane[2].SetCaption(SoundCaption(context_.records.settings.SoundOn));
    // The menu picture covers the form, placed as the start-up places the main menu's.
    const forms::Application& app = context_.app;
    Image1.Move(0, 0, app.ScreenWidthTwips() / 14, app.ScreenHeightTwips() / 14);
}

void Optiuni::Form_Activate() {
    // The buttons are arranged against the main menu's form, not this one, so the two menus place
    // their buttons alike.
    ArrangeButtons(MenuButtons, screens_.MainMenuForm());
}

void Optiuni::Butoane_Click(int index) {
    switch (index) {
        case 2:
            ToggleSound();
            break;
        case 3:
            context_.PlaySnd("buton");
            GoTo(screens_.DifficultyForm());
            break;
        case 4:
            context_.PlaySnd("buton");
            GoTo(screens_.CoverPickerForm());
            break;
        case 5:
            context_.PlaySnd("buton");
            GoTo(screens_.BackgroundPickerForm());
            break;
        case 6:
            context_.PlaySnd("back");
            GoTo(screens_.MainMenuForm());
            break;
        default:
            break;
    }
}

void Optiuni::ToggleSound() {
    bool& soundOn = context_.records.settings.SoundOn;
    soundOn = !soundOn;
    Butoane[2].SetCaption(SoundCaption(soundOn));
    // Played after switching, so it is heard only when sound has just been switched on.
    context_.PlaySnd("soundonoff");
}

void Optiuni::GoTo(forms::Form& target) {
    target.Show();
    Hide();
}

}  // namespace zv
