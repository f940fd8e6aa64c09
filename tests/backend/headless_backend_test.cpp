/*
 * Tests HeadlessBackend, a backend that runs on a virtual millisecond clock and a scripted queue
 * of input events, and records what the program shows and plays. A script is built with At, After,
 * Idle and helpers such as Click, Type and HoldKey. WaitEvent then moves the clock forward to the
 * next due event or to the deadline. PollEvent only hands out events already due and never moves
 * the clock. Present keeps a copy of the screen, which SaveScreenshot writes as a PNG. Sounds, the
 * cursor and message boxes are kept in lists the tests read back.
 */
#include "platform/backend/headless_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture_writer.h"
#include "support/test_folder.h"

namespace zv::backend {
namespace {

namespace fs = std::filesystem;
using gdi::Rgb;

// 256 ms before the 32-bit millisecond clock wraps to zero (0xFFFFFF00 + 0x100 = 0x100000000,
// which is 0), so a backend started here has its deadlines and events cross the wrap.
constexpr std::uint32_t kNearWrap = 0xFFFFFF00u;

std::uint32_t Now(HeadlessBackend& headless) {
    return headless.GetClock().NowMs();
}

// One delivered event with the clock reading at the moment it came; the defaulted == lets a whole
// drained run be compared with an expected vector.
struct Timed {
    std::uint32_t timeMs;
    Event event;
    friend bool operator==(const Timed&, const Timed&) = default;
};

// Lets the program wait for everything left in the script, noting when each event came.
std::vector<Timed> Drain(HeadlessBackend& headless) {
    std::vector<Timed> out;
    // While events remain, a wait with no deadline jumps the clock to the next one and returns it,
    // so the optional is always filled here.
    while (!headless.ScriptDone()) {
        std::optional<Event> e = headless.WaitEvent(std::nullopt);
        out.push_back({Now(headless), std::move(*e)});
    }
    return out;
}

// A plain press with no modifiers; the false marks it as not a repeat, unlike the repeats in the
// held-key test.
Event Key(int code) {
    return KeyDown{code, 0, false};
}

// ---- virtual time ----

TEST(HeadlessTimeTest, WaitingWithNothingScriptedMovesTheClockExactlyToTheDeadline) {
    struct Case {
        std::uint32_t start, deadline, expected;
    };
    // Across the wrap, 0x40 lies 0x140 ms after kNearWrap, so the clock ends at 0x40; kNearWrap -
    // 1 lies 1 ms behind, counts as passed, and the clock stays at kNearWrap.
    const Case cases[] = {
        {0, 16, 16},
        {1000, 1000, 1000},                     // a deadline of now returns at once
        {kNearWrap, 0x40, 0x40},                // across the wrap
        {kNearWrap, kNearWrap - 1, kNearWrap},  // a deadline passed: the clock never goes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.start << " -> " << c.deadline);
        // Arguments are screen width, height and the clock's starting time.
        HeadlessBackend headless(8, 8, c.start);
        EXPECT_EQ(headless.WaitEvent(c.deadline), std::nullopt);
        EXPECT_EQ(Now(headless), c.expected);
    }
}

TEST(HeadlessTimeTest, AnEventBeforeTheDeadlineComesWithTheClockAtItsTime) {
    HeadlessBackend headless(8, 8);
    headless.At(100, Key(65));
    EXPECT_EQ(headless.WaitEvent(500), Key(65));
    EXPECT_EQ(Now(headless), 100u);
    // With the script now empty, the wait runs the clock all the way to the deadline.
    EXPECT_EQ(headless.WaitEvent(500), std::nullopt);
    EXPECT_EQ(Now(headless), 500u);
}

TEST(HeadlessTimeTest, AnEventAfterTheDeadlineWaitsForTheNextWait) {
    HeadlessBackend headless(8, 8);
    headless.At(800, Key(65));
    EXPECT_EQ(headless.WaitEvent(500), std::nullopt);
    EXPECT_EQ(Now(headless), 500u);
    // The event at 800 stays queued after a wait that ended before it.
    EXPECT_EQ(headless.PendingEvents(), 1u);
    EXPECT_EQ(headless.WaitEvent(800), Key(65)) << "an event exactly at the deadline comes";
    EXPECT_EQ(Now(headless), 800u);
}

TEST(HeadlessTimeTest, PollingNeverMovesTheClock) {
    HeadlessBackend headless(8, 8, 200);
    headless.At(200, Key(1));
    headless.At(250, Key(2));
    // An event scheduled at exactly the current time, 200, counts as due.
    EXPECT_EQ(headless.PollEvent(), Key(1)) << "due now";
    EXPECT_EQ(headless.PollEvent(), std::nullopt);
    EXPECT_EQ(headless.PollEvent(), std::nullopt);
    EXPECT_EQ(Now(headless), 200u);
    EXPECT_EQ(headless.WaitEvent(240), std::nullopt);
    // The clock stands at 240 and the event is at 250, so it is not yet due.
    EXPECT_EQ(headless.PollEvent(), std::nullopt) << "10 ms early";
    EXPECT_EQ(headless.WaitEvent(std::nullopt), Key(2));
    EXPECT_EQ(Now(headless), 250u);
}

TEST(HeadlessTimeTest, AnEventScheduledInThePastIsDueAtOnce) {
    HeadlessBackend headless(8, 8);
    // Runs the clock to 1000 first, so both events below are added already in the past.
    headless.WaitEvent(1000);
    headless.At(500, Key(1));
    headless.At(600, Key(2));
    EXPECT_EQ(headless.PollEvent(), Key(1));
    EXPECT_EQ(headless.WaitEvent(std::nullopt), Key(2));
    EXPECT_EQ(Now(headless), 1000u) << "the clock never goes back";
}

TEST(HeadlessTimeTest, APassedDeadlineStillDeliversADueEventButWaitsForNothing) {
    HeadlessBackend headless(8, 8, 1000);
    headless.At(1000, Key(1));
    headless.At(1005, Key(2));
    // The deadline 990 is behind the clock, yet the event due at 1000 is still delivered; the one
    // at 1005 is not waited for, and the clock neither goes back to 990 nor forward.
    EXPECT_EQ(headless.WaitEvent(990), Key(1));
    EXPECT_EQ(headless.WaitEvent(990), std::nullopt);
    EXPECT_EQ(Now(headless), 1000u);
}

TEST(HeadlessTimeTest, EventsAtTheSameTimeKeepTheOrderTheyWereAddedIn) {
    HeadlessBackend headless(8, 8);
    // Added out of time order; they are drained by time, and ties keep the order they were added
    // in.
    headless.At(10, Key(1));
    headless.At(5, Key(2));
    headless.At(10, Key(3));
    headless.At(5, Key(4));
    headless.At(10, Key(5));
    const std::vector<Timed> expected = {
        {5, Key(2)}, {5, Key(4)}, {10, Key(1)}, {10, Key(3)}, {10, Key(5)}};
    EXPECT_EQ(Drain(headless), expected);
}

TEST(HeadlessTimeTest, AfterAndIdleChainFromTheLastScriptedTime) {
    HeadlessBackend headless(8, 8);
    // Script time runs 100, 150, then At sets it to 1000, then 1010, Idle 40 gives 1050, After(0)
    // stays 1050, At sets 20, and After(5) gives 25.
    headless.After(100, Key(1));
    headless.After(50, Key(2));
    headless.At(1000, Key(3));
    headless.After(10, Key(4));
    headless.Idle(40);
    headless.After(0, Key(5));
    headless.At(20, Key(6));  // At moves the script time back to its own time
    headless.After(5, Key(7));
    const std::vector<Timed> expected = {{20, Key(6)},  {25, Key(7)},   {100, Key(1)},
                                         {150, Key(2)}, {1000, Key(3)}, {1010, Key(4)},
                                         {1050, Key(5)}};
    EXPECT_EQ(Drain(headless), expected);
}

TEST(HeadlessTimeTest, AfterCountsFromNowOnceTheClockHasPassedTheScript) {
    HeadlessBackend headless(8, 8);
    // The clock reaches 5000, past the script's last time of 100, so the later After(10) counts
    // from 5000 and lands at 5010.
    headless.After(100, Key(1));
    EXPECT_EQ(headless.WaitEvent(5000), Key(1));
    EXPECT_EQ(headless.WaitEvent(5000), std::nullopt);
    headless.After(10, Key(2));
    EXPECT_EQ(Drain(headless), (std::vector<Timed>{{5010, Key(2)}}));
}

TEST(HeadlessTimeTest, TheScriptStaysInOrderAcrossTheWrap) {
    HeadlessBackend headless(8, 8, kNearWrap);
    headless.At(0x10, Key(1));         // after the wrap
    // Events are ordered by their distance from now rather than by raw value, so 0xFFFFFFF0 comes
    // before 0x10.
    headless.At(0xFFFFFFF0u, Key(2));  // before it, though a larger number
    headless.After(0x30, Key(3));      // 0xFFFFFFF0 + 0x30 wraps to 0x20
    EXPECT_EQ(headless.PollEvent(), std::nullopt);
    // The deadline 0x5 lies past the wrap, so the event at 0xFFFFFFF0 is due first.
    EXPECT_EQ(headless.WaitEvent(0x5), Key(2));
    EXPECT_EQ(Now(headless), 0xFFFFFFF0u);
    // The next event, 0x10, lies beyond the deadline 0x5, so the clock stops at 0x5 with nothing.
    EXPECT_EQ(headless.WaitEvent(0x5), std::nullopt);
    EXPECT_EQ(Now(headless), 0x5u);
    const std::vector<Timed> expected = {{0x10, Key(1)}, {0x20, Key(3)}};
    EXPECT_EQ(Drain(headless), expected);
}

TEST(HeadlessTimeTest, WaitingForeverOnAFinishedScriptEndsTheInput) {
    HeadlessBackend headless(8, 8, 300);
    EXPECT_TRUE(headless.ScriptDone());
    headless.At(400, Key(1));
    EXPECT_FALSE(headless.ScriptDone());
    EXPECT_EQ(headless.WaitEvent(std::nullopt), Key(1));
    EXPECT_TRUE(headless.ScriptDone());
    // Once the script is finished, every wait with no deadline yields EndOfInput instead of
    // blocking, and keeps yielding it.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(headless.WaitEvent(std::nullopt), Event{EndOfInput{}});
        EXPECT_EQ(Now(headless), 400u) << "the clock stays where the script ended";
    }
    EXPECT_EQ(headless.PollEvent(), std::nullopt) << "polling never makes up an end of input";
}

// ---- script helpers ----

TEST(HeadlessScriptTest, HelpersScriptAUserSession) {
    HeadlessBackend headless(8, 8, 1000);
    // Script time moves from 1000 to 1500; each helper then places its events at the current
    // script time.
    headless.Idle(500);
    // A click expands to a move to the spot, a press and a release, all at the same time and with
    // the same button and modifiers.
    headless.Click(10, 20, kRightButton, kShiftMask);
    headless.Idle(100);
    headless.KeyPress(27);
    // One TextInput per UTF-8 character, so the two bytes of e-acute stay together; typing adds no
    // key events.
    headless.Type("a\xC3\xA9!");  // a, e-acute (two bytes), !
    headless.Idle(5);
    headless.MoveMouse(3, 4);
    // With no button given, Click uses the left button and no modifiers.
    headless.Click(7, 8);
    headless.Quit();
    // 3 for the first click, 2 for the key press, 3 typed characters, 1 move, 3 for the second
    // click and 1 quit make 13.
    EXPECT_EQ(headless.PendingEvents(), 13u);
    const std::vector<Timed> expected = {
        {1500, MouseMove{10, 20, 0, kShiftMask}},
        {1500, MouseDown{10, 20, kRightButton, kShiftMask, 1}},
        {1500, MouseUp{10, 20, kRightButton, kShiftMask}},
        {1600, KeyDown{27, 0, false}},
        {1600, KeyUp{27, 0}},
        {1600, TextInput{"a"}},
        {1600, TextInput{"\xC3\xA9"}},
        {1600, TextInput{"!"}},
        {1605, MouseMove{3, 4, 0, 0}},
        {1605, MouseMove{7, 8, 0, 0}},
        {1605, MouseDown{7, 8, kLeftButton, 0, 1}},
        {1605, MouseUp{7, 8, kLeftButton, 0}},
        {1605, Quit{}},
    };
    EXPECT_EQ(Drain(headless), expected);
}

// A held key: the press, repeats from half a second on at 33 ms while it is held, the release.
TEST(HeadlessScriptTest, AHeldKeyRepeatsUntilItIsReleased) {
    HeadlessBackend headless(8, 8, 1000);
    headless.Idle(100);
    // Pressed at 1100; repeats come at 1600, 1633, 1666 and 1699; the next one would be 1732, past
    // the release at 1700.
    headless.HoldKey(27, 600, kShiftMask);
    // KeyPress adds no time, so it and the next hold start at 1700.
    headless.KeyPress(65);
    // With text given, each press and each repeat is followed by a TextInput; held until 2240, so
    // it repeats at 2200 and 2233 only.
    headless.HoldKey(65, 540, 0, "a");
    // Released at 2740, exactly when the first repeat would come; the release wins and no repeat
    // is sent.
    headless.HoldKey(66, 500);  // released as the first repeat would come
    const std::vector<Timed> expected = {
        {1100, KeyDown{27, kShiftMask, false}},
        {1600, KeyDown{27, kShiftMask, true}},
        {1633, KeyDown{27, kShiftMask, true}},
        {1666, KeyDown{27, kShiftMask, true}},
        {1699, KeyDown{27, kShiftMask, true}},
        {1700, KeyUp{27, kShiftMask}},
        {1700, KeyDown{65, 0, false}},
        {1700, KeyUp{65, 0}},
        {1700, KeyDown{65, 0, false}},
        {1700, TextInput{"a"}},
        {2200, KeyDown{65, 0, true}},
        {2200, TextInput{"a"}},
        {2233, KeyDown{65, 0, true}},
        {2233, TextInput{"a"}},
        {2240, KeyUp{65, 0}},
        {2240, KeyDown{66, 0, false}},
        {2740, KeyUp{66, 0}},
    };
    EXPECT_EQ(Drain(headless), expected);
}

// ---- screen ----

TEST(HeadlessScreenTest, PresentKeepsACopyOfTheScreen) {
    HeadlessBackend headless(3, 2);
    EXPECT_TRUE(headless.LastScreen().Empty());
    // The screen is a view into a wider picture, so its rows are not packed.
    gdi::OwnedSurface big(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            big.At(x, y) =
                Rgb(static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 7);
    }
    // The screen is the 3x2 region at (1,1), so screen pixel (x, y) is big's pixel (x + 1, y + 1).
    headless.Present(big.View().Subregion(gdi::Rect::FromSize(1, 1, 3, 2)));
    // Overwriting the source after Present shows that LastScreen holds its own copy.
    big.View().Fill(gdi::kWhite);

    ASSERT_EQ(headless.LastScreen().Width(), 3);
    ASSERT_EQ(headless.LastScreen().Height(), 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(headless.LastScreen().At(x, y),
                      Rgb(static_cast<std::uint8_t>((x + 1) * 40),
                          static_cast<std::uint8_t>((y + 1) * 60), 7));
        }
    }
    EXPECT_EQ(headless.PresentCount(), 1);
    headless.Present(big.View().Subregion(gdi::Rect::FromSize(0, 0, 3, 2)));
    EXPECT_EQ(headless.LastScreen(), gdi::OwnedSurface(3, 2, gdi::kWhite));
    EXPECT_EQ(headless.PresentCount(), 2);
}

