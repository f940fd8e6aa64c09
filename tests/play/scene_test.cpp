#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "game_fixture.h"
#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

using testing_support::GameFixture;

// A picture whose every pixel names its own position, so that each pixel of the scene tells
// which picture pixel it shows. No pixel is black.
gdi::OwnedSurface CodedPicture(int width, int height) {
    gdi::OwnedSurface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) =
                0x800000u | static_cast<gdi::Pixel>(x << 10) | static_cast<gdi::Pixel>(y);
        }
    }
    return picture;
}

struct Source {
    int x;
    int y;
    friend bool operator==(const Source&, const Source&) = default;
};

std::ostream& operator<<(std::ostream& out, const Source& s) {
    return out << "(" << s.x << ", " << s.y << ")";
}

std::optional<Source> SourceOf(gdi::Pixel p) {
    if (p == 0) return std::nullopt;
    return Source{static_cast<int>((p >> 10) & 0x3FF), static_cast<int>(p & 0x3FF)};
}

// The nearest-neighbour pick of a stretch: destination offset i of a span of `to` pixels
// shows source offset floor(i * from / to).
int Pick(int i, int from, int to) {
    return i * from / to;
}

// The play form on an 800 x 600 screen: field inner size 636 x 506, board size 10 (BoardX 95.4,
// BoardW 445.2, BoardH 379.5) and an 800 x 600 picture.
class Scene : public GameFixture {
protected:
    Scene() : GameFixture(800, 600) {
        Records().levelParams.BoardSize = 10;
        Records().levelParams.ChimneyCapacity = 10;
        const int row = Records().settings.BgIndex - 1;
        Records().backgrounds.Cell(row, 2) = 800;
        Records().backgrounds.Cell(row, 3) = 600;
        game->background.SetPicture(CodedPicture(800, 600));
        game->Form_Activate();
        game->paintbg();
    }

    std::optional<Source> At(int x, int y) const {
        return SourceOf(game->background.Image().At(x, y));
    }
    bool Black(int x, int y) const { return game->background.Image().At(x, y) == 0; }
};

TEST_F(Scene, BackWallIsThePictureBehindTheBoard) {
    // Drawn at (95, 0), 445 x 380: sample its inside, away from the edge lines.
    for (const auto& [x, y] : {std::pair{100, 5}, std::pair{300, 200}, std::pair{535, 375}}) {
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
        EXPECT_EQ(At(x, y), (Source{Pick(x - 95, 800, 445), Pick(y, 600, 380)}));
    }
}

TEST_F(Scene, FloorStripsMirrorThePictureTowardTheWall) {
    // Strip 1: row 505 from x 0, 635 wide, picture row 5; strip 2: row 504 from x 1, 633 wide,
    // picture row 10.
    EXPECT_EQ(At(300, 505), (Source{Pick(300, 800, 635), 5}));
    EXPECT_EQ(At(300, 504), (Source{Pick(299, 800, 633), 10}));
    // Every floor row below the wall's bottom edge line is drawn once, and the picture rows go
    // up as the floor comes forward.
    int previous = 600;
    for (int y = 382; y <= 505; ++y) {
        SCOPED_TRACE(y);
        const std::optional<Source> s = At(318, y);
        ASSERT_TRUE(s.has_value());
        EXPECT_LT(s->y, previous);
        previous = s->y;
    }
}

TEST_F(Scene, SideWallsSqueezeThePictureAndMirrorEachOther) {
    // Strip 1: x 1 and x 635, 505 high, picture column 8.
    EXPECT_EQ(At(1, 100), (Source{8, Pick(100, 600, 505)}));
    EXPECT_EQ(At(635, 100), (Source{8, Pick(100, 600, 505)}));
    // Strip 50: x 50 and x 586, 440 high, picture column 421; below it lies the floor.
    EXPECT_EQ(At(50, 200), (Source{421, Pick(200, 600, 440)}));
    EXPECT_EQ(At(586, 200), (Source{421, Pick(200, 600, 440)}));
    EXPECT_EQ(At(50, 430), (Source{421, Pick(430, 600, 440)}));
    ASSERT_TRUE(At(50, 445).has_value());
    EXPECT_NE(At(50, 445)->x, 421);
}

