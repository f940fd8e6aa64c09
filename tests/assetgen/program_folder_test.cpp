// Checks of the files the build's generator writes, which the build brings into the program
// folder: every picture the game loads is there with its
// size, sprites and masks combine as the game draws them, the data files read back with the
// game's reader, the sounds are clean WAV files, the help parses, and the generator repeats
// itself byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/data_files.h"
#include "platform/gdi/surface.h"
#include "platform/help_viewer.h"
#include "platform/picture.h"
#include "platform/vb/datafile.h"
#include "platform/vb/paths.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"
#include "support/file_bytes.h"
#include "support/test_folder.h"

namespace zv {

namespace vb {
// Failures show a value as its kind and text.
void PrintTo(const Variant& value, std::ostream* os) {
    static constexpr const char* kKinds[] = {"Empty", "Number", "Text", "Boolean"};
    *os << kKinds[static_cast<int>(value.GetKind())] << " \"" << value.ToText() << "\"";
}
}  // namespace vb

namespace {

namespace fs = std::filesystem;
using gdi::kBlack;
using gdi::kWhite;
using gdi::OwnedSurface;
using testing_support::ReadBytes;

// The generator's files as the build wrote them, never played.
const fs::path kFolder = fs::path(ZV_GENERATED_FOLDER);
const fs::path kGenerator = fs::path(ZV_ASSETGEN);

// A gtest parameter name from a file name: letters and digits only.
std::string TestName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

// ---------------------------------------------------------------------------------------------
// Pictures of the layout

struct PictureSpec {
    const char* path;
    int width;
    int height;
    friend void PrintTo(const PictureSpec& s, std::ostream* os) {
        *os << "{file \"" << s.path << "\", " << s.width << "x" << s.height << "}";
    }
};

const PictureSpec kLayoutPictures[] = {
    {"Pictures/menu.png", 800, 600},      {"Pictures/wall.png", 800, 600},
    {"Pictures/gameover.png", 512, 256},  {"Pictures/win.png", 512, 256},
    {"Pictures/hstitle.png", 512, 256},   {"Pictures/hstitle_mask.png", 512, 256},
    {"Pictures/level1.png", 63, 63},      {"Pictures/level2.png", 63, 63},
    {"Pictures/level3.png", 63, 63},      {"Pictures/level4.png", 63, 63},
    {"Pictures/cover1.gif", 100, 52},     {"Pictures/cover2.gif", 103, 55},
    {"Pictures/cover3.gif", 103, 55},     {"Pictures/cover4.gif", 103, 55},
    {"Pictures/cover5.gif", 103, 55},     {"Pictures/cover6.gif", 103, 55},
    {"Pictures/explosion.png", 128, 512}, {"Pictures/explosion_mask.png", 128, 512},
    {"Pictures/chimney.png", 128, 512},   {"Pictures/aimdot.png", 16, 16},
    {"Pictures/aimdot_mask.png", 16, 16}, {"Pictures/balls.png", 441, 63},
    {"Pictures/balls_mask.png", 441, 63}, {"Pictures/target.png", 32, 32},
    {"Pictures/target_mask.png", 32, 32}, {"Pictures/icon.png", 32, 32},
};

// The format the file's name promises, by its first bytes.
bool HasFormatOfItsName(const fs::path& path) {
    const std::string head = ReadBytes(path).substr(0, 8);
    const std::string extension = path.extension().string();
    if (extension == ".png") return head == "\x89PNG\r\n\x1a\n";
    if (extension == ".gif") return head.starts_with("GIF87a") || head.starts_with("GIF89a");
    if (extension == ".jpg") return head.starts_with("\xFF\xD8\xFF");
    if (extension == ".bmp") return head.starts_with("BM");
    return false;
}

class LayoutPictureTest : public testing::TestWithParam<PictureSpec> {};

TEST_P(LayoutPictureTest, IsThereInItsFormatAndSize) {
    const PictureSpec& spec = GetParam();
    const fs::path path = kFolder / spec.path;
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_TRUE(HasFormatOfItsName(path)) << path;
    const OwnedSurface picture = LoadPicture(path);
    EXPECT_EQ(picture.Width(), spec.width);
    EXPECT_EQ(picture.Height(), spec.height);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, LayoutPictureTest, testing::ValuesIn(kLayoutPictures),
                         [](const auto& p) { return TestName(p.param.path); });

// The play screen draws the top-left 100 x 52 pixels of the chosen cover.
TEST(BrickCoverTest, SixGifCoversAtLeastAsLargeAsTheAreaDrawn) {
    for (int n = 1; n <= 6; ++n) {
        const fs::path path = kFolder / "Graphics" / ("Brick" + std::to_string(n) + ".gif");
        SCOPED_TRACE(path.string());
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_TRUE(HasFormatOfItsName(path));
        const OwnedSurface cover = LoadPicture(path);
        EXPECT_GE(cover.Width(), 100);
        EXPECT_GE(cover.Height(), 52);
    }
}

// ---------------------------------------------------------------------------------------------
// Sprites and masks

// Drawn as mask AND, then picture XOR: the mask must be pure black (sprite) or white, the
// picture black wherever the mask is white, and there must be a sprite at all.
void ExpectSpritePair(const OwnedSurface& picture, const OwnedSurface& mask) {
    ASSERT_EQ(picture.Width(), mask.Width());
    ASSERT_EQ(picture.Height(), mask.Height());
    int grey = 0;
    int litOutside = 0;
    int sprite = 0;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const gdi::Pixel m = mask.At(x, y);
            if (m != kBlack && m != kWhite) {
                if (grey++ == 0)
                    ADD_FAILURE() << "mask neither black nor white at " << x << "," << y;
            } else if (m == kWhite && picture.At(x, y) != kBlack) {
                if (litOutside++ == 0) ADD_FAILURE() << "picture not black at " << x << "," << y;
            } else if (m == kBlack) {
                ++sprite;
            }
        }
    }
    EXPECT_EQ(grey, 0) << "grey mask pixels";
    EXPECT_EQ(litOutside, 0) << "picture pixels outside the sprite that are not black";
    EXPECT_GT(sprite, 0) << "the mask shows nothing";
}

