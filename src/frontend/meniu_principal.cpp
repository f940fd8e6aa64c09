#include "frontend/meniu_principal.h"

#include <array>
#include <string>

#include "frontend/arrange_buttons.h"
#include "frontend/data_files.h"
#include "frontend/difficulty_level.h"
#include "frontend/full_screen.h"
#include "frontend/meniu_principal_screens.h"
#include "frontend/screen_button.h"
#include "platform/picture.h"
#include "platform/vb/datafile.h"
#include "play/game.h"

namespace zv {

namespace {
// The tab order runs New Game, Options, Highscore, Exit, Help.
constexpr int kTabIndex[] = {0, 1, 2, 4, 3};
}  // namespace

MeniuPrincipal::MeniuPrincipal(GameContext& context, MeniuPrincipalScreens& screens)
    : Form(context.app), TheHelp(context.app), context_(context), screens_(screens) {
    SetCaption("Zarvellion");
    DesignFullScreen(*this, forms::ScaleMode::Pixel, /*autoRedraw=*/false);

    // The program's icon, shown with the main menu's caption.
    gdi::OwnedSurface icon = LoadPicture(context_.PathOf("\\Pictures\\icon.png"));
    context_.app.GetBackend().SetIcon(icon.View());
    Image1.SetStretch(true);
    Image1.SetPicture(LoadPicture(context_.PathOf("\\Pictures\\menu.png")));
    for (int index = 1; index <= 5; ++index) {
        ScreenButton& button = Butoane.Add(index, *this);
        DesignButton(button, "MeniuPrincipal", "Butoane", index);
        button.SetTabIndex(kTabIndex[index - 1]);
        button.onClick = [this, index] { Butoane_Click(index); };
    }
}

void MeniuPrincipal::Form_Load() {
    SharedRecords& records = context_.records;
    forms::Application& app = context_.app;

    // The buttons the activation lays out.
    MenuButtons.clear();
    for (int index = 1; index <= 5; ++index) MenuButtons.push_back(&Butoane[index]);
    records.flags.NamePending = false;
    // Sizing the play screen's background picture creates and loads the play form.
    Game& game = screens_.GameForm();
    game.Load();
    game.background.SetWidth(app.ScreenWidthTwips());
    game.background.SetHeight(app.ScreenHeightTwips());
    // The menu picture covers the form (15/14 of the screen at 15 twips per pixel).
    Image1.Move(0, 0, app.ScreenWidthTwips() / 14, app.ScreenHeightTwips() / 14);
    // The sentinel that stops the name entry's search for a row.
    records.highScores.HsScore(0) = 999999999;
    // The saved high scores and settings.
    ReadHighScoreFile(context_.PathOf(kHighScoreFile), records.highScores);
    ReadSettingsFile(context_.PathOf(kSettingsFile), records.settings);
    // The chosen brick cover on the play screen.
    const std::string cover =
        "\\Graphics\\Brick" + std::to_string(records.settings.BrickCover) + ".gif";
    game.Brick.SetPicture(LoadPicture(context_.PathOf(cover)));
    // The chosen level's record.
    screens_.Difficulty().SetDiff();
    // The background list, its sizes limited to the screen's.
    ReadBackgroundList(context_.PathOf(kBackgroundList), app.ScreenWidthPixels(),
                       app.ScreenHeightPixels(), records.backgrounds, records.settings);
    // The chosen background, composed into the scene at the first game.
    const std::string backgroundFile =
        records.backgrounds.Cell(records.settings.BgIndex - 1, 1).ToText();
    game.background.SetPicture(
        LoadPicture(context_.PathOf(std::string(kBackgroundFolder) + backgroundFile)));
    records.flags.BgChanged = true;
    // The ball set in use, with the full paths of its picture and mask.
    ReadBallSetList(context_.PathOf(kBallSetList), records.ballSet, records.settings);
    BallSet& set = records.ballSet;
    const std::string setFolder(kBallSetFolder);
    set.BallSetFile = context_.PathOf(setFolder + set.BallSetFile).string();
    set.BallSetMaskFile = context_.PathOf(setFolder + set.BallSetMaskFile).string();

    // From now on closing the window keeps what the player did, as "Exit" does: a game in
    // progress is dropped, a name entry still open leaves the table as it stands.
    app.SetCloseRequestHandler([this] { SaveData(); });
}

void MeniuPrincipal::Form_Activate() {
    ArrangeButtons(MenuButtons, *this);
}

void MeniuPrincipal::Butoane_Click(int index) {
    switch (index) {
        case 1: {
            context_.PlaySnd("NewGame");
            Hide();
            Game& game = screens_.GameForm();
            game.Show();
            game.NewGame();  // the whole game runs here, until its play loop ends
            break;
        }
        case 2:
            context_.PlaySnd("buton");
            screens_.OptionsForm().Show();
            Hide();
            break;
        case 3:
            context_.PlaySnd("buton");
            screens_.HighScoreTableForm().Show();
            Hide();
            break;
        case 4:
            context_.PlaySnd("buton");
            TheHelp.SetHelpCommand(kHelpForceFile);
            TheHelp.SetHelpFile(context_.PathOf(kHelpFile));
            TheHelp.ShowHelp();
            break;
        case 5:
            context_.PlaySnd("buton");
            SaveData();
            context_.app.End(0);
        default:
            break;
    }
}

void MeniuPrincipal::SaveData() {
    const SharedRecords& records = context_.records;
    // Each file replaces the old one whole or not at all; a file the player may not write
    // stops the saving before anything is written, and a failed high-score file stops it
    // before the settings file.
    const std::string table = HighScoreFileText(records.highScores);
    const std::string settings = SettingsFileText(records.settings);
    static_assert(kSavedFiles == std::array{kHighScoreFile, kSettingsFile});
    vb::SaveFilesReplacing(
        {{context_.PathOf(kHighScoreFile), table}, {context_.PathOf(kSettingsFile), settings}});
}

}  // namespace zv
