#pragma once

#include <filesystem>
#include <string>

#include "shared/records.h"

// Reading and writing the five data files of the program folder. Every malformed file ends in
// the run-time error the reader raises (53 missing, 62 too few values, 6 out of range, 13 not a
// number, 75 not an ordinary file or larger than any the game writes), naming the file.
namespace zv {

/// The ten rows of the high-score file into HsName..HsMatches(1..10).
void ReadHighScoreFile(const std::filesystem::path& file, HighScores& table);
/// The eight values of the settings file, in file order.
void ReadSettingsFile(const std::filesystem::path& file, Settings& settings);
/// Records 1 to `difficulty` of the level file; the last one read stays in `level`.
void ReadLevelFile(const std::filesystem::path& file, int difficulty, LevelParams& level);
/// The background list: BgCount, then the rows. BgIndex is lowered to BgCount when larger; a
/// width or height whose whole part exceeds the screen's size in pixels is lowered to it. A
/// count above 9 is error 9 at the tenth row.
void ReadBackgroundList(const std::filesystem::path& file, double screenWidthPixels,
                        double screenHeightPixels, Backgrounds& backgrounds, Settings& settings);
/// The ball-set list: SetCount, then records 1 to SetIndex (SetIndex lowered to SetCount when
/// larger), so that record SetIndex stays in `ballSet`. File names are left as written.
void ReadBallSetList(const std::filesystem::path& file, BallSet& ballSet, Settings& settings);

/// The text of the high-score file: rows 1 to 10, five values each, one per line.
std::string HighScoreFileText(const HighScores& table);
/// The text of the settings file: the eight values, one per line.
std::string SettingsFileText(const Settings& settings);

}  // namespace zv
