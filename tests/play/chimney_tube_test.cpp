// A full chimney drawn by the game stands inside the tube picture: every ball of every level's
// chimney, on screens large and small and with every ball set of the program folder, lies on
// the tube's glass and hollow, never on its brass or on the stone behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/data_files.h"
#include "game_fixture.h"
#include "platform/gdi/blit.h"
#include "platform/vb/runtime_error.h"

namespace zv {
namespace {

using testing_support::GameFixture;

// Every ball image of the test pictures is this colour edge to edge, with an all-black mask,
// so a drawn ball covers its whole rectangle in it.
constexpr gdi::Pixel kBallMarker = gdi::Rgb(255, 0, 255);

// The tube picture paints its inside, the glass and the hollow, in cool colours (more blue than
// red) and its brass and the stone around it in warm ones.
bool OnTubeInside(gdi::Pixel p) {
    return gdi::BlueOf(p) > gdi::RedOf(p);
}

struct ScreenSize {
    int width;
    int height;
    friend void PrintTo(const ScreenSize& s, std::ostream* os) {
        *os << s.width << "x" << s.height;
    }
};

// The pixels of a chimney picture that a ball covers, and those of them the empty tube does
// not show as its inside.
struct Coverage {
    int covered = 0;
    int rowsCovered = 0;
    int topRow = -1;  // the first row with a ball pixel
    int astray = 0;
    gdi::Rect astrayBox{};  // bounding box of the stray pixels
};

class ChimneyTube : public GameFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    ChimneyTube() : GameFixture(GetParam().width, GetParam().height) {}

    // The levels' capacities, in the order of the level file.
    std::vector<std::int32_t> Capacities() {
        std::vector<std::int32_t> capacities;
        for (int level = 1;; ++level) {
            LevelParams params;
            try {
                ReadLevelFile(context.PathOf("\\Level.cfg"), level, params);
            } catch (const vb::RuntimeError& e) {
                if (e.Number() != vb::ErrorNumber::InputPastEndOfFile) throw;
                return capacities;
            }
            capacities.push_back(params.ChimneyCapacity);
        }
    }

    // Reads ball set `index` of the list (counting from 1); returns the number of sets.
    int ReadBallSet(int index) {
        Records().settings.SetIndex = index;
        ReadBallSetList(context.PathOf("\\Graphics\\sets\\Sets.cfg"), Records().ballSet,
                        Records().settings);
        return static_cast<int>(Records().settings.SetIndex.ToNumber());
    }

    // A game right after its start with the level's board and chimney and the current set's
    // ball sizes, drawn from the marker pictures.
    void Start(std::int32_t capacity) {
        SharedRecords& r = Records();
        r.levelParams.BoardSize = 8;
        r.levelParams.ChimneyCapacity = capacity;
        game->Form_Activate();
        const int ballW = static_cast<int>(r.ballSet.SetBallW.ToNumber());
        const int ballH = static_cast<int>(r.ballSet.SetBallH.ToNumber());
        // Room for 20 colours by 20 frames, whichever way the set lays them out.
        game->ballset.SetPicture(gdi::OwnedSurface(20 * ballW, 20 * ballH, kBallMarker));
        game->ballsetbw.SetPicture(gdi::OwnedSurface(20 * ballW, 20 * ballH, gdi::kBlack));
        context.random.Seed(7);
        game->FillBoard();
        r.counters.ChimneyCount = 0;
        // The empty tube, as a new game draws it: the whole picture over the chimney's size.
        gdi::StretchBlt(game->chimneygb.Hdc().surface, 0, 0, ChimneyW(), ChimneyH(),
                        game->chimneybg.Hdc().surface, 0, 0, 128, 512, gdi::Rop::SrcCopy);
        emptyTube = Picture(game->chimneygb);
        game->NextBall();
        game->thrown = {};
        r.flags = {};
        r.flags.GameActive = true;
        r.counters.Score = r.counters.Moves = r.counters.Matches = 0;
        r.counters.BonusCounter = 0;
        game->clock.RevealTick = game->clock.ClockBase = game->clock.AnimTick = app.Now();
        game->clock.ExplodeTick = game->clock.ExplodeNow = app.Now();
    }

    // Drops a ball from slot `from` and runs frames until it lands, calling afterEachFrame
    // after each; returns the number of frames.
    int DropFrom(int from, std::int32_t color, const std::function<void()>& afterEachFrame) {
        game->thrown.Dropping = true;
        game->thrown.DropY = from;
        game->thrown.DropColor = color;
        int frames = 0;
        while (game->thrown.Dropping && frames <= Records().levelParams.ChimneyCapacity) {
            game->FrameStep();
            ++frames;
            afterEachFrame();
        }
        return frames;
    }

