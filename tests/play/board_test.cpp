// The board model: the fill of a new board, the player's next ball and the marking of a hit
// group.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/vb/random.h"
#include "platform/vb/runtime_error.h"
#include "platform/vb/variant.h"

namespace zv {
namespace {

using testing_support::FrameFixture;

constexpr std::int32_t kSentinel = 7777;

class BoardTest : public FrameFixture {
protected:
    // Every cell of the 21 x 21 arrays holds a value no fill writes.
    void MarkEveryCell() {
        for (int row = 0; row < 21; ++row) {
            for (int column = 0; column < 21; ++column) {
                game->board.Board(column, row) = kSentinel;
                game->board.Reveal(column, row) = kSentinel;
                game->board.AnimFrame(column, row) = kSentinel;
            }
        }
    }
};

TEST_F(BoardTest, FillWritesExactlyTheCellsOfTheShape) {
    struct Case {
        int boardSize;
        int cells;
    };
    for (const Case c : {Case{2, 2}, Case{3, 5}, Case{6, 28}, Case{21, 410}}) {
        SCOPED_TRACE("BoardSize " + std::to_string(c.boardSize));
        MarkEveryCell();
        Records().levelParams.BoardSize = static_cast<std::int16_t>(c.boardSize);
        game->FillBoard();
        int filled = 0;
        for (int row = 0; row < 21; ++row) {
            for (int column = 0; column < 21; ++column) {
                const bool inShape = row <= c.boardSize - 2 && column <= c.boardSize - 1 - row % 2;
                const bool written = game->board.Board(column, row) != kSentinel;
                EXPECT_EQ(written, inShape) << "cell " << column << "," << row;
                EXPECT_EQ(game->board.Reveal(column, row) != kSentinel, inShape);
                EXPECT_EQ(game->board.AnimFrame(column, row) != kSentinel, inShape);
                filled += written ? 1 : 0;
            }
        }
        EXPECT_EQ(filled, c.cells);
        EXPECT_EQ(ColorsLeft(), c.cells);
    }
}

TEST_F(BoardTest, FillDrawsColourThenFrameForEachCellInRowOrder) {
    SharedRecords& r = Records();
    r.levelParams.BoardSize = 5;
    r.levelParams.RevealTime = 4321;
    r.ballSet.SetColors = 6;
    r.ballSet.SetFrames = 3;
    context.random.Seed(99);
    game->FillBoard();

    vb::Random replay(99);
    for (int row = 0; row <= 3; ++row) {
        for (int column = 0; column <= 4 - row % 2; ++column) {
            SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
            const int color = static_cast<int>(std::floor(replay.Next() * 6));
            const int frame = static_cast<int>(std::floor(replay.Next() * 3));
            EXPECT_EQ(game->board.Board(column, row), -(128 + color));
            EXPECT_EQ(game->board.AnimFrame(column, row), frame);
            EXPECT_EQ(game->board.Reveal(column, row), 4321);
        }
    }
}

TEST_F(BoardTest, ColorCountMatchesTheFilledBoard) {
    SharedRecords& r = Records();
    r.levelParams.BoardSize = 21;
    r.ballSet.SetColors = 7;
    r.counters.ColorCount.fill(500);  // a fill starts every count from 0
    context.random.Seed(3);
    game->FillBoard();
    std::vector<int> counted(8, 0);
    for (int row = 0; row <= 19; ++row) {
        for (int column = 0; column <= 20 - row % 2; ++column) {
            ++counted[static_cast<std::size_t>(BallColorOf(game->board.Board(column, row)))];
        }
    }
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(r.counters.ColorCount[static_cast<std::size_t>(k)],
                  counted[static_cast<std::size_t>(k)])
            << "colour " << k;
    }
    EXPECT_EQ(r.counters.ColorCount[7], 410);
    EXPECT_EQ(r.counters.ColorCount[8], 500) << "entries above the total are not the fill's";
}

TEST_F(BoardTest, NextBallRestsOnTheFieldsBottomCentreLargerThanABoardBall) {
    SharedRecords& r = Records();
    r.ballSet.SetBallW = 48;
    r.ballSet.SetBallH = 54;
    Start(10);
    const double fieldW = game->field.ScaleWidth();
    const double fieldH = game->field.ScaleHeight();
    const BoardGeometry& g = game->geometry;
    const PlayerBall& p = game->player;
    EXPECT_DOUBLE_EQ(p.BallH, g.CellH * 0.9 * fieldW / g.BoardW);
    EXPECT_GT(p.BallH, g.CellH * 0.9);
    EXPECT_DOUBLE_EQ(p.BallW, p.BallH * 48 / 54);
    EXPECT_DOUBLE_EQ(p.BallX, fieldW / 2);
    EXPECT_DOUBLE_EQ(p.BallY + p.BallH / 2, fieldH);
    EXPECT_TRUE(p.BallReady);
}

TEST_F(BoardTest, NextBallWithOneColourLeftAlwaysHandsThatColour) {
    Start(6);
    auto& counts = Records().counters.ColorCount;
    counts.fill(0);
    counts[3] = 1;
    counts[7] = 1;  // the total of the classic set's seven colours
    for (int i = 0; i < 200; ++i) {
        game->NextBall();
        ASSERT_EQ(game->player.BallColor, 3) << "draw " << i;
        ASSERT_GE(game->player.BallFrame, 0);
        ASSERT_LT(game->player.BallFrame, Records().ballSet.SetFrames.ToNumber());
    }
}

TEST_F(BoardTest, NextBallIsUniformAmongTheColoursLeft) {
    Start(6);
    auto& counts = Records().counters.ColorCount;
    counts.fill(0);
    counts[1] = 30;  // many balls of colour 1, few of colour 4: the chance is per colour
    counts[4] = 2;
    counts[7] = 32;
    int ones = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        game->NextBall();
        ASSERT_TRUE(game->player.BallColor == 1 || game->player.BallColor == 4);
        ones += game->player.BallColor == 1 ? 1 : 0;
    }
    EXPECT_NEAR(ones, kDraws / 2.0, kDraws / 20.0);
}

