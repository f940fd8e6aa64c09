#pragma once

#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "shared/game_context.h"
#include "shared/screens.h"

namespace zv {

/// @brief The play screen: the play field, the chimney beside it, the head-up display, the
/// hidden pictures the frames are composed from and the end-of-game pictures.
class Game final : public forms::Form {
public:
    Game(GameContext& context, Screens& screens);

    // The visible play area and the chimney.
    forms::PictureBox field{*this};
    forms::PictureBox chimney{*this};
    // Off-screen pictures: the frame being composed, the chimney buffers, the background scene.
    forms::PictureBox backbuf{*this};
    forms::PictureBox chimneygb{*this};
    forms::PictureBox chimneybackbuf{*this};
    forms::PictureBox background{*this};
    // Sprite and picture sources.
    forms::PictureBox Brick{*this};
    forms::PictureBox ballset{*this};
    forms::PictureBox ballsetbw{*this};
    forms::PictureBox ball{*this};
    forms::PictureBox ballmask{*this};
    forms::PictureBox explozion{*this};
    forms::PictureBox explozionbw{*this};
    forms::PictureBox chimneybg{*this};
    // The head-up display: four caption and value pairs and the hint line.
    forms::Label Label1{*this};
    forms::Label Label2{*this};
    forms::Label Label3{*this};
    forms::Label Label4{*this};
    forms::Label Label5{*this};
    forms::Label Label6{*this};
    forms::Label Label8{*this};
    forms::Label Label9{*this};
    forms::Label Label7{*this};
    // The end-of-game pictures, in front of everything.
    forms::PictureBox losepict{*this};
    forms::PictureBox winpict{*this};

private:
    void DesignLabel(forms::Label& label, const char* caption, double points, double width,
                     double height);
    void DesignSource(forms::PictureBox& box, const char* picture);

    GameContext& context_;
    Screens& screens_;
};

}  // namespace zv