TEST_F(Scene, EdgesAreThreePixelBlackLines) {
    // A point on each line and the step that crosses it.
    const struct {
        const char* name;
        int x;
        int y;
        int dx;
        int dy;
    } onLines[] = {
        {"back wall left", 95, 200, 1, 0},    {"back wall right", 540, 200, 1, 0},
        {"back wall bottom", 300, 380, 0, 1}, {"left foot", 48, 443, 1, 0},
        {"right foot", 588, 443, 1, 0},
    };
    for (const auto& p : onLines) {
        SCOPED_TRACE(p.name);
        // Three pixels wide: black beside its centre, the picture two pixels further out.
        EXPECT_TRUE(Black(p.x, p.y));
        EXPECT_TRUE(Black(p.x - p.dx, p.y - p.dy));
        EXPECT_TRUE(Black(p.x + p.dx, p.y + p.dy));
        EXPECT_FALSE(Black(p.x - 3 * p.dx, p.y - 3 * p.dy));
        EXPECT_FALSE(Black(p.x + 3 * p.dx, p.y + 3 * p.dy));
    }
    // The pen goes back to one pixel for later drawing.
    EXPECT_EQ(game->backbuf.DrawWidth(), 1);
}

TEST_F(Scene, OnlyTheFieldSizedAreaIsReplaced) {
    // Outside the top-left 636 x 506 pixels the raw picture stays.
    EXPECT_EQ(At(700, 550), (Source{700, 550}));
    EXPECT_EQ(At(636, 10), (Source{636, 10}));
    EXPECT_EQ(At(10, 506), (Source{10, 506}));
}

TEST_F(Scene, BackbufHoldsTheSameScene) {
    for (int y = 0; y < 506; y += 7) {
        for (int x = 0; x < 636; x += 7) {
            ASSERT_EQ(game->backbuf.Image().At(x, y), game->background.Image().At(x, y))
                << x << ", " << y;
        }
    }
}

// The table's size is the picture size the scene uses, whole numbers taken as the floor.
TEST_F(Scene, PictureSizeComesFromTheTable) {
    const int row = Records().settings.BgIndex - 1;
    Records().backgrounds.Cell(row, 2) = 400.9;
    Records().backgrounds.Cell(row, 3) = 300.9;
    game->background.SetPicture(CodedPicture(800, 600));
    game->paintbg();
    EXPECT_EQ(At(300, 200), (Source{Pick(205, 400, 445), Pick(200, 300, 380)}));
}

// The last floor strip works out to the picture row just past the table's height, and the
// last wall strips to the column just past its width; they show the picture's own last row and
// column (and lie under the edge lines). Nothing of the scene comes from beyond the picture size
// the table gives, even where the box holds more.
TEST_F(Scene, NothingComesFromBeyondThePictureSize) {
    game->background.SetPicture(CodedPicture(820, 620));
    game->paintbg();
    for (int y = 0; y < 506; ++y) {
        for (int x = 0; x < 636; ++x) {
            const std::optional<Source> s = At(x, y);
            if (!s) continue;
            ASSERT_LT(s->x, 800) << x << ", " << y;
            ASSERT_LT(s->y, 600) << x << ", " << y;
        }
    }
}

// The picture's size is taken from the table by the run time's rules: a size no 32-bit whole
// number holds is error 6, a text that is no number error 13.
TEST_F(Scene, APictureSizeBeyondWholeNumbersIsAnError) {
    struct Case {
        const char* name;
        vb::Variant width;
        vb::ErrorNumber error;
    };
    const int row = Records().settings.BgIndex - 1;
    for (const Case& c : {Case{"-1E+300", -1e300, vb::ErrorNumber::Overflow},
                          Case{"3E+9", 3e9, vb::ErrorNumber::Overflow},
                          Case{"-2147483649", -2147483649.0, vb::ErrorNumber::Overflow},
                          Case{"wide", "wide", vb::ErrorNumber::TypeMismatch}}) {
        SCOPED_TRACE(c.name);
        Records().backgrounds.Cell(row, 2) = c.width;
        try {
            game->paintbg();
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
    }
}

}  // namespace
}  // namespace zv
