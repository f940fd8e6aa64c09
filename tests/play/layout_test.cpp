#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "game_fixture.h"
#include "platform/vb/runtime_error.h"
#include "play/board_cells.h"

namespace zv {
namespace {

using testing_support::GameFixture;

constexpr double kTwips = forms::kTwipsPerPixel;

// The play form on an 800 x 600 screen, level with a 10-cell board and a 10-ball chimney, and
// the classic set's square balls.
class Layout800 : public GameFixture {
protected:
    Layout800() : GameFixture(800, 600) {
        Records().levelParams.BoardSize = 10;
        Records().levelParams.ChimneyCapacity = 10;
        Records().ballSet.SetBallW = 63;
        Records().ballSet.SetBallH = 63;
    }
};

TEST_F(Layout800, HeadUpDisplayFollowsTheFormSize) {
    game->Form_Activate();
    const struct {
        const char* name;
        const forms::Label& label;
        double left;
    } labels[] = {
        {"Label1", game->Label1, 39.25},  {"Label2", game->Label2, 120.25},
        {"Label3", game->Label3, 191.25}, {"Label4", game->Label4, 336.25},
        {"Label5", game->Label5, 361.25}, {"Label6", game->Label6, 546.25},
        {"Label8", game->Label8, 585.25}, {"Label9", game->Label9, 738.25},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        EXPECT_DOUBLE_EQ(l.label.Top() / kTwips, 17.5);
        EXPECT_DOUBLE_EQ(l.label.Left() / kTwips, l.left);
    }
    EXPECT_DOUBLE_EQ(game->Label7.Top() / kTwips, 572.5);
    EXPECT_DOUBLE_EQ(game->Label7.Left() / kTwips, 267.5);
}

TEST_F(Layout800, FieldAndChimneyFormOneCentredBlock) {
    game->Form_Activate();
    EXPECT_DOUBLE_EQ(game->field.Width() / kTwips, 640);
    EXPECT_DOUBLE_EQ(game->field.Height() / kTwips, 510);
    EXPECT_DOUBLE_EQ(game->field.Top() / kTwips, 60);
    EXPECT_NEAR(game->field.Left() / kTwips, 43.3259, 1e-4);
    EXPECT_NEAR(game->chimney.Width() / kTwips, 73.3482, 1e-4);
    EXPECT_DOUBLE_EQ(game->chimney.Height() / kTwips, 510);
    EXPECT_NEAR(game->chimney.Left() / kTwips, 683.3259, 1e-4);
    EXPECT_DOUBLE_EQ(game->chimney.Top(), game->field.Top());
    // The inner area inside the default border is what the board is measured on.
    EXPECT_EQ(game->field.ScaleWidth(), 636);
    EXPECT_EQ(game->field.ScaleHeight(), 506);
}

TEST_F(Layout800, BuffersTakeTheSizesOfWhatTheyCompose) {
    game->Form_Activate();
    EXPECT_EQ(game->backbuf.Width(), game->field.Width());
    EXPECT_EQ(game->backbuf.Height(), game->field.Height());
    for (const forms::PictureBox* buffer : {&game->chimneygb, &game->chimneybackbuf}) {
        EXPECT_EQ(buffer->Width(), game->chimney.Width());
        EXPECT_EQ(buffer->Height(), game->chimney.Height());
    }
}

// A field 636 x 506 pixels inside and a board of size 10: the board 15 % of the width in from
// each side and 75 % of the height high, in nine rows of cells 44.52 pixels wide.
TEST_F(Layout800, BoardGeometryOfATenCellBoardOn800By600) {
    game->Form_Activate();
    const BoardGeometry& g = game->geometry;
    EXPECT_DOUBLE_EQ(g.BoardX, 95.4);
    EXPECT_EQ(g.BoardW, 445.2f);
    EXPECT_DOUBLE_EQ(g.BoardH, 379.5);
    EXPECT_EQ(g.CellW, 44.52f);
    EXPECT_DOUBLE_EQ(g.CellH, 379.5 / 9);
    EXPECT_EQ(g.BallScale, 0.9);
    EXPECT_EQ(g.AimDotSize, 27);
}

// Cells as the drawing places them and the throw finds them: odd rows half a cell to the right;
// the point at a cell's centre lies in that cell, and a point beside the board in none.
TEST_F(Layout800, CellsAreFoundWhereTheirCentresAre) {
    game->Form_Activate();
    const BoardGeometry& g = game->geometry;
    const double cellW = 44.52f;
    EXPECT_DOUBLE_EQ(g.CellLeft(0, 0), 95.4);
    EXPECT_DOUBLE_EQ(g.CellLeft(3, 1), 95.4 + cellW / 2 + 3 * cellW);
    EXPECT_DOUBLE_EQ(g.CellTop(4), 4 * 379.5 / 9);
    EXPECT_DOUBLE_EQ(g.CellCentre(3, 1).x, 95.4 + cellW / 2 + 3 * cellW + cellW / 2);
    EXPECT_DOUBLE_EQ(g.CellCentre(3, 1).y, 1.5 * 379.5 / 9);

    ForEachCell(10, [&](int c, int r) {
        SCOPED_TRACE(testing::Message() << c << ", " << r);
        const FieldPoint centre = g.CellCentre(c, r);
        EXPECT_EQ(g.CellAt(centre.x, centre.y, 10), (BoardCell{c, r}));
    });
    const struct {
        const char* name;
        int c;
        int r;
    } beside[] = {{"left of an even row", -1, 0},          {"right of an even row", 10, 2},
                  {"the strip left of an odd row", -1, 1}, {"the strip right of an odd row", 9, 3},
                  {"above the first row", 4, -1},          {"below the last row", 4, 9}};
    for (const auto& b : beside) {
        SCOPED_TRACE(b.name);
        const FieldPoint centre = g.CellCentre(b.c, b.r);
        EXPECT_EQ(g.CellAt(centre.x, centre.y, 10), std::nullopt);
    }
}

TEST_F(Layout800, EveryPassSetsTheAimStraightUp) {
    game->player.AimX = -55;
    game->player.AimY = 3;
    game->Form_Activate();
    EXPECT_EQ(game->player.AimX, 0);
    EXPECT_EQ(game->player.AimY, 40);
}

// Every placed value, to compare one pass with the next.
std::vector<double> Placement(const Game& g) {
    std::vector<double> values;
    const forms::Control* controls[] = {
        &g.Label1, &g.Label2, &g.Label3, &g.Label4,  &g.Label5,  &g.Label6,    &g.Label7,
        &g.Label8, &g.Label9, &g.field,  &g.chimney, &g.backbuf, &g.chimneygb, &g.chimneybackbuf};
    for (const forms::Control* c : controls) {
        values.insert(values.end(), {c->Left(), c->Top(), c->Width(), c->Height()});
    }
    const BoardGeometry& b = g.geometry;
    values.insert(values.end(), {b.BoardX, b.BoardW, b.BoardH, b.CellW, b.CellH, b.BallScale,
                                 static_cast<double>(b.AimDotSize)});
    return values;
}

TEST_F(Layout800, ASecondPassMovesNothing) {
    game->Form_Activate();
    const std::vector<double> first = Placement(*game);
    game->Form_Activate();
    EXPECT_EQ(Placement(*game), first);
}

TEST_F(Layout800, ActivationLaysTheFormOut) {
    game->Show();
    EXPECT_DOUBLE_EQ(game->field.Width() / kTwips, 640);
    EXPECT_DOUBLE_EQ(game->Label7.Top() / kTwips, 572.5);
    EXPECT_EQ(game->geometry.AimDotSize, 27);
}

// The chimney's width follows the ball images' proportions and the capacity, and the block of
// field and chimney stays centred.
struct ChimneyCase {
    const char* name;
    int capacity;
    int ballW;
    int ballH;
    double chimneyWidth;  // pixels
    double fieldLeft;     // pixels
    friend void PrintTo(const ChimneyCase& c, std::ostream* os) { *os << c.name; }
};

class ChimneyWidth : public Layout800, public ::testing::WithParamInterface<ChimneyCase> {};

TEST_P(ChimneyWidth, FollowsCapacityAndBallProportions) {
    const ChimneyCase& c = GetParam();
    Records().levelParams.ChimneyCapacity = c.capacity;
    Records().ballSet.SetBallW = c.ballW;
    Records().ballSet.SetBallH = c.ballH;
    game->Form_Activate();
    EXPECT_NEAR(game->chimney.Width() / kTwips, c.chimneyWidth, 1e-4);
    EXPECT_NEAR(game->field.Left() / kTwips, c.fieldLeft, 1e-4);
    EXPECT_NEAR(game->chimney.Left() / kTwips, c.fieldLeft + 640, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChimneyWidth,
                         ::testing::Values(ChimneyCase{"square10", 10, 63, 63, 73.3482, 43.3259},
                                           ChimneyCase{"square12", 12, 63, 63, 61.1235, 49.43825},
                                           ChimneyCase{"narrow10", 10, 48, 54, 65.1984, 47.4008},
                                           ChimneyCase{"wide5", 5, 126, 63, 293.3928, -66.6964}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Values of the level and ball set that divide by zero end the game with error 11.
TEST_F(Layout800, ZeroDivisorsAreDivisionByZero) {
    const struct {
        const char* name;
        int boardSize;
        int capacity;
        int ballH;
    } cases[] = {{"board size 1", 1, 10, 63},
                 {"board size 0", 0, 10, 63},
                 {"capacity 0", 10, 0, 63},
                 {"ball height 0", 10, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Records().levelParams.BoardSize = static_cast<std::int16_t>(c.boardSize);
        Records().levelParams.ChimneyCapacity = c.capacity;
        Records().ballSet.SetBallH = c.ballH;
        try {
            game->Form_Activate();
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Code(), 11);
        }
    }
}

// The end-of-game pictures: 513 x 257 pixels with the single border, centred over the screen
// by their outer size, and in front of the field so that a click reaches them.
TEST_F(Layout800, EndPicturesAreDesignedBoxesInFrontOfTheField) {
    game->Show();
    for (forms::PictureBox* box : {&game->losepict, &game->winpict}) {
        EXPECT_FALSE(box->Visible());
        EXPECT_EQ(box->Width(), 513 * kTwips);
        EXPECT_EQ(box->Height(), 257 * kTwips);
        EXPECT_EQ(box->GetBorderStyle(), forms::BorderStyle::FixedSingle);
        EXPECT_EQ(box->PictureSize().width, 512);
        EXPECT_EQ(box->PictureSize().height, 256);
        EXPECT_EQ(box->MouseIcon(), nullptr);
        box->Move(game->field.Left(), game->field.Top(), box->Width(), box->Height());
        box->SetVisible(true);
        const gdi::Rect r = box->PixelBounds();
        EXPECT_EQ(game->ControlAt(r.left + 10, r.top + 10), box);
        box->SetVisible(false);
    }
    const gdi::Rect f = game->field.PixelBounds();
    EXPECT_EQ(game->ControlAt(f.left + 10, f.top + 10), &game->field);
    EXPECT_NE(game->field.MouseIcon(), nullptr);
}

// A ball set whose proportions make a chimney no control can take ends the game with the run
// time's error where the layout fails, before anything is drawn: a width beyond the single
// range or beyond the pixels a control can lie at is error 6, a chimney whose picture no
// memory holds is error 7. A control that cannot take its size keeps the one it had.
TEST_F(Layout800, AChimneyOutOfAllProportionIsAnError) {
    struct Case {
        const char* name;
        double ballW;
        vb::ErrorNumber error;
        bool sized;  // the chimney took the width before its picture failed
    };
    for (const Case& c : {Case{"1E+300", 1e300, vb::ErrorNumber::Overflow, false},
                          Case{"-1E+300", -1e300, vb::ErrorNumber::Overflow, false},
                          Case{"1E+30", 1e30, vb::ErrorNumber::Overflow, false},
                          Case{"1E+10", 1e10, vb::ErrorNumber::Overflow, false},
                          Case{"1E+7", 1e7, vb::ErrorNumber::OutOfMemory, true}}) {
        SCOPED_TRACE(c.name);
        Records().ballSet.SetBallW = 63;
        game->Form_Activate();
        const double widthBefore = game->chimney.Width();
        Records().ballSet.SetBallW = c.ballW;
        try {
            game->Form_Activate();
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
        if (!c.sized) {
            EXPECT_EQ(game->chimney.Width(), widthBefore);
        }
        EXPECT_LE(
            static_cast<double>(game->chimneygb.Image().Width()) * game->chimneygb.Image().Height(),
            8192.0 * 8192.0);
    }
}

}  // namespace
}  // namespace zv
