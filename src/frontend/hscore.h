#pragma once

#include "frontend/screen_button.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "shared/game_context.h"
#include "shared/records.h"

namespace zv {

class HscoreScreens;

/// @brief The high-score table screen: the ten best results over the brick wall under the
/// title, with "Ok" and "Reset" when opened from the main menu, "Play Again" and "Main Menu"
/// after a game.
///
/// Names are shown as typed: the row labels take "&" as a character, not as an access-key
/// prefix. While a name is pending, every activation brings the name entry back in front.
class Hscore final : public forms::Form {
public:
    Hscore(GameContext& context, HscoreScreens& screens);

    /// Lays out and paints the table, captions the buttons by GameActive and shows the name
    /// entry again while NamePending is set.
    void Form_Activate() override;
    /// Lays out the buttons, headers and rows from the form's inner size, paints the wall and
    /// the title into the form's image and shows it at once.
    void ShowTable();

    /// "Play Again" (a new game) after a game, "Ok" (back to the main menu) otherwise.
    void butok_Click();
    /// "Main Menu" (back to the main menu, the game closed) after a game, "Reset" (the default
    /// table, shown row by row) otherwise.
    void reset_Click();

    // Hidden pictures: the title, its mask (white where the title is) and the brick wall.
    forms::PictureBox Picture1{*this};
    forms::PictureBox Picture2{*this};
    forms::PictureBox Back{*this};
    // The column headers "Name", "Score", "Time", "Moves", "Matches".
    forms::ControlArray<forms::Label> title;
    // The ten rows: rank and name, score, time, moves, matches.
    forms::ControlArray<forms::Label> Label;
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::Label> Label2;
    forms::ControlArray<forms::Label> Label3;
    forms::ControlArray<forms::Label> Label4;
    ScreenButton reset{*this};
    ScreenButton butok{*this};

private:
    void DesignPicture(forms::PictureBox& box, const char* picture, int widthPixels,
                       int heightPixels);
    void PlaceButtons();
    void PlaceHeaders();
    void ShowRow(int rowIndex);
    void PaintBackground();
    void PaintTitle();

    GameContext& context_;
    HscoreScreens& screens_;
};

}  // namespace zv