struct SpritePair {
    const char* picture;
    const char* mask;
    friend void PrintTo(const SpritePair& p, std::ostream* os) {
        *os << "{picture \"" << p.picture << "\", mask \"" << p.mask << "\"}";
    }
};

class SpritePairTest : public testing::TestWithParam<SpritePair> {};

TEST_P(SpritePairTest, MaskAndPictureCombineCleanly) {
    ExpectSpritePair(LoadPicture(kFolder / GetParam().picture),
                     LoadPicture(kFolder / GetParam().mask));
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFolder, SpritePairTest,
    testing::Values(SpritePair{"Pictures/balls.png", "Pictures/balls_mask.png"},
                    SpritePair{"Pictures/aimdot.png", "Pictures/aimdot_mask.png"},
                    SpritePair{"Pictures/explosion.png", "Pictures/explosion_mask.png"},
                    SpritePair{"Pictures/target.png", "Pictures/target_mask.png"}),
    [](const auto& p) { return TestName(p.param.picture); });

// The high-score title is drawn the other way round: mask OR, then picture AND. So the mask is
// white where the title is, and the picture white wherever the mask is black.
TEST(TitleMaskTest, TitleAndMaskCombineCleanly) {
    const OwnedSurface picture = LoadPicture(kFolder / "Pictures/hstitle.png");
    const OwnedSurface mask = LoadPicture(kFolder / "Pictures/hstitle_mask.png");
    ASSERT_EQ(picture.Width(), mask.Width());
    ASSERT_EQ(picture.Height(), mask.Height());
    int grey = 0;
    int darkOutside = 0;
    int title = 0;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            const gdi::Pixel m = mask.At(x, y);
            if (m != kBlack && m != kWhite) ++grey;
            if (m == kBlack && picture.At(x, y) != kWhite) ++darkOutside;
            if (m == kWhite) ++title;
        }
    }
    EXPECT_EQ(grey, 0) << "grey mask pixels";
    EXPECT_EQ(darkOutside, 0) << "picture pixels around the title that are not white";
    EXPECT_GT(title, 0) << "the mask shows no title";
}

// ---------------------------------------------------------------------------------------------
// Data files

// Every value of a data file, read the way the game reads a value of variable kind.
std::vector<vb::Variant> ReadAllValues(const fs::path& path) {
    vb::Reader reader = vb::Reader::Open(path);
    std::vector<vb::Variant> values;
    for (;;) {
        try {
            values.push_back(reader.ReadVariant());
        } catch (const vb::RuntimeError& e) {
            if (e.Number() != vb::ErrorNumber::InputPastEndOfFile) throw;
            return values;
        }
    }
}

