// The pictures of a frame, pixel by pixel, drawn from small synthetic pictures whose colours
// tell which picture (and which part of it) landed where.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frame_fixture.h"
#include "platform/vb/numbers.h"
#include "play/functii.h"

namespace zv {
namespace {

using testing_support::FrameFixture;

// The test ball set: 3 colours x 2 frames of 8 x 8 pixels, colours along x.
constexpr int kBallImage = 8;
// Each colour has its own red value and each frame its own blue value under a fixed green, so a
// found pixel tells which image it came from; colour 2, frame 1 is Rgb(0x51, 0xEE, 0x52).
constexpr gdi::Pixel BallPixel(int color, int frame) {
    return gdi::Rgb(static_cast<std::uint8_t>(0x11 + 0x20 * color), 0xEE,
                    static_cast<std::uint8_t>(0x22 + 0x30 * frame));
}
// Red and green carry the position cut to 8 bits, so the 1024 x 768 scene repeats its colours
// every 256 pixels; a frame pixel equal to ScenePixel(x, y) at (x, y) shows the background
// untouched there.
constexpr gdi::Pixel ScenePixel(int x, int y) {
    return gdi::Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x55);
}
// Only green changes with the frame (0 to 150 for frames 0 to 15), and blue 0x33 is shared by
// every frame, so a search on blue alone finds any explosion frame.
constexpr gdi::Pixel ExplosionPixel(int frame) {
    return gdi::Rgb(0xC8, static_cast<std::uint8_t>(frame * 10), 0x33);
}
constexpr gdi::Pixel kDotPixel = gdi::Rgb(1, 2, 0xFA);
// Every brick pixel has this blue, which no scene, ball, explosion or dot pixel uses, so the brick
// is found by its blue while its red and green follow the position.
constexpr std::uint8_t kBrickBlue = 0xAA;

// An all-zero Box is what FindBox gives when nothing matches; equality compares all five fields,
// so a count is checked along with the extent.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int count = 0;  // matching pixels
    friend bool operator==(const Box&, const Box&) = default;
};

// Lets gtest print a Box in failed expectations.
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ", " << b.width << " x " << b.height << "; "
              << b.count << " pixels)";
}

// The bounding box of the pixels of a picture's area that match.
Box FindBox(const gdi::OwnedSurface& picture, const std::function<bool(gdi::Pixel)>& match,
            gdi::Rect area) {
    // Clipping keeps the scan inside the picture when a search window crosses its edge, as the aim
    // dot windows may.
    area = area.Intersect({0, 0, picture.Width(), picture.Height()});
    // The bounds start inverted, so the first match sets all four of them.
    int left = area.right;
    int top = area.bottom;
    int right = area.left - 1;
    int bottom = area.top - 1;
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!match(picture.At(x, y))) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
            ++count;
        }
    }
    // With no match the inverted bounds would give a negative size, so an empty result is the
    // zeroed Box instead.
    if (count == 0) return {};
    // The bounds are inclusive pixel indices, so a match from x 170 to 209 is 40 wide.
    return {left, top, right - left + 1, bottom - top + 1, count};
}

std::function<bool(gdi::Pixel)> Is(gdi::Pixel p) {
    return [p](gdi::Pixel q) { return q == p; };
}

// A filled box: every pixel of the rectangle matches.
Box Filled(int left, int top, int width, int height) {
    // Because count is the full area, a FindBox result equals this only if every pixel of its
    // bounding box matched, with no holes.
    return {left, top, width, height, width * height};
}

class DrawingTest : public FrameFixture {
protected:
    // A board of 4 cells a row on a geometry of round numbers, drawn from synthetic pictures.
    void StartDrawing(int capacity = 12) {
        SharedRecords& r = Records();
        r.levelParams.ChimneyCapacity = capacity;
        Start(4);
        r.ballSet.SetColors = 3;
        r.ballSet.SetFrames = 2;
        r.ballSet.SetLayout = 0;
        r.ballSet.SetBallW = kBallImage;
        r.ballSet.SetBallH = kBallImage;
        UseTestPictures();
        BoardGeometry& g = game->geometry;
        // Four cells of 45 make BoardW 180, and three rows of 25 make BoardH 75; with BallScale
        // 0.9 a cell's ball is 40.5 x 22.5, the sizes the tests below work from.
        g.BoardX = 100;
        g.CellW = 45;
        g.BoardW = 180;
        g.CellH = 25;
        g.BoardH = 75;
        g.BallScale = 0.9;
        // The middle row has three cells; the tests place row 1's cells half a cell (22.5) to the
        // right of the other rows'.
        SetBoard({"....", "...", "...."});
        r.counters.ColorCount[3] = 1;  // not a won board, though nothing is on it
        game->player.BallColor = 0;
        game->player.BallFrame = 0;
    }

