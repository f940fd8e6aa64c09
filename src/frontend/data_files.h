#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "shared/records.h"

// The five data files of the program folder: where they are, reading and writing them, and the
// settings and high-score table the program comes with. The game reads them at start-up and
// saves two of them at exit; the generator of the program folder writes them all with the same
// writers.
//
// Every malformed file ends in the run-time error the reader raises (53 missing, 62 too few
// values, 6 out of range, 13 not a number, 75 not an ordinary file or larger than any the game
// writes), naming the file. A value of variable kind that the game later takes as a number is
// checked as it is read: one that does not convert is the error the conversion would raise
// later (13, or 6 for a number too large), naming the file, before any game is played.
namespace zv {

// The data files and the help file, by their paths below the program folder ('/' between the
// components; the game finds them whatever the letter case).
inline constexpr std::string_view kSettingsFile = "Zarvellion.cfg";
inline constexpr std::string_view kHighScoreFile = "Zarvellion.hs";
inline constexpr std::string_view kLevelFile = "Level.cfg";
inline constexpr std::string_view kBackgroundList = "Graphics/Backgrounds/Backgrounds.cfg";
inline constexpr std::string_view kBallSetList = "Graphics/sets/Sets.cfg";
inline constexpr std::string_view kHelpFile = "Zarvellion.hlp";
/// The folders of the pictures that the background list and the ball-set list name.
inline constexpr std::string_view kBackgroundFolder = "Graphics/Backgrounds/";
inline constexpr std::string_view kBallSetFolder = "Graphics/sets/";
/// The files the game writes, at exit, in the order it writes them; it writes no other.
inline constexpr std::array<std::string_view, 2> kSavedFiles{kHighScoreFile, kSettingsFile};

/// The ten rows of the high-score file into HsName..HsMatches(1..10). Each HsScore must convert
/// to a number: the table's order and the name entry compare them.
void ReadHighScoreFile(const std::filesystem::path& file, HighScores& table);
/// The eight values of the settings file, in file order. SetIndex and EndDelay must convert to
/// numbers.
void ReadSettingsFile(const std::filesystem::path& file, Settings& settings);
/// Records 1 to `difficulty` of the level file; the last one read stays in `level`, and its
/// RevealTime must convert to a number.
void ReadLevelFile(const std::filesystem::path& file, int difficulty, LevelParams& level);
/// The background list: BgCount, then the rows. BgIndex is lowered to BgCount when larger; a
/// width or height whose whole part exceeds the screen's size in pixels is lowered to it (every
/// width and height must convert to a number). A count above 9 is error 9 at the tenth row.
void ReadBackgroundList(const std::filesystem::path& file, double screenWidthPixels,
                        double screenHeightPixels, Backgrounds& backgrounds, Settings& settings);
/// The ball-set list: SetCount, then records 1 to SetIndex (SetIndex lowered to SetCount when
/// larger), so that record SetIndex stays in `ballSet`; its five numbers must convert to
/// numbers. File names are left as written.
void ReadBallSetList(const std::filesystem::path& file, BallSet& ballSet, Settings& settings);

/// The text of the high-score file: rows 1 to 10, five values each, one per line.
std::string HighScoreFileText(const HighScores& table);
/// The text of the settings file: the eight values, one per line.
std::string SettingsFileText(const Settings& settings);
/// The text of a level file: the seven values of each level in turn, one per line.
std::string LevelFileText(std::span<const LevelParams> levels);
/// The text of a background list: BgCount, then rows 0 to BgCount - 1, three values each.
std::string BackgroundListText(const Backgrounds& backgrounds);
/// The text of a ball-set list: the number of sets, then each set's file names as written
/// (BallSetFile, BallSetMaskFile) and its five numbers.
std::string BallSetListText(std::span<const BallSet> sets);

/// @brief The settings the program comes with: the first ball set, cover and background, level
/// 1, frames of at least 15 ms, explosions of 600 ms, a lost board shown for 3 s, sound on.
Settings StartingSettings();
/// @brief Writes row k (1 to 10) of the default table, the one the program comes with and the
/// table screen's Reset restores: score 1100 - 100k, time "00:00", 10 moves, 11 - k matches, and
/// last the name "1st", "2nd", "3rd", then " 4th" to " 10th" (with a leading space).
void WriteDefaultHighScore(HighScores& table, int k);
/// @brief The default table: rows 1 to 10 as WriteDefaultHighScore writes them.
HighScores DefaultHighScores();

}  // namespace zv