// The writer's layout: one value per line, every line ended by CR LF.
void ExpectOneValuePerCrLfLine(const fs::path& path, std::size_t values) {
    const std::string text = ReadBytes(path);
    ASSERT_TRUE(text.ends_with("\r\n")) << path;
    std::size_t lines = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        const std::string_view line(text.data() + pos, end - pos);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos) << "a bare line end";
        ++lines;
        pos = end + 2;
    }
    EXPECT_EQ(lines, values) << path;
}

bool IsWhole(const vb::Variant& v) {
    return v.IsNumber() &&
           v.ToNumber() == static_cast<double>(static_cast<long long>(v.ToNumber()));
}

// A whole number within [low, high].
void ExpectWhole(const vb::Variant& v, double low, double high, std::string_view what) {
    ASSERT_TRUE(IsWhole(v)) << what << " is no whole number";
    EXPECT_GE(v.ToNumber(), low) << what;
    EXPECT_LE(v.ToNumber(), high) << what;
}

constexpr double kInt16Max = 32767;
constexpr double kInt32Max = 2147483647;

struct BackgroundList {
    int count = 0;
    std::vector<vb::Variant> values;
};

BackgroundList ReadBackgroundList() {
    BackgroundList list;
    list.values = ReadAllValues(kFolder / "Graphics/Backgrounds/Backgrounds.cfg");
    if (!list.values.empty() && IsWhole(list.values[0])) {
        list.count = static_cast<int>(list.values[0].ToNumber());
    }
    return list;
}

struct BallSetRecord {
    std::string picture;
    std::string mask;
    int colors = 0;
    int frames = 0;
    int layout = 0;
    int ballW = 0;
    int ballH = 0;
};

// Sets.cfg: its count, then seven values per set. Fails the test for a malformed list.
std::vector<BallSetRecord> ReadBallSetList() {
    const std::vector<vb::Variant> v = ReadAllValues(kFolder / "Graphics/sets/Sets.cfg");
    std::vector<BallSetRecord> sets;
    if (v.empty() || !IsWhole(v[0])) {
        ADD_FAILURE() << "Sets.cfg does not start with a count";
        return sets;
    }
    const auto count = static_cast<std::size_t>(v[0].ToNumber());
    if (v.size() != 1 + 7 * count) {
        ADD_FAILURE() << "Sets.cfg holds " << v.size() << " values for " << count << " sets";
        return sets;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const vb::Variant* r = &v[1 + 7 * i];
        if (!r[0].IsText() || !r[1].IsText() || !IsWhole(r[2]) || !IsWhole(r[3]) ||
            !IsWhole(r[4]) || !IsWhole(r[5]) || !IsWhole(r[6])) {
            ADD_FAILURE() << "set " << i + 1 << " is not two names and five whole numbers";
            continue;
        }
        sets.push_back({r[0].ToText(), r[1].ToText(), static_cast<int>(r[2].ToNumber()),
                        static_cast<int>(r[3].ToNumber()), static_cast<int>(r[4].ToNumber()),
                        static_cast<int>(r[5].ToNumber()), static_cast<int>(r[6].ToNumber())});
    }
    return sets;
}

int LevelRecordCount() {
    return static_cast<int>(ReadAllValues(kFolder / "Level.cfg").size() / 7);
}

TEST(SettingsFileTest, EightValuesOfTheirKindsOnePerLine) {
    const fs::path path = kFolder / "Zarvellion.cfg";
    const std::vector<vb::Variant> v = ReadAllValues(path);
    ASSERT_EQ(v.size(), 8u);
    ExpectOneValuePerCrLfLine(path, v.size());
    ExpectWhole(v[0], 1, kInt16Max, "SetIndex");
    ExpectWhole(v[1], 1, kInt32Max, "BrickCover");
    ExpectWhole(v[2], 1, 9, "BgIndex");
    ExpectWhole(v[3], 1, 4, "Difficulty");
    ExpectWhole(v[4], 0, kInt16Max, "FrameDelay");
    ExpectWhole(v[5], 1, kInt32Max, "ExplodeTime");
    ExpectWhole(v[6], 0, kInt32Max, "EndDelay");
    EXPECT_TRUE(v[7].IsBoolean()) << "SoundOn";
}

