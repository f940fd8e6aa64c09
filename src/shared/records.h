#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"

// The records the screens share: the settings, the current level, the ball set, the background
// list, the high-score table, the counters of the game being played and the flags that tie the
// screens together. Field names are the game's own.
namespace zv {

/// The eight values of the settings file, in file order.
struct Settings {
    vb::Variant SetIndex;          ///< ball-set record to use, from 1 (a number)
    std::int32_t BrickCover = 0;   ///< number n of the cover picture Brick<n>.gif
    std::int16_t BgIndex = 0;      ///< background number, from 1
    std::int16_t Difficulty = 0;   ///< level 1 "Easy" to 4 "Super hard"
    std::int16_t FrameDelay = 0;   ///< ms a frame lasts at least
    std::int32_t ExplodeTime = 0;  ///< ms an exploding ball explodes
    vb::Variant EndDelay;          ///< ms the uncovered board is shown after the chimney fills
    bool SoundOn = false;
};

/// The seven values of one level record.
struct LevelParams {
    std::int16_t BoardSize = 0;        ///< cells in an even row, 2 to 21
    vb::Variant RevealTime;            ///< ms each ball shows its colour at the start
    std::int32_t MissReveal = 0;       ///< ms a missed ball is uncovered
    std::int32_t ChimneyCapacity = 0;  ///< 1 to 51
    std::int16_t BonusEvery = 0;       ///< at least 1
    std::int16_t PointsPerBall = 0;
    std::int16_t MissPenalty = 0;
};

/// The ball set in use (record SetIndex of the ball-set list) and the list's count.
struct BallSet {
    std::string BallSetFile;      ///< full path of the picture after start-up
    std::string BallSetMaskFile;  ///< full path of its mask after start-up
    vb::Variant SetColors;        ///< colours, at most 20
    vb::Variant SetFrames;        ///< animation frames per colour
    vb::Variant SetLayout;        ///< 0: colours along x, frames along y; 1: the reverse
    vb::Variant SetBallW;         ///< pixel size of one ball image
    vb::Variant SetBallH;
    std::int16_t SetCount = 0;
};

/// The background list: a count and nine rows of file name, width and height.
struct Backgrounds {
    static constexpr int kRows = 9;

    std::int16_t BgCount = 0;

    /// Cell (row, column) of the table, row 0 to 8, column 1 file name, 2 width, 3 height;
    /// any other index is error 9 (Subscript out of range).
    vb::Variant& Cell(int row, int column) { return table_[Index(row, column)]; }
    const vb::Variant& Cell(int row, int column) const { return table_[Index(row, column)]; }

private:
    static std::size_t Index(int row, int column) {
        if (row < 0 || row >= kRows || column < 1 || column > 3) {
            throw vb::RuntimeError(vb::ErrorNumber::SubscriptOutOfRange);
        }
        return static_cast<std::size_t>(row * 3 + column - 1);
    }

    std::array<vb::Variant, std::size_t{kRows} * 3> table_{};
};

/// The high-score table: entries 1 to 10, best first, as five parallel arrays; HsScore has an
/// entry 0 that holds the sentinel 999999999, never saved or shown.
struct HighScores {
    /// One array of the table with its index checked: entries lower to 10, anything else error 9.
    class Column {
    public:
        explicit Column(int lower) : lower_(lower) {}
        vb::Variant& operator()(int k) { return entries_[Index(k)]; }
        const vb::Variant& operator()(int k) const { return entries_[Index(k)]; }

    private:
        std::size_t Index(int k) const {
            if (k < lower_ || k > 10) throw vb::RuntimeError(vb::ErrorNumber::SubscriptOutOfRange);
            return static_cast<std::size_t>(k);
        }
        int lower_;
        std::array<vb::Variant, 11> entries_{};
    };

    Column HsName{1};
    Column HsScore{0};
    Column HsTime{1};
    Column HsMoves{1};
    Column HsMatches{1};
};

/// The counters of the game being played.
struct GameCounters {
    std::int16_t Score = 0;
    std::int16_t Moves = 0;
    std::int16_t Matches = 0;
    /// Balls left per colour; entry SetColors holds their total.
    std::array<std::int16_t, 21> ColorCount{};
    std::int32_t ChimneyCount = 0;
    std::int16_t BonusCounter = 0;  ///< balls exploded toward the next bonus
};

/// The flags that tie the screens together.
struct GameFlags {
    bool GameActive = false;   ///< a game is open
    bool Paused = false;       ///< the game is paused
    bool NamePending = false;  ///< a winning score waits for its name
    bool BgChanged = false;    ///< a new background picture waits to be composed
};

/// Every shared record, in one place.
struct SharedRecords {
    Settings settings;
    LevelParams levelParams;
    BallSet ballSet;
    Backgrounds backgrounds;
    HighScores highScores;
    GameCounters counters;
    GameFlags flags;
};

}  // namespace zv