// ExplodeGroup on small boards. Every cell outside the board's shape holds a ball of the
// player's colour, so a walk that leaves the shape marks a cell it must not.
struct GroupCase {
    const char* name;
    int boardSize;
    std::vector<std::string> before;
    int column;
    int row;
    int ballColor;
    std::vector<std::string> after;
    int count;
    friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class ExplodeGroupTest : public FrameFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(ExplodeGroupTest, MarksTheConnectedGroupOfThePlayersColour) {
    const GroupCase& c = GetParam();
    SharedRecords& r = Records();
    // 638 = 10 * 64 - 2: an exploding cell's colour bits are 2.
    r.settings.ExplodeTime = 638;
    r.levelParams.BoardSize = static_cast<std::int16_t>(c.boardSize);
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) {
            game->board.Board(column, row) = -(128 + c.ballColor);
        }
    }
    SetBoard(c.before);
    game->player.BallColor = c.ballColor;
    headless.ClearSounds();

    EXPECT_EQ(game->ExplodeGroup(c.column, c.row), c.count);
    EXPECT_EQ(BoardText(), c.after);
    EXPECT_EQ(CountOf("explosion02"), c.count);
    EXPECT_EQ(headless.Sounds().size(), static_cast<std::size_t>(c.count));
    for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) {
            if (row <= c.boardSize - 2 && column <= c.boardSize - 1 - row % 2) continue;
            EXPECT_EQ(game->board.Board(column, row), -(128 + c.ballColor))
                << "outside cell " << column << "," << row;
        }
    }
}