TEST(HeadlessScreenTest, AfterTheFirstScreenOnlyTheChangedPartsAreTaken) {
    HeadlessBackend headless(6, 4);
    gdi::OwnedSurface first(6, 4, gdi::Rgb(1, 2, 3));
    const gdi::Rect corner = gdi::Rect::FromSize(0, 0, 1, 1);
    // Even with only the corner marked as changed, the first Present copies the whole screen,
    // because there is no earlier one to keep.
    headless.Present(first.View(), std::span<const gdi::Rect>(&corner, 1));
    EXPECT_EQ(headless.LastScreen(), first) << "the first screen is taken whole";

    gdi::OwnedSurface second(6, 4, gdi::Rgb(9, 9, 9));
    const gdi::Rect changed = gdi::Rect::FromSize(2, 1, 3, 2);
    // Only the marked rectangle, columns 2 to 4 and rows 1 to 2, is copied from second; every
    // other pixel keeps first's colour.
    headless.Present(second.View(), std::span<const gdi::Rect>(&changed, 1));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(headless.LastScreen().At(x, y),
                      changed.Contains(x, y) ? second.At(x, y) : first.At(x, y))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(headless.PresentCount(), 2);
}

TEST(HeadlessScreenTest, AScreenOfTheWrongSizeIsRefused) {
    HeadlessBackend headless(3, 2);
    gdi::OwnedSurface wrong(2, 3);
    // A 2x3 surface for a 3x2 backend is rejected and not counted as presented.
    EXPECT_THROW(headless.Present(wrong), std::invalid_argument);
    EXPECT_EQ(headless.PresentCount(), 0);
    // A zero width is rejected at construction.
    EXPECT_THROW(HeadlessBackend(0, 10), std::invalid_argument);
}