// The settings choose a cover, a background, a ball set and a level: each must exist.
TEST(SettingsFileTest, ChoicesNameThingsThatExist) {
    const std::vector<vb::Variant> v = ReadAllValues(kFolder / "Zarvellion.cfg");
    ASSERT_EQ(v.size(), 8u);
    const std::string cover = "\\Graphics\\Brick" + v[1].ToText() + ".gif";
    EXPECT_TRUE(fs::is_regular_file(vb::ResolvePath(kFolder, cover))) << cover;
    EXPECT_LE(v[2].ToNumber(), ReadBackgroundList().count) << "BgIndex";
    EXPECT_LE(v[0].ToNumber(), static_cast<double>(ReadBallSetList().size())) << "SetIndex";
    EXPECT_LE(v[3].ToNumber(), LevelRecordCount()) << "Difficulty";
}

// The table that "Reset" writes too: names and times as text, the numbers as numbers.
TEST(HighScoreFileTest, HoldsTheDefaultTable) {
    struct Row {
        const char* name;
        double score;
        double matches;
    };
    const Row kRows[] = {{"1st", 1000, 10}, {"2nd", 900, 9},  {"3rd", 800, 8},  {" 4th", 700, 7},
                         {" 5th", 600, 6},  {" 6th", 500, 5}, {" 7th", 400, 4}, {" 8th", 300, 3},
                         {" 9th", 200, 2},  {" 10th", 100, 1}};
    const fs::path path = kFolder / "Zarvellion.hs";
    const std::vector<vb::Variant> v = ReadAllValues(path);
    ASSERT_EQ(v.size(), 50u);
    ExpectOneValuePerCrLfLine(path, v.size());
    for (std::size_t k = 0; k < 10; ++k) {
        SCOPED_TRACE("row " + std::to_string(k + 1));
        const vb::Variant* row = &v[5 * k];
        EXPECT_EQ(row[0], vb::Variant(kRows[k].name));
        EXPECT_EQ(row[1], vb::Variant(kRows[k].score));
        EXPECT_EQ(row[2], vb::Variant("00:00"));
        EXPECT_EQ(row[3], vb::Variant(10));
        EXPECT_EQ(row[4], vb::Variant(kRows[k].matches));
    }
}

// One layout for the generator and the game: the starting settings and table are the game's
// own, written by its writers, and the level file and the lists read back through the game's
// readers and written again by its writers give the same bytes.
TEST(StartingFilesTest, AreWhatTheGamesOwnWritersWrite) {
    EXPECT_EQ(ReadBytes(kFolder / kSettingsFile), SettingsFileText(StartingSettings()));
    EXPECT_EQ(ReadBytes(kFolder / kHighScoreFile), HighScoreFileText(DefaultHighScores()));

    const fs::path levelFile = kFolder / kLevelFile;
    std::vector<LevelParams> levels(ReadAllValues(levelFile).size() / 7);
    ASSERT_GE(levels.size(), 4u);
    for (std::size_t k = 1; k <= levels.size(); ++k) {
        zv::ReadLevelFile(levelFile, static_cast<int>(k), levels[k - 1]);
    }
    EXPECT_EQ(ReadBytes(levelFile), LevelFileText(levels));

    const fs::path backgroundList = kFolder / kBackgroundList;
    Settings settings = StartingSettings();
    Backgrounds backgrounds;
    zv::ReadBackgroundList(backgroundList, 1e9, 1e9, backgrounds, settings);
    EXPECT_EQ(ReadBytes(backgroundList), BackgroundListText(backgrounds));

    const fs::path ballSetList = kFolder / kBallSetList;
    std::vector<BallSet> sets(1);
    zv::ReadBallSetList(ballSetList, sets[0], settings);
    sets.resize(static_cast<std::size_t>(sets[0].SetCount));
    for (std::size_t s = 1; s <= sets.size(); ++s) {
        settings.SetIndex = static_cast<int>(s);
        zv::ReadBallSetList(ballSetList, sets[s - 1], settings);
    }
    EXPECT_EQ(ReadBytes(ballSetList), BallSetListText(sets));
}