std::vector<GroupCase> GroupCases() {
    return {
        {"TwoCellBoard", 2, {"00"}, 1, 0, 0, {"**"}, 2},
        {"IsolatedBall", 4, {"0101", "101", "0101"}, 0, 0, 0, {"*101", "101", "0101"}, 1},
        {"JoinedOnlyThroughAnotherColour",
         4,
         {"0100", "111", "1111"},
         0,
         0,
         0,
         {"*100", "111", "1111"},
         1},
        {"JoinedOnlyThroughAnExplodingCellOfTheSameColourBits",
         4,
         {"2*22", "111", "1111"},
         0,
         0,
         2,
         {"**22", "111", "1111"},
         1},
        {"JoinedOnlyThroughAnEmptyCellWhenTheColourIs0",
         4,
         {"0.00", "111", "1111"},
         0,
         0,
         0,
         {"*.00", "111", "1111"},
         1},
        {"LastCellOfAnEvenRow",
         5,
         {"11111", "1110", "11110", "1110"},
         4,
         2,
         0,
         {"11111", "111*", "1111*", "111*"},
         3},
        {"FirstCellOfAnEvenRow",
         5,
         {"11111", "0111", "01111", "0111"},
         0,
         2,
         0,
         {"11111", "*111", "*1111", "*111"},
         3},
        {"LastCellOfAnOddRow",
         5,
         {"11100", "1110", "11100", "1111"},
         3,
         1,
         0,
         {"111**", "111*", "111**", "1111"},
         5},
        {"OddRowReachesUpAndDownRight",
         4,
         {"1311", "311", "1311"},
         0,
         1,
         3,
         {"1*11", "*11", "1*11"},
         3},
        {"ChainThroughBothRowKinds",
         4,
         {"3111", "311", "1333"},
         0,
         0,
         3,
         {"*111", "*11", "1***"},
         5},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, ExplodeGroupTest, ::testing::ValuesIn(GroupCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BoardTest, AWholeBoardOfOneColourExplodesInOneHit) {
    SharedRecords& r = Records();
    r.levelParams.BoardSize = 21;
    r.ballSet.SetColors = 1;
    game->FillBoard();
    game->player.BallColor = 0;
    headless.ClearSounds();
    EXPECT_EQ(game->ExplodeGroup(10.0, 7.0), 410);
    EXPECT_EQ(CountOf("explosion02"), 410);
    for (const std::string& row : BoardText()) {
        EXPECT_EQ(row.find_first_not_of('*'), std::string::npos) << row;
    }
}

TEST_F(BoardTest, ExplodeGroupMarksWithExplodeTimeAndChangesNoCounter) {
    Records().settings.ExplodeTime = 750;
    Records().levelParams.BoardSize = 3;
    SetBoard({"001", "01"});
    const auto counts = Records().counters.ColorCount;
    game->player.BallColor = 0;
    // Cell indices arrive as floating-point values and are rounded to the nearest.
    EXPECT_EQ(game->ExplodeGroup(0.6, 0.4), 3);
    EXPECT_EQ(game->board.Board(1, 0), 750);
    EXPECT_EQ(game->board.Board(0, 1), 750);
    EXPECT_EQ(game->board.Board(2, 0), -129);
    EXPECT_EQ(Records().counters.ColorCount, counts);
}

// A negative ExplodeTime marks a ball with a code that still reads as a ball, of the colour of
// ExplodeTime's low six bits. When that is the thrown colour, the marking enters marked balls
// again without end: error 28 once it is deeper than the board has cells. Otherwise it ends,
// counting each ball once (an ExplodeTime of 0 simply empties the group).
TEST_F(BoardTest, AMarkingThatCannotEndIsOutOfStackSpace) {
    struct Case {
        const char* name;
        std::int32_t explodeTime;
        std::vector<std::string> board;
        int ballColor;
        int count;  // 0: error 28
    };
    for (const Case& c : {
             Case{"-1 marks colour 1 on colour 1", -1, {"110", "00"}, 1, 0},
             Case{"-65 marks colour 1 too", -65, {"100", "10"}, 1, 0},
             Case{"-128 marks colour 0 on colour 0", -128, {"000", "00"}, 0, 0},
             Case{"-1 alone on colour 1", -1, {"100", "00"}, 1, 1},
             Case{"-1 on colour 0", -1, {"001", "00"}, 0, 4},
             Case{"0 empties the group", 0, {"110", "11"}, 1, 4},
         }) {
        SCOPED_TRACE(c.name);
        SharedRecords& r = Records();
        r.levelParams.BoardSize = 3;
        r.settings.ExplodeTime = c.explodeTime;
        SetBoard(c.board);
        game->player.BallColor = c.ballColor;
        headless.ClearSounds();
        if (c.count > 0) {
            EXPECT_EQ(game->ExplodeGroup(0, 0), c.count);
            EXPECT_EQ(CountOf("explosion02"), c.count);
            EXPECT_EQ(game->board.Board(0, 0), c.explodeTime);
            continue;
        }
        try {
            game->ExplodeGroup(0, 0);
            ADD_FAILURE() << "the marking ended";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), vb::ErrorNumber::OutOfStackSpace);
            EXPECT_EQ(e.File(), "");
        }
        EXPECT_EQ(CountOf("explosion02"), 21 * 21) << "one ball entered per level";
    }
}