// ---- screenshots ----

class ScreenshotTest : public testing::Test {
protected:
    static fs::path Dir() { return testing_support::TestFolder(); }

    // Twelve pixels that differ in every channel, so a swap of red and blue or a shifted row
    // shows.
    static gdi::OwnedSurface Known4x3() {
        gdi::OwnedSurface s(4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Red steps by column (10, 70, 130, 190), green by row (200, 130, 60), and blue by
                // pixel index (5 to 225), so each of the twelve pixels is unique.
                s.At(x, y) = Rgb(static_cast<std::uint8_t>(10 + 60 * x),
                                 static_cast<std::uint8_t>(200 - 70 * y),
                                 static_cast<std::uint8_t>(5 + 20 * (x + 4 * y)));
            }
        }
        return s;
    }

    static std::vector<unsigned char> ReadBytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The file's pixels as SDL_image reads them back.
    static gdi::OwnedSurface LoadBack(const fs::path& png) {
        // The deleter frees the surface on every return path, the early failure included.
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(png.c_str()),
                                                                    SDL_FreeSurface);
        if (!loaded) {
            ADD_FAILURE() << "IMG_Load: " << IMG_GetError();
            return {};
        }
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> xrgb(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0), SDL_FreeSurface);
        gdi::OwnedSurface out(xrgb->w, xrgb->h);
        for (int y = 0; y < xrgb->h; ++y) {
            // Rows are stepped by pitch, since a row can be padded beyond 4 * w bytes.
            const auto* row = static_cast<const std::uint8_t*>(xrgb->pixels) +
                              static_cast<std::ptrdiff_t>(y) * xrgb->pitch;
            for (int x = 0; x < xrgb->w; ++x) {
                std::uint32_t p = 0;
                std::memcpy(&p, row + std::ptrdiff_t{4} * x, 4);
                // Masking off the unused top byte leaves a value comparable with pixels built by
                // Rgb.
                out.At(x, y) = p & 0xFFFFFFu;
            }
        }
        return out;
    }
};