    // The ball sheet is 24 x 16 with colours along x and frames along y, matching SetLayout 0; its
    // mask is black except the top-left pixel of each image, so only that pixel lets the scene
    // through.
    void UseTestPictures() {
        // Each ball image has its top-left pixel outside the sprite: white in the mask,
        // black in the picture.
        gdi::OwnedSurface balls(3 * kBallImage, 2 * kBallImage);
        gdi::OwnedSurface masks(3 * kBallImage, 2 * kBallImage, gdi::kBlack);
        for (int color = 0; color < 3; ++color) {
            for (int frame = 0; frame < 2; ++frame) {
                for (int y = 0; y < kBallImage; ++y) {
                    for (int x = 0; x < kBallImage; ++x) {
                        const bool outside = x == 0 && y == 0;
                        balls.At(color * kBallImage + x, frame * kBallImage + y) =
                            outside ? gdi::kBlack : BallPixel(color, frame);
                        if (outside)
                            masks.At(color * kBallImage + x, frame * kBallImage + y) = gdi::kWhite;
                    }
                }
            }
        }
        game->ballset.SetPicture(std::move(balls));
        game->ballsetbw.SetPicture(std::move(masks));

        gdi::OwnedSurface scene(1024, 768);
        for (int y = 0; y < 768; ++y) {
            for (int x = 0; x < 1024; ++x) scene.At(x, y) = ScenePixel(x, y);
        }
        game->background.SetPicture(std::move(scene));

        // Red and green run with x and y, so the brick's top-left pixel is Rgb(0, 0, kBrickBlue),
        // which tells where the brick's origin lands in the frame.
        gdi::OwnedSurface brick(100, 52);
        for (int y = 0; y < 52; ++y) {
            for (int x = 0; x < 100; ++x) {
                brick.At(x, y) = gdi::Rgb(static_cast<std::uint8_t>(x),
                                          static_cast<std::uint8_t>(y), kBrickBlue);
            }
        }
        game->Brick.SetPicture(std::move(brick));

        // Sixteen 64 x 64 frames, two to a row: frame f sits at column f % 2 and row f / 2, so
        // frame 5 starts at (64, 128).
        gdi::OwnedSurface sheet(128, 512);
        for (int f = 0; f < 16; ++f) {
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 64; ++x)
                    sheet.At(64 * (f % 2) + x, 64 * (f / 2) + y) = ExplosionPixel(f);
            }
        }
        game->explozion.SetPicture(std::move(sheet));
        // An all-black mask means a drawn explosion frame is opaque across its whole square.
        game->explozionbw.SetPicture(gdi::OwnedSurface(128, 512, gdi::kBlack));
        game->ball.SetPicture(gdi::OwnedSurface(16, 16, kDotPixel));
        game->ballmask.SetPicture(gdi::OwnedSurface(16, 16, gdi::kBlack));
    }

    const gdi::OwnedSurface& Frame() { return game->backbuf.Image(); }
    // The board's area of the frame, where the cells are drawn.
    gdi::Rect BoardArea() { return {0, 0, 400, 120}; }
    // The brick pixels drawn in the board area, whatever their position colours.
    Box BrickBox() {
        return FindBox(
            Frame(), [](gdi::Pixel p) { return gdi::BlueOf(p) == kBrickBlue; }, BoardArea());
    }
};