// The next ball's colour is drawn until a colour with balls left comes up. With no ball of any
// colour 0 to SetColors - 1 on the board there is none to hand out: error 5. Without colours
// (SetColors 0) the draw would stop at once on colour 0, whose entry is then the total.
TEST_F(BoardTest, NextBallWithNoBallLeftIsAnInvalidCall) {
    struct Case {
        const char* name;
        int colors;
        int countedAt;  // the entry that holds a count, or -1
    };
    for (const Case& c :
         {Case{"nothing left of seven colours", 7, -1},
          Case{"only the total of seven colours", 7, 7},
          Case{"no colours, the total counted", 0, 0}, Case{"an entry beyond the colours", 3, 5}}) {
        SCOPED_TRACE(c.name);
        Records().ballSet.SetColors = 7;
        Start(6);
        Records().ballSet.SetColors = c.colors;
        auto& counts = Records().counters.ColorCount;
        counts.fill(0);
        if (c.countedAt >= 0) counts.at(static_cast<std::size_t>(c.countedAt)) = 5;
        const int colorBefore = game->player.BallColor;
        try {
            game->NextBall();
            ADD_FAILURE() << "a ball was handed";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), vb::ErrorNumber::InvalidProcedureCall);
        }
        EXPECT_EQ(game->player.BallColor, colorBefore);
    }
}

// Colour and frame picks are whole numbers taken by the run time's rules: a count beyond the
// 32-bit range overflows (error 6) rather than converting to whatever the machine makes of it,
// and a count that is no number is a type mismatch.
TEST_F(BoardTest, PicksBeyondWholeNumbersOverflow) {
    struct Case {
        const char* name;
        vb::Variant frames;
        vb::ErrorNumber error;
    };
    for (const Case& c : {Case{"1E+300 frames", 1e300, vb::ErrorNumber::Overflow},
                          Case{"-1E+300 frames", -1e300, vb::ErrorNumber::Overflow},
                          Case{"1E+10 frames", 1e10, vb::ErrorNumber::Overflow},
                          Case{"a text", "many", vb::ErrorNumber::TypeMismatch}}) {
        SCOPED_TRACE(c.name);
        Records().levelParams.BoardSize = 6;
        Records().ballSet.SetFrames = c.frames;
        context.random.Seed(7);
        try {
            game->FillBoard();
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
    }
    Records().ballSet.SetFrames = 2147483647.0;  // every pick fits
    EXPECT_NO_THROW(game->FillBoard());
}

}  // namespace
}  // namespace zv