// The build keeps, in the program folder and an installation, exactly the files the game saves.
TEST(StartingFilesTest, TheBuildKeepsTheFilesTheGameSaves) {
    std::vector<std::string> kept;
    std::istringstream list(ZV_SAVED_FILES);
    for (std::string file; list >> file;) kept.push_back(file);
    std::vector<std::string> saved(kSavedFiles.begin(), kSavedFiles.end());
    std::sort(kept.begin(), kept.end());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(kept, saved);
}

// The limits of the play screen's data model: BoardSize 2 to 21, ChimneyCapacity 1 to 51,
// BonusEvery at least 1, the 16-bit and 32-bit fields in range, and the score of a cleared
// board within the 16-bit Score.
TEST(LevelFileTest, FourOrMoreLevelsWithinTheLimits) {
    const fs::path path = kFolder / "Level.cfg";
    const std::vector<vb::Variant> v = ReadAllValues(path);
    ExpectOneValuePerCrLfLine(path, v.size());
    ASSERT_EQ(v.size() % 7, 0u) << "whole records of seven values";
    ASSERT_GE(v.size() / 7, 4u);
    for (std::size_t level = 0; level < v.size() / 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const vb::Variant* r = &v[7 * level];
        ExpectWhole(r[0], 2, 21, "BoardSize");
        ExpectWhole(r[1], 1, kInt32Max, "RevealTime");
        ExpectWhole(r[2], 1, kInt32Max, "MissReveal");
        ExpectWhole(r[3], 1, 51, "ChimneyCapacity");
        ExpectWhole(r[4], 1, kInt16Max, "BonusEvery");
        ExpectWhole(r[5], 0, kInt16Max, "PointsPerBall");
        ExpectWhole(r[6], 0, kInt16Max, "MissPenalty");
        const double n = r[0].ToNumber();
        const double balls = n * (n - 1) - std::floor((n - 1) / 2);
        EXPECT_LE(balls * r[5].ToNumber(), kInt16Max) << "the score of a cleared board";
    }
}

TEST(BackgroundListTest, ListedPicturesExistWithTheirSizes) {
    const BackgroundList list = ReadBackgroundList();
    ASSERT_GE(list.count, 1);
    ASSERT_LE(list.count, 9);
    ASSERT_EQ(list.values.size(), static_cast<std::size_t>(1 + 3 * list.count));
    ExpectOneValuePerCrLfLine(kFolder / "Graphics/Backgrounds/Backgrounds.cfg", list.values.size());
    for (int i = 0; i < list.count; ++i) {
        const vb::Variant* r = &list.values[1 + 3 * static_cast<std::size_t>(i)];
        SCOPED_TRACE("background " + std::to_string(i + 1) + ": " + r[0].ToText());
        ASSERT_TRUE(r[0].IsText());
        ASSERT_TRUE(IsWhole(r[1]) && IsWhole(r[2])) << "width and height";
        const fs::path file = vb::ResolvePath(kFolder, "\\graphics\\backgrounds\\" + r[0].ToText());
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        const OwnedSurface picture = LoadPicture(file);
        EXPECT_EQ(picture.Width(), r[1].ToNumber());
        EXPECT_EQ(picture.Height(), r[2].ToNumber());
    }
}

