/*
 * Builds the play form and the hidden pictures that the frame drawing reads. The constructor sets
 * the form's window properties and routes the field's mouse moves and releases, and the end
 * pictures' clicks, to the Game's handlers. It then loads every source picture from a path PathOf
 * builds from its relative name and lays out the score, time, moves and matches labels. The form
 * measures in twips, while the field, chimney and scene picture measure in pixels.
 */
#include "play/game.h"

#include "platform/picture.h"
#include "shared/colors.h"

namespace zv {

namespace {
constexpr gdi::ColorRef kGrey{0xC0C0C0};
// The end-of-game boxes are 513 x 257 pixels, border included, as designed; the picture of
// 512 x 256 stands at the top-left of the inner area.
constexpr double kEndPictureWidth = 513 * forms::kTwipsPerPixel;
constexpr double kEndPictureHeight = 257 * forms::kTwipsPerPixel;
}  // namespace

Game::Game(GameContext& context, Screens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    SetCaption("Zarvellion");
    SetWindowState(forms::WindowState::Maximized);
    SetBackColor(kBlue);
    // Twips here let PlaceEndPicture centre the end pictures from the form's ScaleWidth and
    // ScaleHeight.
    SetScaleMode(forms::ScaleMode::Twip);
    SetAutoRedraw(true);
    SetKeyPreview(true);

    // Pixels here match the field pixels used by BoardGeometry and the drawing code's rounding to
    // whole pixels.
    field.SetScaleMode(forms::ScaleMode::Pixel);
    field.SetMouseIcon(context_.TargetCursor());
    field.onMouseMove = [this](const forms::MouseArgs& e) {
        // The handlers take float coordinates, so the event's x and y are narrowed first.
        field_MouseMove(e.button, e.shift, static_cast<float>(e.x), static_cast<float>(e.y));
    };
    field.onMouseUp = [this](const forms::MouseArgs& e) {
        field_MouseUp(e.button, e.shift, static_cast<float>(e.x), static_cast<float>(e.y));
    };
    chimney.SetScaleMode(forms::ScaleMode::Pixel);
    chimney.SetBackColor(kGrey);

    // Off-screen buffers stay hidden, and AutoRedraw keeps what is drawn into them so later copies
    // can read it back.
    for (forms::PictureBox* buffer : {&backbuf, &chimneygb, &chimneybackbuf}) {
        buffer->SetVisible(false);
        buffer->SetAutoRedraw(true);
    }
    background.SetVisible(false);
    background.SetAutoRedraw(true);
    background.SetScaleMode(forms::ScaleMode::Pixel);
    background.SetBorderStyle(forms::BorderStyle::None);

    Brick.SetVisible(false);
    Brick.SetAutoRedraw(true);
    // Each source stays hidden, and only its surface is read when sprites are blitted.
    DesignSource(ballset, "\\Pictures\\balls.png");
    DesignSource(ballsetbw, "\\Pictures\\balls_mask.png");
    DesignSource(ball, "\\Pictures\\aimdot.png");
    DesignSource(ballmask, "\\Pictures\\aimdot_mask.png");
    DesignSource(explozion, "\\Pictures\\explosion.png");
    DesignSource(explozionbw, "\\Pictures\\explosion_mask.png");
    DesignSource(chimneybg, "\\Pictures\\chimney.png");

    // The numbers are the font size in points and then the width and height in twips; each label
    // is placed at the form's top-left corner.
    DesignLabel(Label1, "Score:", 18, 1215, 375);
    DesignLabel(Label2, "0", 18, 1980, 405);
    DesignLabel(Label3, "Time:", 18, 2175, 375);
    DesignLabel(Label4, "00:00", 18, 1560, 405);
    DesignLabel(Label5, "Moves:", 18, 2775, 375);
    DesignLabel(Label6, "0", 18, 900, 405);
    DesignLabel(Label8, "Matches:", 18, 2295, 375);
    DesignLabel(Label9, "0", 18, 2175, 375);
    DesignLabel(Label7, "Hit 'Esc' to pause the game", 14.25, 3975, 375);

    DesignEndPicture(losepict, "\\Pictures\\gameover.png");
    DesignEndPicture(winpict, "\\Pictures\\win.png");
    losepict.onClick = [this] { losepict_Click(); };
    winpict.onClick = [this] { winpict_Click(); };
}

void Game::DesignLabel(forms::Label& label, const char* caption, double points, double width,
                       double height) {
    label.SetFont({"Arial", points, true});
    label.SetForeColor(kYellow);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetCaption(caption);
    label.Move(0, 0, width, height);
}

void Game::DesignSource(forms::PictureBox& box, const char* picture) {
    box.SetVisible(false);
    box.SetAutoRedraw(true);
    box.SetPicture(LoadPicture(context_.PathOf(picture)));
}

void Game::DesignEndPicture(forms::PictureBox& box, const char* picture) {
    box.SetVisible(false);
    box.SetAutoRedraw(true);
    box.SetScaleMode(forms::ScaleMode::Pixel);
    box.SetBorderStyle(forms::BorderStyle::FixedSingle);
    box.SetBackColor(gdi::GetSysColor(gdi::kColorWindow));
    box.SetPicture(LoadPicture(context_.PathOf(picture)));
    // The size is given in twips, matching the form's scale mode, because the box sits on the
    // form.
    box.Move(0, 0, kEndPictureWidth, kEndPictureHeight);
}

}  // namespace zv