// For colour 3 and frame 2: layout 0 takes colours along x (3 widths, 2 heights), layout 1 swaps
// them (2 widths, 3 heights), and layout 2 gives 2 widths and 2 heights; with 48 x 54 images
// layout 0 gives (144, 108).
TEST(BallSrcTest, AddressesABallImageByLayout) {
    struct Case {
        int layout;
        int ballW;
        int ballH;
        double x;
        double y;
    };
    for (const Case c :
         {Case{0, 63, 63, 189, 126}, Case{1, 63, 63, 126, 189}, Case{2, 63, 63, 126, 126},
          Case{0, 48, 54, 144, 108}, Case{1, 48, 54, 96, 162}}) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + ", " + std::to_string(c.ballW) + " x " +
                     std::to_string(c.ballH));
        BallSet set;
        set.SetLayout = c.layout;
        set.SetBallW = c.ballW;
        set.SetBallH = c.ballH;
        EXPECT_EQ(BallSrcX(set, 3, 2), c.x);
        EXPECT_EQ(BallSrcY(set, 3, 2), c.y);
    }
}

// No Reveal is set for these cells, so the frame draws them as the brick.
TEST_F(DrawingTest, ACoveredBallIsTheBrickInItsCellShrunkAboutTheCentre) {
    StartDrawing();
    game->board.Board(1, 1) = BallCode(2);
    game->board.Board(0, 0) = BallCode(1);
    game->FrameStep();
    // Cell (1, 1): left 100 + 22.5 + 45 + 2.25 = 169.75, top 25 + 1.25, size 40.5 x 22.5.
    EXPECT_EQ(FindBox(Frame(), [](gdi::Pixel p) { return gdi::BlueOf(p) == kBrickBlue; },
                      {150, 0, 300, 60}),
              Filled(170, 26, 40, 22));
    EXPECT_EQ(Frame().At(170, 26), gdi::Rgb(0, 0, kBrickBlue)) << "the brick's top-left pixel";
    // Cell (0, 0): left 102.25, top 1.25.
    EXPECT_EQ(FindBox(Frame(), [](gdi::Pixel p) { return gdi::BlueOf(p) == kBrickBlue; },
                      {0, 0, 150, 60}),
              Filled(102, 1, 40, 22));
    // The pixel just left of cell (0, 0) still shows the scene.
    EXPECT_EQ(Frame().At(101, 1), ScenePixel(101, 1));
}

// A Reveal value and AnimFrame 1 show the ball itself, in its second frame, instead of the brick.
TEST_F(DrawingTest, AnUncoveredBallKeepsTheSceneOutsideItsMask) {
    StartDrawing();
    game->board.Board(1, 1) = BallCode(2);
    game->board.Reveal(1, 1) = 1000;
    game->board.AnimFrame(1, 1) = 1;
    game->FrameStep();
    // Centre line 190, ball 22.5 high from 26.25, as wide (square images): left 178.75.
    EXPECT_EQ(FindBox(Frame(), Is(BallPixel(2, 1)), BoardArea()).left, 179);
    const Box box = FindBox(Frame(), Is(BallPixel(2, 1)), BoardArea());
    EXPECT_EQ(box.top, 26);
    EXPECT_EQ(box.width, 22);
    EXPECT_EQ(box.height, 22);
    // The image's top-left pixel is outside the sprite: its stretched block keeps the scene.
    EXPECT_EQ(Frame().At(179, 26), ScenePixel(179, 26));
    EXPECT_EQ(Frame().At(181, 28), ScenePixel(181, 28));
    EXPECT_EQ(Frame().At(182, 28), BallPixel(2, 1));
    EXPECT_EQ(Frame().At(200, 47), BallPixel(2, 1));
    // 179 + 22 = 201 is the first column past the ball.
    EXPECT_EQ(Frame().At(201, 40), ScenePixel(201, 40));
    EXPECT_EQ(BrickBox().count, 0);
}

// With Paused set, a revealed ball is still drawn as the brick, and none of its frame-0 pixels
// appear.
TEST_F(DrawingTest, APausedFrameCoversEveryBall) {
    StartDrawing();
    game->board.Board(1, 1) = BallCode(2);
    game->board.Reveal(1, 1) = 1000;
    Records().flags.Paused = true;
    game->FrameStep();
    EXPECT_EQ(BrickBox(), Filled(170, 26, 40, 22));
    EXPECT_EQ(FindBox(Frame(), Is(BallPixel(2, 0)), BoardArea()).count, 0);
}