TEST_F(ScreenshotTest, WritesTheLastScreenAsA24BitPngWithEveryPixel) {
    HeadlessBackend headless(4, 3);
    gdi::OwnedSurface screen = Known4x3();
    // Two screens are presented; the screenshot must show the later one.
    headless.Present(gdi::OwnedSurface(4, 3, gdi::kWhite));
    headless.Present(screen);
    const fs::path png = Dir() / "screenshot.png";
    // Removing an old file keeps a stale screenshot from passing the test.
    fs::remove(png);
    headless.SaveScreenshot(png);

    const std::vector<unsigned char> bytes = ReadBytes(png);
    // Bytes up to index 25 are read: an 8-byte signature, a 4-byte chunk length, the 4-byte type,
    // then the start of the IHDR data.
    ASSERT_GE(bytes.size(), 26u);
    const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    // IHDR: width and height (big-endian), then bit depth 8 and colour type 2 (RGB, no alpha).
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    // Width fills bytes 16 to 19 and height bytes 20 to 23, big-endian, so their low bytes at 19
    // and 23 hold 4 and 3.
    EXPECT_EQ(bytes[19], 4);
    EXPECT_EQ(bytes[23], 3);
    EXPECT_EQ(bytes[24], 8);
    EXPECT_EQ(bytes[25], 2);

    EXPECT_EQ(LoadBack(png), screen);
}

