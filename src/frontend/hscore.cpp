#include "frontend/hscore.h"

#include <string>

#include "frontend/data_files.h"
#include "frontend/full_screen.h"
#include "frontend/hscore_screens.h"
#include "platform/gdi/blit.h"
#include "platform/picture.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "shared/colors.h"

namespace zv {

namespace {

constexpr double kTwipsPerPixelX = forms::kTwipsPerPixel;
constexpr double kTwipsPerPixelY = forms::kTwipsPerPixel;

constexpr const char* kHeaders[] = {"Name", "Score", "Time", "Moves", "Matches"};
constexpr int kHeaderWidthPixels[] = {57, 57, 49, 65, 81};
constexpr int kHeaderHeightPixels = 25;

// The title picture and its mask, and the brick wall, in pixels.
constexpr int kTitleWidth = 512;
constexpr int kTitleHeight = 256;
constexpr int kWallWidth = 800;
constexpr int kWallHeight = 600;

void DesignHeader(forms::Label& label, const char* caption, int widthPixels) {
    label.SetWidth(widthPixels * kTwipsPerPixelX);
    label.SetHeight(kHeaderHeightPixels * kTwipsPerPixelY);
    label.SetFont({"Arial", 14.25, true});
    label.SetForeColor(kPaleYellow);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetCaption(caption);
}

// A cell of the table: it takes its text's size, and a name's "&" shows as typed.
void DesignCell(forms::Label& label) {
    label.SetFont({"Arial", 14.25, true});
    label.SetForeColor(kYellow);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetUseMnemonic(false);
    label.SetAutoSize(true);
}

void CentreAt(forms::Control& control, double x) {
    control.SetLeft(x - control.Width() / 2);
}

// The pixel count of a length in twips, as a blit's argument takes it.
int Pixels(double twips, double twipsPerPixel) {
    return vb::CLng(twips / twipsPerPixel);
}

}  // namespace

Hscore::Hscore(GameContext& context, HscoreScreens& screens)
    : Form(context.app), context_(context), screens_(screens) {
    DesignFullScreen(*this, forms::ScaleMode::Twip, /*autoRedraw=*/true);

    DesignPicture(Picture1, "\\Pictures\\hstitle.png", kTitleWidth, kTitleHeight);
    DesignPicture(Picture2, "\\Pictures\\hstitle_mask.png", kTitleWidth, kTitleHeight);
    DesignPicture(Back, "\\Pictures\\wall.png", kWallWidth, kWallHeight);

    for (int i = 0; i <= 4; ++i) {
        DesignHeader(title.Add(i, *this), kHeaders[i], kHeaderWidthPixels[i]);
    }
    for (int r = 0; r <= 9; ++r) {
        for (forms::ControlArray<forms::Label>* column :
             {&Label, &Label1, &Label2, &Label3, &Label4}) {
            DesignCell(column->Add(r, *this));
        }
    }

    DesignButton(reset, "Hscore", "reset");
    reset.SetTabIndex(2);
    reset.onClick = [this] { reset_Click(); };
    DesignButton(butok, "Hscore", "butok");
    butok.SetTabIndex(1);
    butok.onClick = [this] { butok_Click(); };
    // The buttons stand in front of the labels made after them.
    for (forms::Control* button : {&reset, &butok}) {
        RemoveControl(*button);
        AddControl(*button);
    }
}

void Hscore::DesignPicture(forms::PictureBox& box, const char* picture, int widthPixels,
                           int heightPixels) {
    box.SetVisible(false);
    box.SetBorderStyle(forms::BorderStyle::None);
    box.SetScaleMode(forms::ScaleMode::Twip);
    box.SetAutoRedraw(true);
    box.Move(0, 0, widthPixels * kTwipsPerPixelX, heightPixels * kTwipsPerPixelY);
    box.SetPicture(LoadPicture(context_.PathOf(picture)));
}

void Hscore::Form_Activate() {
    ShowTable();
    const GameFlags& flags = context_.records.flags;
    if (flags.GameActive) {
        butok.SetCaption("Play Again");
        reset.SetCaption("Main Menu");
    } else {
        butok.SetCaption("Ok");
        reset.SetCaption("Reset");
    }
    if (flags.NamePending) screens_.NameEntryForm().Show();
}

void Hscore::ShowTable() {
    PlaceButtons();
    PlaceHeaders();
    for (int rowIndex = 0; rowIndex <= 9; ++rowIndex) ShowRow(rowIndex);
    PaintBackground();
    PaintTitle();
    Refresh();
}

void Hscore::PlaceButtons() {
    const double sw = ScaleWidth();
    const double sh = ScaleHeight();
    // Side by side, 20 pixels apart around the middle, their tops at 90 % of the height.
    reset.SetLeft(sw / 2 - reset.Width() - 10 * kTwipsPerPixelX);
    butok.SetLeft(sw / 2 + 10 * kTwipsPerPixelX);
    reset.SetTop(sh * 0.9);
    butok.SetTop(reset.Top());
}

void Hscore::PlaceHeaders() {
    const double sw = ScaleWidth();
    // Names from one tenth, scores right-aligned at six tenths, the rest centred at seven,
    // eight and nine tenths.
    title[0].SetLeft(sw / 10);
    title[1].SetLeft(sw * 6 / 10 - title[1].Width());
    for (int i = 2; i <= 4; ++i) CentreAt(title[i], sw * (5 + i) / 10);
    title[0].SetTop(256 * kTwipsPerPixelY);
    for (int i = 1; i <= 4; ++i) title[i].SetTop(title[0].Top());
}

void Hscore::ShowRow(int rowIndex) {
    const HighScores& table = context_.records.highScores;
    const int k = rowIndex + 1;
    // Ranks 1 to 9 are padded by three more spaces than rank 10.
    const std::string padding = rowIndex <= 8 ? ".     " : ".  ";
    Label[rowIndex].SetCaption(vb::Str(k) + padding + table.HsName(k).ToText());
    Label1[rowIndex].SetCaption(table.HsScore(k).ToText());
    Label2[rowIndex].SetCaption(table.HsTime(k).ToText());
    Label3[rowIndex].SetCaption(table.HsMoves(k).ToText());
    Label4[rowIndex].SetCaption(table.HsMatches(k).ToText());

    const double sw = ScaleWidth();
    Label[rowIndex].SetLeft(sw / 10);
    Label1[rowIndex].SetLeft(sw * 6 / 10 - Label1[rowIndex].Width());
    CentreAt(Label2[rowIndex], sw * 7 / 10);
    CentreAt(Label3[rowIndex], sw * 8 / 10);
    CentreAt(Label4[rowIndex], sw * 9 / 10);

    // Rows step down from the headers' bottom by a tenth of the room left above the buttons.
    const double headersBottom = title[0].Top() + title[0].Height();
    const double room = ScaleHeight() * 0.9 - headersBottom - Label[rowIndex].Height();
    Label[rowIndex].SetTop(headersBottom + room * rowIndex / 10);
    for (forms::ControlArray<forms::Label>* column : {&Label1, &Label2, &Label3, &Label4}) {
        (*column)[rowIndex].SetTop(Label[rowIndex].Top());
    }
}

void Hscore::PaintBackground() {
    gdi::StretchBlt(Hdc().surface, 0, 0, Pixels(ScaleWidth(), kTwipsPerPixelX),
                    Pixels(ScaleHeight(), kTwipsPerPixelY), Back.Hdc().surface, 0, 0,
                    Pixels(Back.ScaleWidth(), kTwipsPerPixelX),
                    Pixels(Back.ScaleHeight(), kTwipsPerPixelY), gdi::Rop::SrcCopy);
}

void Hscore::PaintTitle() {
    // Divided by 16, not by the twips per pixel: the title stands a little left of centre.
    const int x = vb::CLng((Width() - Picture1.Width()) / 2 / 16);
    const int y = 10;
    // The mask whitens the title's area; the picture, white around the title, then leaves the
    // wall untouched and lays the title's colours over the white.
    gdi::BitBlt(Hdc().surface, x, y, Pixels(Picture2.ScaleWidth(), kTwipsPerPixelX),
                Pixels(Picture2.ScaleHeight(), kTwipsPerPixelY), Picture2.Hdc().surface, 0, 0,
                gdi::Rop::SrcPaint);
    gdi::BitBlt(Hdc().surface, x, y, Pixels(Picture1.ScaleWidth(), kTwipsPerPixelX),
                Pixels(Picture1.ScaleHeight(), kTwipsPerPixelY), Picture1.Hdc().surface, 0, 0,
                gdi::Rop::SrcAnd);
}

void Hscore::butok_Click() {
    context_.PlaySnd("back");
    if (context_.records.flags.GameActive) {
        Game& game = screens_.GameForm();
        game.Show();
        Hide();
        game.NewGame();  // returns when the new game's play loop ends
    } else {
        screens_.MainMenuForm().Show();
        Hide();
    }
}

void Hscore::reset_Click() {
    context_.PlaySnd("back");
    GameFlags& flags = context_.records.flags;
    if (flags.GameActive) {
        screens_.MainMenuForm().Show();
        Hide();
        flags.GameActive = false;
    } else {
        // Laid out and painted again after every row.
        for (int k = 1; k <= 10; ++k) {
            WriteDefaultHighScore(context_.records.highScores, k);
            ShowTable();
        }
    }
}

}  // namespace zv
