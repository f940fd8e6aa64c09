// Whole games as data: each row is a run of the whole program, from the start-up to its end,
// played by a scripted user through input events only; whole_game.h describes the steps and the
// checks. A new case is one more row.
#include "whole_game.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

using testing_support::GameRow;
using testing_support::kFilesUntouched;
using testing_support::Outcome;

// The program folder's settings play on Easy: a board of 6 x 5 cells (28 balls) of 10 points
// each, 5 off for a miss, a chimney of 12, one ball taken off it for every 3 exploded; the table's
// lowest score is 100.
// A row keeps its final state on two lines.
// clang-format off
const GameRow kRows[] = {
    // One story from the start to the exit: the new row is saved in its place.
    {.name = "StoryFromStartToExit",
     .script = "screen menu; wait 800; click New Game; screen game; miss 2; settle; hit*;"
               "click win; screen name entry; type Ada; key Enter; screen table;"
               "click Main Menu; screen menu; click Exit",
     .end = {.outcome = Outcome::Won, .score = 270, .moves = 22, .matches = 28, .chimney = 0,
             .clock = "00:09"},
     .counted = "switch 22, smash01 2, explosion02 28, bonus 2",
     .inOrder = "NewGame win back buton",
     .files = {.saved = true, .rank = 9, .name = "Ada"}},

    // A won game that crosses the wrap of the clock, started 2 s before it, every throw a hit;
    // its score beats the table's last row, so the table and the name entry follow.
    {.name = "WonGameLeadsToNameEntry",
     .startMs = 0xFFFFFFFFu - 2799u,
     .script = "wait 800; click New Game; hit*; see win; click win;"
               "screen name entry",
     .end = {.outcome = Outcome::Won, .score = 280, .moves = 18, .matches = 28, .chimney = 0,
             .clock = "00:07"},
     .counted = "switch 18, explosion02 28",
     .inOrder = "NewGame win",
     .files = kFilesUntouched},

    // A lost game, every throw a miss that lands before the next; the game-over picture's click
    // starts the next game, and X leaves it.
    {.name = "LostGameStartsAgainFromTheGameOverPicture",
     .script = "wait 800; click New Game; miss 5; settle; aim 7,1; wait 40;"
               "miss*; see game over; click game over; fresh; wait 400; key X; screen menu",
     .end = {.outcome = Outcome::Lost, .score = -60, .moves = 12, .matches = 0, .chimney = 12,
             .clock = "00:11"},
     .counted = "switch 12, smash01 12",
     .inOrder = "NewGame lose beep",
     .files = kFilesUntouched},

    // A win whose score only equals the table's lowest earns no place: its picture's click
    // starts the next game.
    {.name = "WinEqualToTheLowestScoreStartsTheNextGame",
     .lowestScore = 280,
     .script = "wait 800; click New Game; hit*; click win; fresh; wait 400; key X; screen menu",
     .end = {.outcome = Outcome::Won, .score = 280, .moves = 20, .matches = 28, .chimney = 0,
             .clock = "00:08"},
     .counted = "switch 20, explosion02 28",
     .inOrder = "NewGame win beep",
     .files = kFilesUntouched},

    // A pause of half a minute in the middle of a game, ended by the pause menu's "Resume
    // Game", is left out of the play clock; after the name, "Play Again" starts the next game,
    // X leaves it and "Exit" saves.
    {.name = "PausedWinThenPlayAgain",
     .script = "wait 800; click New Game; wait 5500; hit 5; key Esc; screen paused; wait 30000;"
               "click Resume Game; screen game; hit*; click win; screen name entry;"
               "type Pat; key Enter; screen table; click Play Again; fresh; key X; screen menu;"
               "click Exit",
     .end = {.outcome = Outcome::Won, .score = 280, .moves = 20, .matches = 28, .chimney = 0,
             .clock = "00:08"},
     .counted = "switch 20, explosion02 28",
     .inOrder = "NewGame beep buton beep win back beep buton",
     .files = {.saved = true, .rank = 9, .name = "Pat"}},

    // Medium, from the settings file: 53 balls of 15 points, 10 off for a miss, a chimney of 15.
    {.name = "MediumLevelWithMissesFirst",
     .difficulty = 2,
     .script = "wait 800; click New Game; miss 6; settle; hit*; click win; screen name entry",
     .end = {.outcome = Outcome::Won, .score = 735, .moves = 40, .matches = 53, .chimney = 0,
             .clock = "00:14"},
     .counted = "switch 40, smash01 6, explosion02 53, bonus 5",
     .inOrder = "NewGame win",
     .files = kFilesUntouched},

    // N in the middle of a game starts a new one: the end counts the second game only.
    {.name = "NewGameByKeyMidway",
     .script = "wait 800; click New Game; wait 5500; hit 4; key N; fresh; hit*; click win;"
               "screen name entry",
     .end = {.outcome = Outcome::Won, .score = 280, .moves = 22, .matches = 28, .chimney = 0,
             .clock = "00:08"},
     .counted = "switch 26, explosion02 34",
     .inOrder = "NewGame beep win",
     .files = kFilesUntouched},

    // "End Game" on the pause menu leaves the game for the main menu; closing the window there
    // saves both files, the table as it stands.
    {.name = "EndGameFromThePauseMenuThenCloseTheWindow",
     .script = "wait 800; click New Game; wait 5500; miss 3; settle; key Esc; screen paused;"
               "click End Game; screen menu; close",
     .end = {.outcome = Outcome::None, .score = -15, .moves = 3, .matches = 0, .chimney = 3,
             .clock = "00:06"},
     .counted = "switch 3, smash01 3",
     .inOrder = "NewGame beep buton beep",
     .files = {.saved = true, .rank = 0, .name = ""}},

    // Throws at chosen cells, the first of them into the top-left corner: seven misses and a hit
    // on a pair. X in the middle of the game leaves the counters as the game left them.
    {.name = "ThrowsByCellThenLeaveWithX",
     .script = "wait 800; click New Game; wait 5500; throw 0,0; settle; throw 2,2; settle;"
               "throw 4,4; settle; throw 1,2; settle; throw 3,2; settle; throw 5,2; settle;"
               "throw 1,3; settle; throw 2,3; settle; key X; screen menu",
     .end = {.outcome = Outcome::None, .score = -15, .moves = 8, .matches = 2, .chimney = 7,
             .clock = "00:09"},
     .counted = "switch 8, smash01 7, explosion02 2, bonus 0",
     .inOrder = "NewGame beep",
     .files = kFilesUntouched},
};
// clang-format on

class WholeGame : public testing::TestWithParam<GameRow> {};

TEST_P(WholeGame, PlaysTheRow) {
    testing_support::PlayRow(GetParam());
}

// A script with a mistake names the step.
TEST(WholeGameScript, AMistakeNamesTheStep) {
    std::string error;
    EXPECT_TRUE(testing_support::ParseScript("wait 800; click New Game; hit*; miss 3", error));
    EXPECT_FALSE(testing_support::ParseScript("wait 800; hti 3", error));
    EXPECT_EQ(error, "step 2 'hti 3': unknown step");
    EXPECT_FALSE(testing_support::ParseScript("throw 3", error));
    EXPECT_EQ(error, "step 1 'throw 3': takes a cell: column,row");
    EXPECT_FALSE(testing_support::ParseScript("key Escape", error));
    EXPECT_EQ(error, "step 1 'key Escape': unknown key");
}

INSTANTIATE_TEST_SUITE_P(Rows, WholeGame, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<GameRow>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zv