TEST_F(ScreenshotTest, SavePngWritesAViewWithItsOwnPitch) {
    gdi::OwnedSurface big(6, 5, gdi::kBlack);
    gdi::OwnedSurface known = Known4x3();
    // The 4x3 view at (2,1) inside a 6-wide picture: stepping by the view's width instead of its
    // pitch would shift rows into the black border.
    const gdi::Surface inner = big.View().Subregion(gdi::Rect::FromSize(2, 1, 4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) inner.At(x, y) = known.At(x, y);
    }
    const fs::path png = Dir() / "view.png";
    SavePng(inner, png);
    EXPECT_EQ(LoadBack(png), known);
}

TEST_F(ScreenshotTest, ThereIsNoScreenshotBeforeTheFirstPresentOrWhereNoFileCanBe) {
    HeadlessBackend headless(4, 3);
    // Before any Present there is no screen, which is a logic_error; a path that cannot be written
    // to is a runtime_error.
    EXPECT_THROW(headless.SaveScreenshot(Dir() / "none.png"), std::logic_error);
    headless.Present(gdi::OwnedSurface(4, 3));
    EXPECT_THROW(headless.SaveScreenshot(Dir() / "no_such_folder" / "x.png"), std::runtime_error);
}

// ---- sound, cursor, messages ----