    // The pixels of the empty tube that are not its inside.
    int OffInside(const gdi::OwnedSurface& picture) {
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                count += OnTubeInside(picture.At(x, y)) ? 0 : 1;
            }
        }
        return count;
    }

    int ChimneyW() { return static_cast<int>(game->chimney.ScaleWidth()); }
    int ChimneyH() { return static_cast<int>(game->chimney.ScaleHeight()); }

    // The chimney-sized top-left part of a picture box's image.
    gdi::OwnedSurface Picture(const forms::PictureBox& box) {
        gdi::OwnedSurface copy(ChimneyW(), ChimneyH());
        for (int y = 0; y < ChimneyH(); ++y) {
            for (int x = 0; x < ChimneyW(); ++x) copy.At(x, y) = box.Image().At(x, y);
        }
        return copy;
    }

    // Where the visible chimney shows a ball, against the empty tube below it.
    Coverage Cover() {
        const gdi::OwnedSurface shown = Picture(game->chimney);
        Coverage c;
        int left = ChimneyW();
        int top = ChimneyH();
        int right = -1;
        int bottom = -1;
        for (int y = 0; y < ChimneyH(); ++y) {
            bool rowCovered = false;
            for (int x = 0; x < ChimneyW(); ++x) {
                if (shown.At(x, y) != kBallMarker) continue;
                rowCovered = true;
                ++c.covered;
                if (OnTubeInside(emptyTube.At(x, y))) continue;
                ++c.astray;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
            if (rowCovered && c.topRow < 0) c.topRow = y;
            c.rowsCovered += rowCovered ? 1 : 0;
        }
        if (c.astray > 0) c.astrayBox = {left, top, right + 1, bottom + 1};
        return c;
    }

    std::string Describe(const Coverage& c) {
        const gdi::Rect& b = c.astrayBox;
        return std::to_string(c.astray) + " of " + std::to_string(c.covered) +
               " ball pixels off the tube's inside, within x " + std::to_string(b.left) + " to " +
               std::to_string(b.right - 1) + ", y " + std::to_string(b.top) + " to " +
               std::to_string(b.bottom - 1) + " of the " + std::to_string(ChimneyW()) + " x " +
               std::to_string(ChimneyH()) + " chimney";
    }

    gdi::OwnedSurface emptyTube;
};

TEST_P(ChimneyTube, EveryLevelsFullChimneyStandsInsideTheTube) {
    const std::vector<std::int32_t> capacities = Capacities();
    ASSERT_FALSE(capacities.empty());
    const int sets = ReadBallSet(99);  // an index past the list's end is lowered to its count
    ASSERT_GE(sets, 1);
    for (int set = 1; set <= sets; ++set) {
        ReadBallSet(set);
        for (const std::int32_t capacity : capacities) {
            SCOPED_TRACE("ball set " + std::to_string(set) + ", capacity " +
                         std::to_string(capacity));
            Start(capacity);
            // The tube has brass and stone around its inside, or the checks below say nothing.
            ASSERT_GT(OffInside(emptyTube), 0);

            // The first ball falls through every slot from the top.
            int frame = 0;
            const int frames = DropFrom(0, 0, [&] {
                ++frame;
                const Coverage c = Cover();
                EXPECT_GT(c.covered, 0) << "frame " << frame;
                EXPECT_EQ(c.astray, 0)
                    << "the falling ball in frame " << frame << ": " << Describe(c);
            });
            EXPECT_EQ(frames, capacity);
            // The others land straight on the stack, up to the top slot.
            for (std::int32_t count = 1; count < capacity; ++count) {
                ASSERT_EQ(Records().counters.ChimneyCount, count);
                ASSERT_EQ(DropFrom(capacity - 1 - count, count % 3, [] {}), 1);
            }
            ASSERT_EQ(Records().counters.ChimneyCount, capacity);
            const Coverage full = Cover();
            // The slots run from the top row down; where one ends and the next begins, a
            // rounding may leave a row between them.
            EXPECT_EQ(full.topRow, 0);
            EXPECT_GE(full.rowsCovered, ChimneyH() - capacity) << "a full chimney fills its height";
            EXPECT_EQ(full.astray, 0) << "the full chimney: " << Describe(full);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ChimneyTube,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768},
                                           ScreenSize{1280, 720}, ScreenSize{1366, 768},
                                           ScreenSize{1920, 1080}, ScreenSize{2560, 1440}),
                         [](const auto& p) {
                             return std::to_string(p.param.width) + "x" +
                                    std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace zv
