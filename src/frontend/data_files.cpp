/*
 * Reads the program's data files through vb::Reader into records the caller already holds, and
 * writes the same layouts back as text through vb::Writer. Each reader takes values in the exact
 * order its text writer puts them, so a field added to one belongs at the same place in the other.
 * Readers overwrite fields as they go, so a failure partway leaves earlier fields replaced. The
 * list readers also lower an index in Settings to the count they read.
 */
#include "frontend/data_files.h"

#include <cmath>

#include "platform/vb/datafile.h"
#include "platform/vb/numbers.h"

namespace zv {

namespace {

// A value of variable kind as the number the game will take it for. A value that does not
// convert fails here, naming its file, rather than in the middle of a game.
double NumberIn(const vb::Variant& value, const std::filesystem::path& file) {
    // Only the error's number is kept; its text becomes the file's path.
    try {
        return value.ToNumber();
    } catch (const vb::RuntimeError& error) {
        throw vb::RuntimeError(error.Number(), file.string());
    }
}

// The converted value is dropped; the call exists for the error it may raise.
void RequireNumber(const vb::Variant& value, const std::filesystem::path& file) {
    NumberIn(value, file);
}

}  // namespace

void ReadHighScoreFile(const std::filesystem::path& file, HighScores& table) {
    vb::Reader reader = vb::Reader::Open(file);
    for (int k = 1; k <= 10; ++k) {
        // A failure in row k leaves rows 1 to k - 1 already replaced in the table.
        table.HsName(k) = reader.ReadVariant();
        table.HsScore(k) = reader.ReadVariant();
        table.HsTime(k) = reader.ReadVariant();
        table.HsMoves(k) = reader.ReadVariant();
        table.HsMatches(k) = reader.ReadVariant();
        // Names, times, moves and matches are only shown; scores are compared.
        RequireNumber(table.HsScore(k), file);
    }
}

void ReadSettingsFile(const std::filesystem::path& file, Settings& settings) {
    vb::Reader reader = vb::Reader::Open(file);
    settings.SetIndex = reader.ReadVariant();
    // Checked at once, so a bad index fails before the later values are read.
    RequireNumber(settings.SetIndex, file);
    settings.BrickCover = reader.ReadLong();
    settings.BgIndex = reader.ReadInteger();
    settings.Difficulty = reader.ReadInteger();
    settings.FrameDelay = reader.ReadInteger();
    settings.ExplodeTime = reader.ReadLong();
    settings.EndDelay = reader.ReadVariant();
    RequireNumber(settings.EndDelay, file);
    settings.SoundOn = reader.ReadBoolean();
}

void ReadLevelFile(const std::filesystem::path& file, int difficulty, LevelParams& level) {
    vb::Reader reader = vb::Reader::Open(file);
    // Each pass overwrites all seven fields, so only the last record read remains: difficulty 3
    // reads records 1 to 3 and keeps record 3. A difficulty below 1 reads nothing and leaves level
    // unchanged.
    for (int k = 1; k <= difficulty; ++k) {
        level.BoardSize = reader.ReadInteger();
        level.RevealTime = reader.ReadVariant();
        level.MissReveal = reader.ReadLong();
        level.ChimneyCapacity = reader.ReadLong();
        level.BonusEvery = reader.ReadInteger();
        level.PointsPerBall = reader.ReadInteger();
        level.MissPenalty = reader.ReadInteger();
    }
    // Only the record that stays is played with: the records before it may hold anything.
    if (difficulty >= 1) RequireNumber(level.RevealTime, file);
}

namespace {
// A size of the list lowered to the screen's when its whole part is larger, as a
// single-precision number.
void LowerToScreen(vb::Variant& size, double screenPixels, const std::filesystem::path& file) {
    // For an 800-pixel screen, 1024.7 has whole part 1024, above 800, and becomes 800; 800.5 has
    // whole part 800 and stays as it is.
    if (vb::Int(NumberIn(size, file)) > screenPixels)
        size = static_cast<double>(static_cast<float>(screenPixels));
}
}  // namespace

void ReadBackgroundList(const std::filesystem::path& file, double screenWidthPixels,
                        double screenHeightPixels, Backgrounds& backgrounds, Settings& settings) {
    vb::Reader reader = vb::Reader::Open(file);
    backgrounds.BgCount = reader.ReadInteger();
    // Only lowered, never raised: BgIndex 5 with a count of 3 becomes 3, and a count of 0 makes
    // any positive BgIndex 0.
    if (backgrounds.BgCount < settings.BgIndex) settings.BgIndex = backgrounds.BgCount;
    const int rows = backgrounds.BgCount;
    for (int r = 1; r <= rows; ++r) {
        // The row is taken before its values are read: a count beyond the table's nine rows
        // fails at the tenth row with error 9, whatever the file holds from there on.
        vb::Variant& name = backgrounds.Cell(r - 1, 1);
        vb::Variant& width = backgrounds.Cell(r - 1, 2);
        vb::Variant& height = backgrounds.Cell(r - 1, 3);
        name = reader.ReadVariant();
        width = reader.ReadVariant();
        height = reader.ReadVariant();
        // Both sizes are lowered only after the row's three values are read.
        LowerToScreen(width, screenWidthPixels, file);
        LowerToScreen(height, screenHeightPixels, file);
    }
}

void ReadBallSetList(const std::filesystem::path& file, BallSet& ballSet, Settings& settings) {
    vb::Reader reader = vb::Reader::Open(file);
    ballSet.SetCount = reader.ReadInteger();
    // SetIndex is compared as a number. For SetCount 3 and SetIndex 5, SetIndex becomes 3 and
    // records 1 to 3 are read.
    if (ballSet.SetCount < settings.SetIndex.ToNumber()) settings.SetIndex = ballSet.SetCount;
    // A SetIndex below 1 reads no record and leaves ballSet as it was.
    const int records = vb::CLng(settings.SetIndex.ToNumber());
    for (int s = 1; s <= records; ++s) {
        ballSet.BallSetFile = reader.ReadText();
        ballSet.BallSetMaskFile = reader.ReadText();
        ballSet.SetColors = reader.ReadVariant();
        ballSet.SetFrames = reader.ReadVariant();
        ballSet.SetLayout = reader.ReadVariant();
        ballSet.SetBallW = reader.ReadVariant();
        ballSet.SetBallH = reader.ReadVariant();
    }
    // Only the set that stays is played with: the records before it may hold anything.
    if (records >= 1) {
        for (const vb::Variant* value : {&ballSet.SetColors, &ballSet.SetFrames, &ballSet.SetLayout,
                                         &ballSet.SetBallW, &ballSet.SetBallH}) {
            RequireNumber(*value, file);
        }
    }
}

std::string HighScoreFileText(const HighScores& table) {
    vb::Writer writer;
    for (int k = 1; k <= 10; ++k) {
        writer.Write(table.HsName(k));
        writer.Write(table.HsScore(k));
        writer.Write(table.HsTime(k));
        writer.Write(table.HsMoves(k));
        writer.Write(table.HsMatches(k));
    }
    return writer.Text();
}

std::string SettingsFileText(const Settings& settings) {
    vb::Writer writer;
    writer.Write(settings.SetIndex);
    writer.Write(settings.BrickCover);
    // Difficulty is 16-bit and is widened to 32 bits here; braces allow only widening conversions.
    writer.Write(std::int32_t{settings.BgIndex});
    writer.Write(std::int32_t{settings.Difficulty});
    writer.Write(std::int32_t{settings.FrameDelay});
    writer.Write(settings.ExplodeTime);
    writer.Write(settings.EndDelay);
    writer.Write(settings.SoundOn);
    return writer.Text();
}

// No count is written: a reader takes records in order and stops at the level it wants, so
// levels[0] is level 1.
std::string LevelFileText(std::span<const LevelParams> levels) {
    vb::Writer writer;
    for (const LevelParams& level : levels) {
        writer.Write(std::int32_t{level.BoardSize});
        writer.Write(level.RevealTime);
        writer.Write(level.MissReveal);
        writer.Write(level.ChimneyCapacity);
        writer.Write(std::int32_t{level.BonusEvery});
        writer.Write(std::int32_t{level.PointsPerBall});
        writer.Write(std::int32_t{level.MissPenalty});
    }
    return writer.Text();
}

std::string BackgroundListText(const Backgrounds& backgrounds) {
    vb::Writer writer;
    writer.Write(std::int32_t{backgrounds.BgCount});
    // Rows are 0-based and columns 1 to 3, the cells ReadBackgroundList fills.
    for (int r = 0; r < backgrounds.BgCount; ++r) {
        for (int column = 1; column <= 3; ++column) writer.Write(backgrounds.Cell(r, column));
    }
    return writer.Text();
}

std::string BallSetListText(std::span<const BallSet> sets) {
    vb::Writer writer;
    // The count comes from the span, so it always matches the records that follow.
    writer.Write(static_cast<std::int32_t>(sets.size()));
    for (const BallSet& set : sets) {
        writer.Write(set.BallSetFile);
        writer.Write(set.BallSetMaskFile);
        for (const vb::Variant* value :
             {&set.SetColors, &set.SetFrames, &set.SetLayout, &set.SetBallW, &set.SetBallH}) {
            writer.Write(*value);
        }
    }
    return writer.Text();
}

Settings StartingSettings() {
    Settings settings;
    settings.SetIndex = 1;
    settings.BrickCover = 1;
    settings.BgIndex = 1;
    settings.Difficulty = 1;
    settings.FrameDelay = 15;
    settings.ExplodeTime = 600;
    settings.EndDelay = 3000;
    settings.SoundOn = true;
    return settings;
}

void WriteDefaultHighScore(HighScores& table, int k) {
    static constexpr const char* kPodium[] = {"1st", "2nd", "3rd"};
    // For k = 4: score 700, 10 moves, 7 matches and the name Str(4) followed by "th"; k = 1 gives
    // 1000, 10 matches and "1st".
    table.HsScore(k) = 1100 - 100 * k;
    table.HsTime(k) = "00:00";
    table.HsMoves(k) = 10;
    table.HsMatches(k) = 11 - k;
    // The range test keeps kPodium's index within 0 to 2; any other k, including 0 or less, takes
    // the Str branch.
    table.HsName(k) = k >= 1 && k <= 3 ? std::string(kPodium[k - 1]) : vb::Str(k) + "th";
}

// Only rows 1 to 10 are written; row 0 is left as the table is built.
HighScores DefaultHighScores() {
    HighScores table;
    for (int k = 1; k <= 10; ++k) WriteDefaultHighScore(table, k);
    return table;
}

}  // namespace zv