// A chimney count equal to the capacity of 3 shows the balls without any Reveal values set.
TEST_F(DrawingTest, TheLostStateShowsEveryBallUncovered) {
    StartDrawing(3);
    game->board.Board(1, 1) = BallCode(2);
    game->board.Board(3, 2) = BallCode(1);
    game->board.Board(0, 0) = kExplodeTime;  // neither drawn nor counted down
    game->board.AnimFrame(1, 1) = 0;
    game->board.AnimFrame(3, 2) = 1;
    Records().counters.ChimneyCount = 3;
    game->clock.RevealTick = app.Now();
    game->FrameStep();
    EXPECT_EQ(BrickBox().count, 0);
    EXPECT_EQ(FindBox(Frame(), Is(BallPixel(2, 0)), BoardArea()).left, 179);
    // Cell (3, 2): centre line 100 + 135 + 22.5 = 257.5, top 50 + 1.25.
    const Box box = FindBox(Frame(), Is(BallPixel(1, 1)), BoardArea());
    EXPECT_EQ(box.left, 246);
    EXPECT_EQ(box.top, 51);
    // Blue 0x33 belongs only to explosion pixels, so no explosion is drawn for cell (0, 0).
    EXPECT_EQ(FindBox(
                  Frame(), [](gdi::Pixel p) { return gdi::BlueOf(p) == 0x33; }, BoardArea())
                  .count,
              0);
    EXPECT_EQ(game->board.Board(0, 0), kExplodeTime);
}

// The ExplodeTime setting, the cell's code and the explosion frame the drawing should show for
// them.
struct ExplosionCase {
    std::int32_t explodeTime;
    std::int32_t code;
    int frame;
    friend void PrintTo(const ExplosionCase& c, std::ostream* os) {
        *os << "{ExplodeTime " << c.explodeTime << ", code " << c.code << ", frame " << c.frame
            << "}";
    }
};

class ExplosionFrameTest : public DrawingTest,
                           public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionFrameTest, TheExplosionFrameFollowsTheCountdown) {
    const ExplosionCase& c = GetParam();
    Records().settings.ExplodeTime = c.explodeTime;
    StartDrawing();
    game->board.Board(0, 0) = c.code;
    game->clock.ExplodeTick = app.Now();
    game->FrameStep();
    // A square of the row's height (25) on the centre line 122.5, from the row's top.
    EXPECT_EQ(FindBox(Frame(), Is(ExplosionPixel(c.frame)), BoardArea()), Filled(110, 0, 25, 25));
}

// Every case fits frame = (ExplodeTime - code) / (ExplodeTime / 16), rounded half to even and held
// at 15: with 640, code 340 gives 300 / 40 = 7.5 and frame 8.
INSTANTIATE_TEST_SUITE_P(Cases, ExplosionFrameTest,
                         ::testing::ValuesIn(std::vector<ExplosionCase>{
                             {32, 32, 0},    // the explosion starts with its first frame
                             {32, 31, 0},    // 0.5: ties go to the even frame
                             {32, 29, 2},    // 1.5
                             {32, 5, 14},    // 13.5
                             {32, 3, 14},    // 14.5
                             {32, 1, 15},    // 15.5 rounds to 16, the last frame is 15
                             {640, 21, 15},  // 15.475
                             {640, 20, 15},  // exactly ExplodeTime / 32
                             {640, 19, 15},  // below ExplodeTime / 32
                             {640, 340, 8},  // 7.5
                             {640, 360, 7},
                         }),
                         [](const auto& param) {
                             return "Time" + std::to_string(param.param.explodeTime) + "Code" +
                                    std::to_string(param.param.code);
                         });

// The parameter is the first aim dot's size.
class AimDotTest : public DrawingTest, public ::testing::WithParamInterface<int> {};

