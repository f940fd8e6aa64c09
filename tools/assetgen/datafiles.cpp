// The data files the program starts with: settings, the default high-score table, the four
// difficulty levels, and the help file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_files.h"
#include "platform/vb/numbers.h"
#include "tools/assetgen/assets.h"

namespace zv::assetgen {

namespace {

// One record of Level.cfg, in file order after the name.
struct Level {
    std::string_view name;
    int boardSize;        // balls in an even row, 2 to 21
    int revealTime;       // ms the board is shown at the start
    int missReveal;       // ms a missed ball is shown
    int chimneyCapacity;  // 1 to 51
    int bonusEvery;       // exploded balls per ball taken out of the chimney, at least 1
    int pointsPerBall;
    int missPenalty;
};

// The chimney grows with the board: nobody remembers a large board whole, a throw at a ball
// not remembered hits only about one time in seven (seven colours), and every miss costs a
// slot. A bonus every three balls keeps the chimney draining on every level; the larger boards,
// the shorter looks per ball and the smaller chimney per ball make the levels harder. The
// points per ball rise with the level so that a harder win ranks higher in the one table.
constexpr std::array<Level, 4> kLevels{{
    {"Easy", 6, 5000, 1500, 12, 3, 10, 5},
    {"Medium", 8, 6000, 1200, 15, 3, 15, 10},
    {"Hard", 11, 8000, 900, 24, 3, 20, 15},
    {"Super hard", 14, 10000, 600, 34, 3, 25, 20},
}};

int BallsOnBoard(int boardSize) {
    return boardSize * (boardSize - 1) - (boardSize - 1) / 2;
}

std::string LevelFile() {
    std::vector<LevelParams> records;
    for (const Level& level : kLevels) {
        LevelParams& record = records.emplace_back();
        record.BoardSize = static_cast<std::int16_t>(level.boardSize);
        record.RevealTime = level.revealTime;
        record.MissReveal = level.missReveal;
        record.ChimneyCapacity = level.chimneyCapacity;
        record.BonusEvery = static_cast<std::int16_t>(level.bonusEvery);
        record.PointsPerBall = static_cast<std::int16_t>(level.pointsPerBall);
        record.MissPenalty = static_cast<std::int16_t>(level.missPenalty);
    }
    return LevelFileText(records);
}

// Milliseconds as seconds for reading: 5000 -> "5 seconds", 1500 -> "1.5 seconds".
std::string Seconds(int milliseconds) {
    const std::string number = vb::NumberText(milliseconds / 1000.0);
    return number + (milliseconds == 1000 ? " second" : " seconds");
}

// One line per level, made from the same values as Level.cfg so that the help stays true.
std::string LevelBullet(const Level& level) {
    return "- " + std::string(level.name) + ": " + std::to_string(BallsOnBoard(level.boardSize)) +
           " balls, shown for " + Seconds(level.revealTime) + "; a missed ball shows for " +
           Seconds(level.missReveal) + "; the chimney holds " +
           std::to_string(level.chimneyCapacity) + " balls; a bonus every " +
           std::to_string(level.bonusEvery) + " exploded balls; " +
           std::to_string(level.pointsPerBall) + " points a ball, " +
           std::to_string(level.missPenalty) + " off for a miss.\n";
}

constexpr std::string_view kHelpOpening = R"(# Zarvellion Help

## The goal
A board of coloured balls is shown for a few seconds, then every ball is hidden under a brick.
Throw balls of the right colours at the hidden balls and clear the whole board before the
chimney beside it fills up.

## How to play
- Choose New Game on the main menu. The board is shown uncovered first: remember where the
  colours are. When the bricks come down, your ball appears at the bottom of the screen.
- Your ball always has a colour that is still on the board.
- Aim with the mouse: the dotted line above your ball follows the pointer.
- Throw by releasing the mouse button over a hidden ball. Any button will do. Only hidden balls
  can be hit, and no throw is taken while the board is still being shown at the start.
- A hit: when the hidden ball has your colour, it explodes together with every ball of that
  colour joined to it, side by side in any of the six directions. Every exploded ball scores
  points and counts as a match. Then you get your next ball.
- A miss: when the colours differ, you lose points, the ball you hit is uncovered for a moment
  so that you can see its colour, and a ball of that colour drops into the chimney.
- Bonus: every few exploded balls, one ball leaves the bottom of the chimney. A bonus earned
  while the chimney is empty is lost.
- You win when the last ball on the board has exploded. You lose when the chimney is full: the
  board is uncovered for a moment, then the game is over. Click the picture that appears to
  play again.

## Score, time, moves and matches
Score is the points for every exploded ball less a penalty for every miss; it can drop below
zero. Time is the playing time in minutes and seconds; pauses do not count. Moves counts your
throws and Matches your exploded balls.

When you win with a score higher than the last score in the high-score table, you can enter
your name, and the table shows your game.

## Difficulty levels
Choose the level under Options, Difficulty Level. The level counts from the next new game.

)";

constexpr std::string_view kHelpClosing = R"(
## Keys
- Esc pauses the game and shows the pause menu; press Esc again to play on. While the game is
  paused the balls stay covered and the clock stops.
- N starts a new game at once.
- X leaves the game and returns to the main menu.
- Esc, N and X work the same while the pause menu shows, whichever of its buttons is chosen.
- On the menus the button with the blue ring inside its edge has the focus. Space presses it;
  the arrow keys move the focus to the next or the previous button.
- In the name box, type your name and press Enter, or click Ok.

## Screens
- Main menu: New Game, Options, Highscore, Help and Exit. Exit saves your settings and the
  high-score table and ends the program. Closing the window (its close box, or Alt+F4) saves
  them the same way, from any screen; a game still being played is not kept.
- Options: Sound On or Sound Off switches every sound. Difficulty Level: click the face of a
  level, then Ok. Zarvellion Cover: click the bricks that should hide the balls, then Ok.
  Background: click the picture that should stand behind the board, then Ok. Back returns to
  the main menu.
- Pause menu: Resume Game plays on, New Game deals a new board, End Game returns to the main
  menu.
- High scores: one table of the ten best games of all levels. Opened from the main menu, Ok
  returns and Reset brings back the starting table. After a winning game, Play Again starts
  the next game and Main Menu returns to the menu.
- Name entry: type your name and press Ok. Among equal scores the newest game stands highest.

## Your files
Your settings and the high-score table are kept in two files in the game's own folder, the
folder that holds the program: Zarvellion.cfg and Zarvellion.hs. They are written when the
game ends, and a new build or installation of the game keeps them. A file you mark read-only
is left as it is: the game then shows error 75, "Path/File access error", with the file's name,
and saves neither file.

## Tips
- Do not try to remember every ball. Pick a few colours or one corner of the board and fix
  them well.
- Watch every miss: the ball you hit shows its colour for a moment. Remember it for a later
  throw.
- Large groups score more and drain the chimney faster.
- Every colour still on the board comes up equally often, however few balls it has left, so
  keep track of where the last balls of a colour are.
- After a miss on the ball in the top left corner, the next throw waits until that ball is
  covered again.
- A pause covers the board, so it cannot be used to study it.
)";

std::string HelpFile() {
    std::string text(kHelpOpening);
    for (const Level& level : kLevels) text += LevelBullet(level);
    text += kHelpClosing;
    return text;
}

}  // namespace

void WriteDataFiles(Output& out) {
    out.Text(kSettingsFile, SettingsFileText(StartingSettings()));
    out.Text(kHighScoreFile, HighScoreFileText(DefaultHighScores()));
    out.Text(kLevelFile, LevelFile());
    out.Text(kHelpFile, HelpFile());
}

}  // namespace zv::assetgen
