/*
 * The name-entry window: the constructor lays out its controls in twips and restacks them,
 * Form_Activate shows the finished game's score, and cmdok_Click, reached by the button or by
 * Enter in the name box, inserts the entry into the shared high-score table. The insertion walks
 * up from row 10 with MoveRowDown, which shares the InsertPos field with cmdok_Click, moving each
 * row of an equal or lower score one place down; the row where it stops takes the new entry.
 */
#include "frontend/frm_hscore.h"

#include <initializer_list>
#include <string>

#include "frontend/play_screen_link.h"
#include "platform/backend/key_codes.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "shared/colors.h"

namespace zv {

namespace {

void DesignCaption(forms::Label& label, const char* caption, double points) {
    label.SetAlignment(forms::Alignment::Center);
    label.SetFont({"Arial", points, true});
    label.SetForeColor(kPaleYellow);
    label.SetBackStyle(forms::BackStyle::Transparent);
    label.SetCaption(caption);
}

// Controls register in front of those made before them; this puts them in the design's order,
// back to front, whatever order they were made in.
void StackBackToFront(forms::Form& form, std::initializer_list<forms::Control*> controls) {
    // Removing and then adding moves a control in front of all others, so the last control listed
    // ends in front.
    for (forms::Control* control : controls) {
        form.RemoveControl(*control);
        form.AddControl(*control);
    }
}

}  // namespace

frmHscore::frmHscore(GameContext& context, PlayScreenLink& screens)
    : Form(context.app), context_(context), screens_(screens) {
    SetClientSize(3705, 2340);
    SetBackColor(kBlue);

    forms::Label& prompt = name.Add(0, *this);
    prompt.Move(300, 840, 3000, 270);
    DesignCaption(prompt, "Please Enter Your Name:", 8.25);
    forms::Label& headline = name.Add(1, *this);
    headline.Move(355, 240, 2880, 270);
    DesignCaption(headline, "You Have a High Score", 12);

    // The frame is larger than the client area (3735 by 2415 against 3705 by 2340), so its right
    // and bottom border reach past the window.
    Shape1.Move(0, 0, 3735, 2415);
    Shape1.SetKind(forms::ShapeKind::RoundedRectangle);
    Shape1.SetBorderWidth(16);
    Shape1.SetBorderColor(kYellow);

    // The score keeps its left edge and takes its text's width.
    score.Move(1440, 600, 720, 195);
    score.SetForeColor(kPaleYellow);
    score.SetBackStyle(forms::BackStyle::Transparent);
    score.SetAutoSize(true);
    // Form_Activate replaces this caption with the game's score.
    score.SetCaption("90870978");

    txtUserName.Move(633, 1150, 2325, 360);
    txtUserName.SetFont({"Arial", 9.75, true});
    txtUserName.SetForeColor(kYellow);
    txtUserName.SetBackColor(kBlack);
    txtUserName.SetText("Anonymous");
    txtUserName.SetTabIndex(1);
    txtUserName.onKeyUp = [this](int& keyCode, int shift) { txtUserName_KeyUp(keyCode, shift); };

    DesignButton(cmdok, "frmHscore", "cmdok");
    cmdok.SetLeft(1128);
    cmdok.SetTop(1680);
    cmdok.SetTabIndex(2);
    cmdok.onClick = [this] { cmdok_Click(); };

    StackBackToFront(*this, {&name[0], &Shape1, &name[1], &score, &txtUserName, &cmdok});
}

void frmHscore::Form_Activate() {
    score.SetCaption(vb::NumberText(context_.records.counters.Score));
}

void frmHscore::cmdok_Click() {
    SharedRecords& records = context_.records;
    HighScores& table = records.highScores;
    const GameCounters& counters = records.counters;

    // The search starts by giving up row 10; the sentinel in row 0 stops it at row 1.
    InsertPos = 10;
    while (table.HsScore(InsertPos - 1).ToNumber() <= counters.Score) MoveRowDown();

    // With rows 1 to 10 scoring 1000 down to 100 and Score 650: rows 9 to 5 move down, the old row
    // 10 is lost, the loop stops when row 4 (700) exceeds 650, and the entry fills row 5.
    table.HsScore(InsertPos) = counters.Score;
    table.HsName(InsertPos) = txtUserName.Text();
    table.HsTime(InsertPos) = screens_.GameForm().Label4.Caption();
    table.HsMoves(InsertPos) = counters.Moves;
    table.HsMatches(InsertPos) = counters.Matches;

    records.flags.NamePending = false;
    Hide();
}

void frmHscore::MoveRowDown() {
    HighScores& table = context_.records.highScores;
    const int from = InsertPos - 1;
    // The moved score keeps only its whole part: 700.6 becomes 700.
    table.HsScore(InsertPos) = vb::Int(table.HsScore(from).ToNumber());
    table.HsName(InsertPos) = table.HsName(from);
    table.HsTime(InsertPos) = table.HsTime(from);
    table.HsMoves(InsertPos) = table.HsMoves(from);
    table.HsMatches(InsertPos) = table.HsMatches(from);
    InsertPos = static_cast<std::int16_t>(from);
}

void frmHscore::txtUserName_KeyUp(int& keyCode, int /*shift*/) {
    if (keyCode == backend::kKeyEnter) cmdok_Click();
}

}  // namespace zv