TEST_P(AimDotTest, TheFourDotsShrinkTowardTheBall) {
    const int size = GetParam();
    // The smaller dots are 3/4 of the first: 8 gives 6, and 10 gives 7.5, which rounds to 8.
    const int small = size == 8 ? 6 : 8;  // 3 * 10 / 4 = 7.5 goes to 8
    StartDrawing();
    game->geometry.AimDotSize = static_cast<std::int16_t>(size);
    game->player.AimX = 0;
    game->player.AimY = 100;
    game->FrameStep();

    const double fieldW = game->field.ScaleWidth();
    // A resting ball is a row's height times BallScale, scaled by the field's width over BoardW
    // 180; the aim starts half of one above the field's bottom.
    const double restingBall = 25 * 0.9 * fieldW / 180;
    const double originY = game->field.ScaleHeight() - restingBall / 2;
    const int column = static_cast<int>(fieldW / 2);
    for (int dot = 0; dot < 4; ++dot) {
        SCOPED_TRACE("dot " + std::to_string(dot));
        // With AimX 0 and AimY 100, the aim is straight up and the dots sit 100, 80, 60 and 40
        // above the origin.
        const int centreY = static_cast<int>(originY - 100 * (5 - dot) / 5.0);
        const Box box =
            FindBox(Frame(), Is(kDotPixel), {column - 12, centreY - 9, column + 12, centreY + 10});
        EXPECT_EQ(box.width, dot == 0 ? size : small);
        EXPECT_EQ(box.height, dot == 0 ? size : small);
        EXPECT_EQ(box.count, box.width * box.height);
        // Dot 0 is placed by half its size, the others by 3/8 of the first dot's size.
        const double offset = dot == 0 ? size / 2.0 : 3.0 * size / 8;
        EXPECT_EQ(box.left, static_cast<int>(vb::RoundHalfEven(fieldW / 2 - offset)));
        EXPECT_EQ(box.top,
                  static_cast<int>(vb::RoundHalfEven(originY - 100 * (5 - dot) / 5.0 - offset)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AimDotTest, ::testing::Values(8, 10),
                         [](const auto& param) { return "Size" + std::to_string(param.param); });

TEST_F(DrawingTest, ThePlayersBallAppearsOnceThePlayClockPassesTheRevealTime) {
    StartDrawing();
    game->player.BallColor = 1;
    game->player.BallFrame = 1;
    const gdi::Rect whole{0, 0, Frame().Width(), Frame().Height()};
    // The elapsed time equals RevealTime exactly here, which is not yet enough, and one tick more
    // below shows the ball.
    game->clock.ClockBase = app.Now() - static_cast<std::uint32_t>(RevealTime());
    game->FrameStep();
    EXPECT_EQ(FindBox(Frame(), Is(BallPixel(1, 1)), whole).count, 0);

    game->clock.ClockBase -= 1;
    game->FrameStep();
    const PlayerBall& p = game->player;
    const Box box = FindBox(Frame(), Is(BallPixel(1, 1)), whole);
    // The ball's right edge is its rounded left plus its rounded width, as the drawing places it.
    EXPECT_EQ(box.left + box.width, static_cast<int>(vb::RoundHalfEven(p.BallX - p.BallW / 2)) +
                                        static_cast<int>(vb::RoundHalfEven(p.BallW)));
    EXPECT_EQ(box.top + box.height, static_cast<int>(vb::RoundHalfEven(p.BallY - p.BallH / 2)) +
                                        static_cast<int>(vb::RoundHalfEven(p.BallH)));
    // A board ball is 22 pixels wide, so this also tells the player's ball from a board ball.
    EXPECT_GT(box.width, 25) << "larger than a board ball";
}

// With Bouncing and LastHit set, the thrown ball is drawn at the board ball size of 22.5 x 22.5.
TEST_F(DrawingTest, TheBouncingBallIsABoardBallCentredOnItsPoint) {
    StartDrawing();
    game->thrown.Bouncing = true;
    game->thrown.LastHit = true;
    game->thrown.DropX = 300;
    game->thrown.DropY = 400;
    game->thrown.DropColor = 2;
    game->FrameStep();
    // 22.5 x 22.5 centred on (300, 400): from 288.75.
    const Box box = FindBox(Frame(), Is(BallPixel(2, 0)), {250, 350, 350, 450});
    // The left 288.75 gives 289, the size 22.5 gives 22, and so the right edge is 311.
    EXPECT_EQ(box.left + box.width, 289 + 22);
    EXPECT_EQ(box.top + box.height, 389 + 22);
}

// With capacity 10 the ball drops one slot per frame, and its image is the tube height over 10 on
// each side.
TEST_F(DrawingTest, TheFallingBallPassesTheChimneySlotsFromTheTop) {
    StartDrawing(10);
    game->thrown.Dropping = true;
    game->thrown.DropY = 0;
    game->thrown.DropColor = 1;
    const double width = game->chimney.ScaleWidth();
    const double height = game->chimney.ScaleHeight();
    const gdi::Rect tube{0, 0, ChimneyW(), ChimneyH()};
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        game->FrameStep();
        const Box box = FindBox(game->chimney.Image(), Is(BallPixel(1, 0)), tube);
        // The ball's left is 21/128 of the tube's width.
        EXPECT_EQ(box.left + box.width, static_cast<int>(vb::RoundHalfEven(width * 21 / 128)) +
                                            static_cast<int>(vb::RoundHalfEven(height / 10)));
        EXPECT_EQ(box.top + box.height, static_cast<int>(vb::RoundHalfEven(height * slot / 10)) +
                                            static_cast<int>(vb::RoundHalfEven(height / 10)));
        // The stack picture gets the ball only in the frame where it reaches the last slot, 9.
        EXPECT_EQ(FindBox(game->chimneygb.Image(), Is(BallPixel(1, 0)), tube).count,
                  slot == 9 ? box.count : 0)
            << "only the landed ball joins the stack picture";
    }
    // Ten frames are enough for a ball dropped from the top of a 10-slot tube to land.
    EXPECT_FALSE(game->thrown.Dropping);
}

// After the throw the ball at index 0 is gone and the other two move down a slot: index 1's colour
// ends in the bottom slot 9, and index 2's in slot 8.
TEST_F(DrawingTest, ABonusRedrawsTheRemainingStackFromTheBottom) {
    Records().levelParams.BonusEvery = 1;
    StartDrawing(10);
    SetBoard({"21..", "...", "...."});
    Records().counters.ChimneyCount = 3;
    game->board.ChimneyBalls(0) = 0;
    game->board.ChimneyBalls(1) = 1;
    game->board.ChimneyBalls(2) = 2;
    game->player.BallColor = 2;
    ThrowAt(0, 0);
    game->FrameStep();
    ASSERT_EQ(Records().counters.ChimneyCount, 2);
    const double height = game->chimney.ScaleHeight();
    const gdi::Rect tube{0, 0, ChimneyW(), ChimneyH()};
    const auto colour = [](int color) {
        // The pixels are compared under a mask rather than exactly, so a colour is found by the
        // masked part of its frame-0 pixel.
        return [color](gdi::Pixel p) { return (p & 0xFFFF00) == (BallPixel(color, 0) & 0xFFFF00); };
    };
    EXPECT_EQ(FindBox(game->chimney.Image(), colour(0), tube).count, 0);
    const Box bottom = FindBox(game->chimney.Image(), colour(1), tube);
    const Box above = FindBox(game->chimney.Image(), colour(2), tube);
    EXPECT_EQ(bottom.top + bottom.height, static_cast<int>(vb::RoundHalfEven(height * 9 / 10)) +
                                              static_cast<int>(vb::RoundHalfEven(height / 10)));
    EXPECT_EQ(above.top + above.height, static_cast<int>(vb::RoundHalfEven(height * 8 / 10)) +
                                            static_cast<int>(vb::RoundHalfEven(height / 10)));
}

// Drawing takes whole pixels by the run time's rule: a ball image placed beyond the 32-bit range
// (a ball set of 1E+12-pixel images, in proportion, so the layout takes it) is error 6, not a
// picture cut from wherever the machine's conversion lands.
TEST_F(DrawingTest, ABallImageBeyondWholePixelsIsAnOverflow) {
    StartDrawing();
    // Square 1E+12-pixel images keep the layout in proportion, so the overflow comes from turning
    // the source position into whole pixels.
    Records().ballSet.SetBallW = 1e12;
    Records().ballSet.SetBallH = 1e12;
    game->board.Board(1, 1) = BallCode(2);
    game->board.Reveal(1, 1) = 1000;
    // The frame must throw a run time error with the Overflow number; a frame that draws without
    // error fails the test.
    try {
        game->FrameStep();
        ADD_FAILURE() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::ErrorNumber::Overflow);
    }
}

}  // namespace
}  // namespace zv