TEST(HeadlessRecordTest, SoundsAreRecordedByNameWithMissingFilesMarked) {
    const fs::path sounds = testing_support::TestFolder() / "sounds";
    fs::create_directories(sounds);
    // The files only need to exist for the lookup; their contents are not read here.
    std::ofstream(sounds / "explode.wav") << "RIFF";
    std::ofstream(sounds / "level.up.wav") << "RIFF";

    struct Case {
        fs::path path;
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {sounds / "explode.wav", "explode", true},
        {sounds / "Missing.WAV", "Missing", false},
        {sounds / "level.up.wav", "level.up", true},
        {sounds, "sounds", false},          // a folder is no sound file
        {"explode.wav", "explode", false},  // relative: not where the test runs
    };
    HeadlessBackend headless(8, 8);
    std::vector<std::string> names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        headless.PlaySound(c.path);
        names.push_back(c.name);
        EXPECT_EQ(headless.PlayedSounds().back(), (PlayedSound{c.name, c.path, c.found}));
    }
    EXPECT_EQ(headless.Sounds(), names);
    // In these cases the count equals the three plays marked as not found.
    EXPECT_EQ(headless.DefaultSoundCount(), 3u);

    // Clearing empties both lists and resets the count.
    headless.ClearSounds();
    EXPECT_TRUE(headless.Sounds().empty());
    EXPECT_TRUE(headless.PlayedSounds().empty());
    EXPECT_EQ(headless.DefaultSoundCount(), 0u);
}

TEST(HeadlessRecordTest, CursorAndMessagesAreRecorded) {
    HeadlessBackend headless(8, 8);
    EXPECT_EQ(headless.Cursor(), nullptr);
    const CursorImage pointer{gdi::OwnedSurface(2, 2), gdi::OwnedSurface(2, 2), 1, 1};
    // The cursor is kept by address, so the image must outlive its use; nullptr clears it.
    headless.SetCursor(&pointer);
    EXPECT_EQ(headless.Cursor(), &pointer);
    headless.SetCursor(nullptr);
    EXPECT_EQ(headless.Cursor(), nullptr);

    // Messages are kept in the order shown, and an empty title is kept as given.
    headless.ShowMessage("Zarvellion", "Run-time error '53': File not found");
    headless.ShowMessage("", "second");
    const std::vector<ShownMessage> expected = {
        {"Zarvellion", "Run-time error '53': File not found"}, {"", "second"}};
    EXPECT_EQ(headless.Messages(), expected);
}

}  // namespace
}  // namespace zv::backend
