#include "play/game.h"

namespace zv {

void Game::losepict_Click() {
    losepict.SetVisible(false);
    NewGame();
}

void Game::winpict_Click() {
    winpict.SetVisible(false);
    SharedRecords& records = context_.records;
    // Only a score above the table's last one earns a place; an equal one does not.
    if (records.counters.Score > records.highScores.HsScore(10).ToNumber()) {
        screens_.HighScoreTableForm().Show();
        screens_.NameEntryForm().Show();
        Hide();
        // Set last: it ends the play loop once this handler returns.
        records.flags.NamePending = true;
    } else {
        NewGame();
    }
}

}  // namespace zv