// Each ball set: colours along x and frames along y (layout 0) or the reverse (layout 1), one
// SetBallW x SetBallH image per colour and frame, each with a sprite in its mask.
TEST(BallSetListTest, SetsHaveTheirLayoutSizesAndCleanMasks) {
    const std::vector<BallSetRecord> sets = ReadBallSetList();
    ASSERT_GE(sets.size(), 1u);
    ExpectOneValuePerCrLfLine(kFolder / "Graphics/sets/Sets.cfg", 1 + 7 * sets.size());
    for (const BallSetRecord& set : sets) {
        SCOPED_TRACE("set " + set.picture);
        EXPECT_GE(set.colors, 1);
        EXPECT_LE(set.colors, 20);
        EXPECT_GE(set.frames, 1);
        ASSERT_TRUE(set.layout == 0 || set.layout == 1) << set.layout;
        ASSERT_GE(set.ballW, 1);
        ASSERT_GE(set.ballH, 1);
        const OwnedSurface picture =
            LoadPicture(vb::ResolvePath(kFolder, "\\graphics\\sets\\" + set.picture));
        const OwnedSurface mask =
            LoadPicture(vb::ResolvePath(kFolder, "\\graphics\\sets\\" + set.mask));
        const int across = set.layout == 0 ? set.colors : set.frames;
        const int down = set.layout == 0 ? set.frames : set.colors;
        ASSERT_EQ(picture.Width(), across * set.ballW);
        ASSERT_EQ(picture.Height(), down * set.ballH);
        ExpectSpritePair(picture, mask);
        for (int cy = 0; cy < down; ++cy) {
            for (int cx = 0; cx < across; ++cx) {
                bool shown = false;
                for (int y = cy * set.ballH; y < (cy + 1) * set.ballH && !shown; ++y) {
                    for (int x = cx * set.ballW; x < (cx + 1) * set.ballW && !shown; ++x) {
                        shown = mask.At(x, y) == kBlack;
                    }
                }
                EXPECT_TRUE(shown) << "no ball in the image at column " << cx << ", row " << cy;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sounds

struct Wav {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Parses a RIFF WAVE file chunk by chunk; fails the test on a malformed one.
void ParseWav(const std::string& bytes, Wav& wav) {
    ASSERT_GE(bytes.size(), 12u);
    ASSERT_EQ(bytes.substr(0, 4), "RIFF");
    ASSERT_EQ(LittleEndian(bytes, 4, 4), bytes.size() - 8) << "RIFF size";
    ASSERT_EQ(bytes.substr(8, 4), "WAVE");
    bool haveFormat = false;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = LittleEndian(bytes, at + 4, 4);
        ASSERT_LE(at + 8 + size, bytes.size()) << "chunk " << id << " runs past the end";
        if (id == "fmt ") {
            ASSERT_GE(size, 16u);
            wav.format = static_cast<int>(LittleEndian(bytes, at + 8, 2));
            wav.channels = static_cast<int>(LittleEndian(bytes, at + 10, 2));
            wav.sampleRate = static_cast<int>(LittleEndian(bytes, at + 12, 4));
            const std::uint32_t byteRate = LittleEndian(bytes, at + 16, 4);
            const std::uint32_t blockAlign = LittleEndian(bytes, at + 20, 2);
            wav.bitsPerSample = static_cast<int>(LittleEndian(bytes, at + 22, 2));
            EXPECT_EQ(blockAlign, static_cast<std::uint32_t>(wav.channels * wav.bitsPerSample / 8));
            EXPECT_EQ(byteRate, static_cast<std::uint32_t>(wav.sampleRate) * blockAlign);
            haveFormat = true;
        } else if (id == "data") {
            ASSERT_TRUE(haveFormat) << "data before fmt";
            ASSERT_EQ(size % 2, 0u);
            for (std::size_t i = 0; i < size; i += 2) {
                wav.samples.push_back(
                    static_cast<std::int16_t>(LittleEndian(bytes, at + 8 + i, 2)));
            }
            haveData = true;
        }
        at += 8 + size + (size % 2);
    }
    ASSERT_TRUE(haveFormat && haveData);
}

const char* const kSoundNames[] = {"NewGame", "buton",  "back", "soundonoff",
                                   "diff",    "switch", "beep", "explosion02",
                                   "smash01", "bonus",  "lose", "win"};

class SoundTest : public testing::TestWithParam<const char*> {};

TEST_P(SoundTest, ShortCleanMonoPcm) {
    const fs::path path = kFolder / "sounds" / (std::string(GetParam()) + ".wav");
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    Wav wav;
    ASSERT_NO_FATAL_FAILURE(ParseWav(ReadBytes(path), wav));
    EXPECT_EQ(wav.format, 1) << "PCM";
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    ASSERT_GT(wav.sampleRate, 0);
    ASSERT_FALSE(wav.samples.empty());

    const double seconds = static_cast<double>(wav.samples.size()) / wav.sampleRate;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 2.0);
    int peak = 0;
    for (const std::int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 0.95 * 32768) << "too close to clipping";
    EXPECT_GT(peak, 0.1 * 32768) << "hardly audible";
    // Starting or stopping away from zero clicks.
    EXPECT_LE(std::abs(static_cast<int>(wav.samples.front())), 328) << "first sample";
    EXPECT_LE(std::abs(static_cast<int>(wav.samples.back())), 328) << "last sample";
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, SoundTest, testing::ValuesIn(kSoundNames),
                         [](const auto& p) { return TestName(p.param); });

// ---------------------------------------------------------------------------------------------
// Help

TEST(HelpFileTest, ParsesIntoATitleAndSectionsWithText) {
    const HelpDocument help = ParseHelpText(ReadBytes(kFolder / "Zarvellion.hlp"));
    EXPECT_EQ(help.title, "Zarvellion Help");
    int sections = 0;
    for (std::size_t i = 0; i < help.blocks.size(); ++i) {
        EXPECT_FALSE(help.blocks[i].text.empty()) << "block " << i;
        if (help.blocks[i].kind != HelpBlockKind::Heading) continue;
        ++sections;
        const bool hasText =
            i + 1 < help.blocks.size() && help.blocks[i + 1].kind != HelpBlockKind::Heading;
        EXPECT_TRUE(hasText) << "section \"" << help.blocks[i].text << "\" is empty";
    }
    EXPECT_GE(sections, 5);
    ASSERT_FALSE(help.blocks.empty());
    EXPECT_EQ(help.blocks.front().kind, HelpBlockKind::Heading) << "text before the first section";
}

// The help tells what the game does where a player might guess otherwise.
TEST(HelpFileTest, SaysHowTheGameEndsWhereItsFilesAreAndHowTheFocusLooks) {
    const std::string text = ReadBytes(kFolder / "Zarvellion.hlp");
    for (const char* promise :
         {"press Esc again to play on", "Esc, N and X work the same while the pause menu shows",
          "Closing the window (its close box, or Alt+F4) saves", "Zarvellion.cfg and Zarvellion.hs",
          "blue ring inside its edge", "a new build or installation of the game keeps them",
          "shows error 75, \"Path/File access error\", with the file's name"}) {
        EXPECT_NE(text.find(promise), std::string::npos) << promise;
    }
    EXPECT_EQ(text.find("dotted frame"), std::string::npos) << "the menu buttons show no dots";
}

// ---------------------------------------------------------------------------------------------
// The generator

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

int RunQuietly(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Every regular file below folder, by relative path.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class GeneratorTest : public testing::Test {
protected:
    const fs::path scratch_ = testing_support::TestFolder();
};

// One more run of the generator writes the bytes the build wrote with it, file for file. The
// run goes into the test's own folder and the build's files are only read, so tests that run
// at the same time may read them too.
TEST_F(GeneratorTest, WritesTheBytesOfTheFilesTheBuildWrote) {
    const fs::path fresh = scratch_ / "fresh";
    ASSERT_EQ(RunQuietly(Quoted(kGenerator) + " " + Quoted(fresh)), 0);

    const std::vector<fs::path> files = FilesBelow(fresh);
    EXPECT_GT(files.size(), 40u);
    for (const fs::path& file : files) {
        const fs::path built = kFolder / file;
        if (!fs::is_regular_file(built)) {
            ADD_FAILURE() << file << " is missing from " << kFolder;
            continue;
        }
        EXPECT_TRUE(ReadBytes(fresh / file) == ReadBytes(built)) << file << " differs";
    }
    std::vector<fs::path> built = FilesBelow(kFolder);
    std::erase(built, fs::path(".assetgen-stamp"));
    EXPECT_EQ(built, files) << "the build's folder holds other files than the generator writes";
}

// The contact sheet lays every picture of the folder out at full size, so it covers at least
// their total area and is as wide as the widest.
TEST_F(GeneratorTest, ContactSheetHoldsEveryPicture) {
    const fs::path sheetFile = scratch_ / "sheet.png";
    ASSERT_EQ(RunQuietly(Quoted(kGenerator) + " --contact-sheet " + Quoted(kFolder) + " " +
                         Quoted(sheetFile)),
              0);
    const OwnedSurface sheet = LoadPicture(sheetFile);
    long long area = 0;
    int widest = 0;
    for (const fs::path& file : FilesBelow(kFolder)) {
        const std::string extension = file.extension().string();
        if (extension != ".png" && extension != ".gif" && extension != ".jpg" &&
            extension != ".bmp") {
            continue;
        }
        const OwnedSurface picture = LoadPicture(kFolder / file);
        area += static_cast<long long>(picture.Width()) * picture.Height();
        widest = std::max(widest, picture.Width());
    }
    EXPECT_GE(sheet.Width(), widest);
    EXPECT_GE(static_cast<long long>(sheet.Width()) * sheet.Height(), area);
}

}  // namespace
}  // namespace zv
