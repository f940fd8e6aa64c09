/*
 * Tests the SDL backend from its pure helpers outward, then a live SdlBackend. The helpers covered
 * are key and modifier mapping, display scale and viewport arithmetic, cursor pixel conversion,
 * and the synthesized ding with its WAV encoding. The live tests run on SDL's offscreen video and
 * dummy audio drivers, which the fixture's SetUp selects through environment variables before each
 * test. They push hand-made SDL_Events into SDL's queue, take them back through PollEvent or
 * WaitEvent, and read the window's pixels to compare with what was presented. The window-size
 * tests resize the window and check bars, scaling and mouse mapping; the message-box tests race
 * ShowMessage against a thread that posts a quit after two seconds; the sound tests inspect
 * SDL_mixer's channel 0 after PlaySound.
 */
#include "platform/backend/sdl_backend.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/default_sound.h"
#include "platform/backend/message_box.h"
#include "platform/backend/sdl_keys.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "support/child_process.h"
#include "support/test_folder.h"

namespace zv::backend {
namespace {

// --- key mapping --------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    // mod is SDL's modifier flags at the time of the key, which the mapping reads for NumLock;
    // expected is the virtual key code, 0 meaning the key has none.
    std::uint16_t mod;
    int expected;
};

// The rows show the mapping's rules. A letter key takes the Latin letter the layout types
// (scancode A typing q gives 'Q') and otherwise its position (scancode F gives 'F'). Digit-row
// keys give their digit whatever the layout types. Shift and Caps Lock leave a letter's code
// alone. Keypad keys give number codes with NumLock on and navigation codes with it off, keypad 5
// then giving 12. A key with no code maps to 0.
TEST(SdlKeysTest, MapsKeysToVirtualKeyCodes) {
    // NumLock alone: the state under which keypad keys give 96 to 105 and 110 rather than
    // navigation codes (keypad 8 without it gives 38, the Up code).
    constexpr std::uint16_t kNum = KMOD_NUM;
    const KeyCase cases[] = {
        {"a", SDL_SCANCODE_A, SDLK_a, 0, 'A'},
        {"shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 'A'},
        {"caps lock z", SDL_SCANCODE_Z, SDLK_z, KMOD_CAPS, 'Z'},
        {"m", SDL_SCANCODE_M, SDLK_m, 0, 'M'},
        {"letter the layout moved (q at US a)", SDL_SCANCODE_A, SDLK_q, 0, 'Q'},
        {"non-Latin letter, by position", SDL_SCANCODE_F, 0x0430, 0, 'F'},
        {"1", SDL_SCANCODE_1, SDLK_1, 0, '1'},
        {"shift+9", SDL_SCANCODE_9, SDLK_9, KMOD_RSHIFT, '9'},
        {"0", SDL_SCANCODE_0, SDLK_0, 0, '0'},
        {"digit row typing e-acute", SDL_SCANCODE_2, 0xE9, 0, '2'},
        {"digit row typing a minus", SDL_SCANCODE_6, SDLK_MINUS, 0, '6'},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, 13},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 32},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 46},
        {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 45},
        {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 33},
        {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 34},
        {"End", SDL_SCANCODE_END, SDLK_END, 0, 35},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 36},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 37},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, 38},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 39},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 40},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 112},
        {"F5", SDL_SCANCODE_F5, SDLK_F5, 0, 116},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 123},
        {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 16},
        {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 16},
        {"left Ctrl", SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 17},
        {"right Ctrl", SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 17},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 18},
        {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 18},
        {"keypad 0, NumLock on", SDL_SCANCODE_KP_0, SDLK_KP_0, kNum, 96},
        {"keypad 1, NumLock on", SDL_SCANCODE_KP_1, SDLK_KP_1, kNum, 97},
        {"keypad 9, NumLock on", SDL_SCANCODE_KP_9, SDLK_KP_9, kNum, 105},
        {"keypad point, NumLock on", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNum, 110},
        {"keypad 8, NumLock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 38},
        {"keypad 4, NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, 0, 37},
        {"keypad 7, NumLock off", SDL_SCANCODE_KP_7, SDLK_KP_7, 0, 36},
        {"keypad 3, NumLock off", SDL_SCANCODE_KP_3, SDLK_KP_3, 0, 34},
        {"keypad 5, NumLock off", SDL_SCANCODE_KP_5, SDLK_KP_5, 0, 12},
        {"keypad 0, NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, 0, 45},
        {"keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, 46},
        {"keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, 107},
        {"keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0, 109},
        {"semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, 186},
        {"equals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, 187},
        {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0, 188},
        {"minus", SDL_SCANCODE_MINUS, SDLK_MINUS, 0, 189},
        {"period", SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0, 190},
        {"slash", SDL_SCANCODE_SLASH, SDLK_SLASH, 0, 191},
        {"back quote", SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, 0, 192},
        {"left bracket", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0, 219},
        {"backslash", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, 0, 220},
        {"right bracket", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, 0, 221},
        {"quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0, 222},
        {"comma the layout moved (at US m)", SDL_SCANCODE_M, SDLK_COMMA, 0, 188},
        {"volume up has no code", SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zero-initialised so every keysym field not set below reads as zero.
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(VirtualKeyFromSdl(key), c.expected);
    }
}

// Left and right variants of a modifier fold into one bit, combinations OR together, and NumLock,
// Caps Lock, GUI and Mode are dropped, so Ctrl with Caps Lock is Ctrl alone.
TEST(SdlKeysTest, ShiftStateFromModifierFlags) {
    struct Case {
        const char* name;
        int mod;
        int expected;
    };
    const Case cases[] = {
        {"none", KMOD_NONE, 0},
        {"left shift", KMOD_LSHIFT, kShiftMask},
        {"right shift", KMOD_RSHIFT, kShiftMask},
        {"left ctrl", KMOD_LCTRL, kCtrlMask},
        {"right ctrl", KMOD_RCTRL, kCtrlMask},
        {"left alt", KMOD_LALT, kAltMask},
        {"right alt", KMOD_RALT, kAltMask},
        {"all three", KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, kShiftMask | kCtrlMask | kAltMask},
        {"both shifts", KMOD_SHIFT, kShiftMask},
        {"locks and GUI count for nothing", KMOD_NUM | KMOD_CAPS | KMOD_GUI | KMOD_MODE, 0},
        {"ctrl with caps lock", KMOD_LCTRL | KMOD_CAPS, kCtrlMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast narrows to the 16-bit type the function takes; every flag combination in the
        // table fits in it.
        EXPECT_EQ(ShiftStateFromSdl(static_cast<std::uint16_t>(c.mod)), c.expected);
    }
}

// --- geometry
// -------------------------------------------------------------------------------------

TEST(SdlGeometryTest, PresentScaleIsWholeOnlyOnVeryLargeDisplays) {
    struct Case {
        int width, height, expected;
    };
    // Every row agrees with the smaller of width / 1280 and height / 960, rounded down. For
    // example, 3840 x 2160 gives min(3, 2) = 2 and 7680 x 4320 gives min(6, 4) = 4, while 2559 x
    // 1920 gives 1 because 2559 / 1280 rounds down to 1.
    const Case cases[] = {
        {1280, 960, 1},  {1920, 1080, 1}, {2560, 1440, 1},  // 1440 < 2 x 960
        {2559, 1920, 1}, {2560, 1920, 2}, {3840, 2160, 2},  // 4K: 1920 x 1080 logical
        {5120, 2880, 3}, {7680, 4320, 4}, {3840, 1919, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(PresentScale(c.width, c.height), c.expected);
    }
}

// Centred: enlarged by the largest whole factor at which it fits; in a window too small for it,
// shrunk as far as needed with its proportions kept, the rest of the window a bar.
TEST(SdlGeometryTest, FitViewportShowsTheWholeScreenCentred) {
    struct Case {
        const char* name;
        int outputWidth, outputHeight, width, height;
        // shown is the rectangle of the output the screen occupies; scale is the whole enlargement
        // factor, 1 whenever the screen is shrunk; fills says shown covers the whole output.
        gdi::Rect shown;
        int scale;
        bool fills;
    };
    // Shrunk rows keep the proportions and round the free side down. 1000 x 700 holds 1280 x 960
    // at 700 high and 1280 x 700 / 960 = 933.3, so 933 wide with left (1000 - 933) / 2 = 33. 1279
    // x 960 gives 960 x 1279 / 1280 = 959.25, so 959 high at top 0. A 1 x 300 output still shows 1
    // x 1 at top (300 - 1) / 2 = 149. Enlarged, 5120 / 1706 and 2880 / 960 allow 3, leaving 2
    // columns split one each side.
    const Case cases[] = {
        {"one to one", 1280, 960, 1280, 960, gdi::Rect::FromSize(0, 0, 1280, 960), 1, true},
        {"twice", 3840, 2160, 1920, 1080, gdi::Rect::FromSize(0, 0, 3840, 2160), 2, true},
        {"3 times, 2 spare columns", 5120, 2880, 1706, 960, gdi::Rect::FromSize(1, 0, 5118, 2880),
         3, false},
        {"the spare column is on the right", 1281, 960, 1280, 960,
         gdi::Rect::FromSize(0, 0, 1280, 960), 1, false},
        {"larger, not twice", 1500, 1000, 1280, 960, gdi::Rect::FromSize(110, 20, 1280, 960), 1,
         false},
        {"half each way", 640, 480, 1280, 960, gdi::Rect::FromSize(0, 0, 640, 480), 1, true},
        {"lower: bars left and right", 1000, 700, 1280, 960, gdi::Rect::FromSize(33, 0, 933, 700),
         1, false},
        {"narrower: bars above and below", 1000, 960, 1280, 960,
         gdi::Rect::FromSize(0, 105, 1000, 750), 1, false},
        {"narrower only by a pixel", 1279, 960, 1280, 960, gdi::Rect::FromSize(0, 0, 1279, 959), 1,
         false},
        {"a sliver", 1, 300, 1280, 960, gdi::Rect::FromSize(0, 149, 1, 1), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Viewport v = FitViewport(c.outputWidth, c.outputHeight, c.width, c.height);
        EXPECT_EQ(v.shown, c.shown);
        EXPECT_EQ(v.Scale(), c.scale);
        EXPECT_EQ(v.FillsOutput(), c.fills);
        // Shrunk and OneToOne depend on the shown size alone, whatever its offset: 1500 x 1000
        // shows 1280 x 960 at (110, 20) and still counts as one to one.
        EXPECT_EQ(v.Shrunk(), c.shown.Width() < c.width);
        EXPECT_EQ(v.OneToOne(), c.shown.Width() == c.width && c.shown.Height() == c.height);
    }
}

TEST(SdlGeometryTest, ToLogicalFindsTheLogicalPixelShownAndStaysOnScreen) {
    struct Case {
        int x, y, lx, ly;
    };
    // Read as the fixture below reads the constructor: a 100 x 50 screen on a 302 x 152 output,
    // shown 300 x 150 at (1, 2), three window pixels per logical pixel each way.
    const Viewport enlarged{100, 50, 302, 152, gdi::Rect::FromSize(1, 2, 300, 150)};  // 3 times
    // Enlarged, a window pixel maps to its distance from the shown corner divided by 3, rounded
    // down. (4, 5) is 3 and 3 past the corner, so (1, 1); (300, 151) is 299 and 149 past it, so
    // (99, 49), the last logical pixel.
    const Case enlargedCases[] = {
        {1, 2, 0, 0},
        {3, 4, 0, 0},
        {4, 5, 1, 1},
        {300, 151, 99, 49},
        {0, 0, 0, 0},        // left of and above the viewport: the bar pixel rounds down,
                             // then clamps
        {900, 900, 99, 49},  // beyond it
    };
    for (const Case& c : enlargedCases) {
        SCOPED_TRACE(testing::Message() << "3 times, (" << c.x << ", " << c.y << ")");
        EXPECT_EQ(enlarged.ToLogical(c.x, c.y), (gdi::Point{c.lx, c.ly}));
    }
    // 1280 x 960 shown 933 x 700 at (33, 0): the logical pixel under a window pixel's centre.
    const Viewport shrunk = FitViewport(1000, 700, 1280, 960);
    // Shrunk, the window pixel's centre is scaled and rounded down. (499, 350) is 466.5 past the
    // left edge; times 1280 / 933 that is exactly 640. It is 350.5 down; times 960 / 700 that is
    // about 480.7. So the result is (640, 480). On the bars the column clamps to the nearest edge
    // but the row still maps.
    const Case shrunkCases[] = {
        {33, 0, 0, 0},          // the first pixel shown
        {34, 1, 2, 2},          // centre (1.5, 1.5) x 1280 / 933: (2.06, 2.06)
        {965, 699, 1279, 959},  // the last
        {499, 350, 640, 480},   // the middle
        {10, 350, 0, 480},      // on the bar left of it
        {999, 350, 1279, 480},  // on the bar right of it
    };
    for (const Case& c : shrunkCases) {
        SCOPED_TRACE(testing::Message() << "shrunk, (" << c.x << ", " << c.y << ")");
        EXPECT_EQ(shrunk.ToLogical(c.x, c.y), (gdi::Point{c.lx, c.ly}));
    }
}

// --- pointer pictures
// --------------------------------------------------------------------------------

TEST(SdlCursorTest, MaskChoosesOpaqueColourOrTransparency) {
    // CursorArgb turns a colour picture and its mask into 32-bit ARGB. A black mask pixel makes
    // the colour opaque with alpha 0xFF; a white one makes the pixel fully transparent, 0.
    CursorImage image;
    image.color = gdi::OwnedSurface(2, 1);
    image.color.At(0, 0) = 0x123456;
    image.color.At(1, 0) = 0xABCDEF;
    image.mask = gdi::OwnedSurface(2, 1);
    image.mask.At(0, 0) = gdi::kBlack;
    image.mask.At(1, 0) = gdi::kWhite;
    EXPECT_EQ(CursorArgb(image, 1), (std::vector<std::uint32_t>{0xFF123456u, 0u}));

    image.mask = {};  // no mask: all of the picture shows
    EXPECT_EQ(CursorArgb(image, 1), (std::vector<std::uint32_t>{0xFF123456u, 0xFFABCDEFu}));
}

// With scale 2 each source pixel becomes a 2 x 2 block in a row-major buffer twice as wide. The
// one transparent source pixel, (1, 1), therefore becomes the four zeros at the bottom right.
TEST(SdlCursorTest, ScaleEnlargesEachPixelToABlock) {
    CursorImage image;
    image.color = gdi::OwnedSurface(2, 2);
    image.color.At(0, 0) = 0x000001;
    image.color.At(1, 0) = 0x000002;
    image.color.At(0, 1) = 0x000003;
    image.color.At(1, 1) = 0x000004;
    image.mask = gdi::OwnedSurface(2, 2, gdi::kBlack);
    image.mask.At(1, 1) = gdi::kWhite;
    const std::uint32_t o = 0xFF000000u;
    const std::vector<std::uint32_t> expected = {
        o | 1, o | 1, o | 2, o | 2,  //
        o | 1, o | 1, o | 2, o | 2,  //
        o | 3, o | 3, 0,     0,      //
        o | 3, o | 3, 0,     0,
    };
    EXPECT_EQ(CursorArgb(image, 2), expected);
}

// --- the default sound
// --------------------------------------------------------------------------------

TEST(DefaultSoundTest, DingIsShortCleanAndStartsAndEndsInSilence) {
    for (const int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> ding = SynthesizeDing(rate);
        // The length is rate * kDingMs / 1000 samples at each rate, so the ding lasts the same
        // time whatever the rate.
        ASSERT_EQ(static_cast<int>(ding.size()), rate * kDingMs / 1000);

        int peak = 0;
        for (const std::int16_t s : ding) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // In integer arithmetic the bounds are 9830 and 29490 out of a full scale of 32767.
        EXPECT_GT(peak, 32767 * 3 / 10) << "loud enough to hear";
        EXPECT_LT(peak, 32767 * 9 / 10) << "head-room: never clipped";

        EXPECT_LT(std::abs(ding.front()), 100) << "soft attack, no click";
        EXPECT_LT(std::abs(ding.back()), 100) << "decays to silence, no click";
        // The second-to-last sample is checked too, so the fade really approaches zero rather than
        // one sample happening to cross it.
        EXPECT_LT(std::abs(ding[ding.size() - 2]), 200);
    }
}

TEST(DefaultSoundTest, DingHasItsPitch) {
    constexpr int kRate = 44100;
    const std::vector<std::int16_t> ding = SynthesizeDing(kRate);
    int crossings = 0;
    for (std::size_t i = 1; i < ding.size(); ++i) {
        if ((ding[i - 1] < 0) != (ding[i] < 0)) ++crossings;
    }
    const double seconds = static_cast<double>(ding.size()) / kRate;
    // A sine crosses zero twice per period, so dividing the sign changes by twice the length in
    // seconds estimates the pitch, allowed 3 % either side of kDingHz.
    const double hz = crossings / (2.0 * seconds);
    EXPECT_NEAR(hz, kDingHz, kDingHz * 0.03);
}

TEST(DefaultSoundTest, EncodeWavWritesAPcmHeaderAndLittleEndianSamples) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 0x1234, -32768};
    const std::vector<std::uint8_t> wav = EncodeWav(samples, 22050);
    // The bytes trace the header. Five samples make 10 data bytes, so the RIFF size is 36 + 10 =
    // 46. 22050 is 0x5622 and the byte rate 22050 x 2 = 44100 is 0xAC44, both little-endian. Each
    // sample follows as two bytes, low first: -1 as FF FF, 0x1234 as 34 12, -32768 as 00 80.
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F', 'F', 46,  0,   0,   0,                          // 36 + 10 bytes of data
        'W',  'A',  'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1,    0,  // PCM
        1,    0,                                                         // mono
        0x22, 0x56, 0,   0,                                              // 22050 per second
        0x44, 0xAC, 0,   0,                                              // 44100 bytes per second
        2,    0,    16,  0,  // 2 bytes per frame, 16 bits
        'd',  'a',  't', 'a', 10,  0,   0,   0,   0,  0, 1, 0, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80,
    };
    EXPECT_EQ(wav, expected);
}

TEST(DefaultSoundTest, SdlReadsTheEncodedDingBack) {
    const std::vector<std::int16_t> ding = SynthesizeDing(44100);
    const std::vector<std::uint8_t> wav = EncodeWav(ding, 44100);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the memory stream itself; on failure SDL_LoadWAV_RW returns null with
    // the reason in SDL_GetError.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                             &buffer, &length),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(spec.freq, 44100);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    // 16-bit mono, so two bytes per sample.
    ASSERT_EQ(length, ding.size() * 2);
    std::vector<std::int16_t> read(ding.size());
    std::memcpy(read.data(), buffer, length);
    // The buffer belongs to SDL and goes back through SDL_FreeWAV, only after it has been copied
    // out.
    SDL_FreeWAV(buffer);
    EXPECT_EQ(read, ding);
}

// --- the backend on SDL's invisible drivers ------------------------------------------------------

class SdlBackendTest : public testing::Test {
protected:
    // Runs before each test. SDL reads these variables when the backend initialises it, so they
    // must be set first; overwrite 1 also restores values an earlier test changed, such as the
    // cursor test's unset driver or the sound test's unknown one.
    void SetUp() override {
        // SDL drivers that need no display or sound hardware; the backend refuses the offscreen
        // one unless allowInvisibleDriver is set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The software renderer draws into the window's own pixels, which the tests read back;
        // SDL keeps those pixels itself rather than in a GL texture, so no GL library is loaded.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // Turns off SDL's use of 3D acceleration for the window surface, so one-to-one windows
        // keep a plain memory framebuffer.
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }

    // Full screen off so the window keeps exactly the size asked for, which the tests then read
    // back pixel by pixel.
    static SdlOptions Windowed(int width, int height) {
        SdlOptions options;
        options.allowInvisibleDriver = true;
        options.fullscreen = false;
        options.windowSize = SdlOptions::Size{width, height};
        return options;
    }

    // The window's pixels as SDL reads them back, 0x00RRGGBB: from the renderer of a scaled
    // window, from the framebuffer of one shown one to one.
    static std::vector<std::uint32_t> ReadWindow(SdlBackend& backend, int width, int height) {
        // One 32-bit value per pixel with rows width apart and no padding, hence the pitch width *
        // 4 below.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        // A scaled window is drawn through a renderer; a one-to-one window has none and shows its
        // surface directly, as the window-size tests assert.
        if (SDL_Renderer* renderer = SDL_GetRenderer(backend.Window())) {
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_XRGB8888,
                                           pixels.data(), width * 4),
                      0)
                << SDL_GetError();
        } else {
            SDL_Surface* window = SDL_GetWindowSurface(backend.Window());
            EXPECT_NE(window, nullptr) << SDL_GetError();
            // Returning the zero-filled vector lets the caller's comparison fail instead of
            // dereferencing null.
            if (window == nullptr) return pixels;
            // Converts from the window surface's own format into XRGB8888, the layout gdi pixels
            // share.
            EXPECT_EQ(SDL_ConvertPixels(width, height, window->format->format, window->pixels,
                                        window->pitch, SDL_PIXELFORMAT_XRGB8888, pixels.data(),
                                        width * 4),
                      0)
                << SDL_GetError();
        }
        // The top byte of XRGB8888 is unspecified, so it is cleared before comparing with
        // 0x00RRGGBB pixels.
        for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }

    // SDL_PushEvent returns 1 once the event is queued; a failed ASSERT here ends only this
    // helper.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    static void Drain(SdlBackend& backend) {
        // PollEvent returns empty both when the queue is empty and when it handled or dropped an
        // event itself (an exposure, a window move), so this loop stops at the first of these.
        while (backend.PollEvent()) {
        }
    }
};

// Every pixel different, so a wrong row, column or channel order shows.
gdi::OwnedSurface Numbered(int width, int height) {
    gdi::OwnedSurface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Masked to 24 bits. With 37 per column and 4099 (0x1003) per row, neighbours differ
            // in more than one byte: (1, 0) is 37, (0, 1) is 4099 and (2, 1) is 4173.
            s.At(x, y) = static_cast<gdi::Pixel>((x * 37 + y * 4099) & 0xFFFFFF);
        }
    }
    return s;
}

TEST_F(SdlBackendTest, WindowedScreenHasTheWindowSize) {
    // 640 x 480 is below the 1280 x 960 that PresentScale needs for 2, so the screen is the
    // window's size, shown one to one.
    SdlBackend backend(Windowed(640, 480));
    EXPECT_EQ(backend.ScreenWidth(), 640);
    EXPECT_EQ(backend.ScreenHeight(), 480);
    EXPECT_TRUE(backend.GetViewport().OneToOne());
    EXPECT_STREQ(SDL_GetWindowTitle(backend.Window()), "Zarvellion");
}

TEST_F(SdlBackendTest, FullScreenIsABorderlessDesktopWindow) {
    SdlOptions options;
    options.allowInvisibleDriver = true;
    // Default options ask for full screen. The screen is the desktop's pixel size divided by
    // PresentScale, so 3840 x 2160 would give scale 2 and a 1920 x 1080 screen.
    SdlBackend backend(options);
    const Uint32 flags = SDL_GetWindowFlags(backend.Window());
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    int width = 0;
    int height = 0;
    // Pixel size rather than screen coordinates, the units PresentScale takes.
    SDL_GetWindowSizeInPixels(backend.Window(), &width, &height);
    EXPECT_EQ(backend.ScreenWidth(), width / PresentScale(width, height));
    EXPECT_EQ(backend.ScreenHeight(), height / PresentScale(width, height));
}

TEST_F(SdlBackendTest, InvisibleDriverIsRefusedUnlessAllowed) {
    SdlOptions options = Windowed(320, 200);
    options.allowInvisibleDriver = false;
    // The constructor throws std::runtime_error; its message must name the driver and fit on one
    // line.
    try {
        SdlBackend backend(options);
        FAIL() << "an invisible window was accepted";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("offscreen"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
    // The refusal left SDL as it found it: a backend can still start.
    SdlBackend backend(Windowed(320, 200));
    EXPECT_EQ(backend.ScreenWidth(), 320);
}

TEST_F(SdlBackendTest, PresentShowsTheSurfacePixelForPixel) {
    SdlBackend backend(Windowed(64, 48));
    // A view narrower than its rows: the pitch differs from the width.
    gdi::OwnedSurface wide = Numbered(80, 48);
    // Taking 64 columns from x = 5 of an 80-wide surface gives a view whose rows lie 80 pixels
    // apart. A copy assuming pitch equals width would shift each row.
    const gdi::Surface screen = wide.View().Subregion(gdi::Rect::FromSize(5, 0, 64, 48));
    backend.Present(screen);

    const std::vector<std::uint32_t> shown = ReadWindow(backend, 64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // ASSERT stops at the first wrong pixel instead of reporting up to 3072.
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 64 + x)], screen.At(x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// After the first screen only the parts named as changed are copied to the window: the rest of
// the window keeps what it showed, whatever the screen holds there now.
TEST_F(SdlBackendTest, PresentCopiesOnlyTheChangedParts) {
    SdlBackend backend(Windowed(64, 48));
    gdi::OwnedSurface screen(64, 48, gdi::Rgb(10, 20, 30));
    // The first Present shows the whole surface though only one pixel is named, since nothing
    // earlier stands in the window.
    const std::vector<gdi::Rect> ignored = {gdi::Rect::FromSize(0, 0, 1, 1)};
    backend.Present(screen.View(), ignored);
    EXPECT_EQ(ReadWindow(backend, 64, 48), screen.Pixels()) << "the first screen shows whole";

    gdi::OwnedSurface next = Numbered(64, 48);
    // The second rectangle runs past the 64 x 48 window to (70, 60); only its part inside, (50,
    // 40) to (63, 47), can be compared.
    const std::vector<gdi::Rect> changed = {gdi::Rect::FromSize(3, 4, 10, 5),
                                            gdi::Rect::FromSize(50, 40, 20, 20)};
    backend.Present(next.View(), changed);
    const std::vector<std::uint32_t> shown = ReadWindow(backend, 64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inChanged = changed[0].Contains(x, y) || changed[1].Contains(x, y);
            ASSERT_EQ(shown[static_cast<std::size_t>(y * 64 + x)],
                      inChanged ? next.At(x, y) : screen.At(x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// An application on a window shown one to one composes its screen in the window's own pixels:
// presenting copies nothing, and a resized window has its screen composed again.
TEST_F(SdlBackendTest, TheApplicationComposesStraightIntoTheWindow) {
    SdlBackend backend(Windowed(64, 48));
    // A non-empty DirectScreen means the backend offers the window's own pixels for composing; the
    // window-size tests show this happens only at one to one.
    ASSERT_FALSE(backend.DirectScreen().pixels.Empty());
    forms::Application app(backend);
    app.SetCompositionCheck(true);
    forms::Form form(app);
    // Maximised so the form's back colour covers the whole 64 x 48 screen.
    form.SetWindowState(forms::WindowState::Maximized);
    form.SetBackColor(gdi::ColorRef{0x00FF00});
    form.Show();
    app.Refresh();
    SDL_Surface* window = SDL_GetWindowSurface(backend.Window());
    // Same address: the application's screen is the SDL window surface itself.
    EXPECT_EQ(app.Screen().Data(), window->pixels) << "composed in the window's pixels";
    EXPECT_EQ(ReadWindow(backend, 64, 48),
              std::vector<std::uint32_t>(std::size_t{64} * 48, gdi::Rgb(0, 255, 0)));

    // The pixels are lost: the backend says so, and everything is composed again.
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 0, 255));
    // The size does not change, so only the pushed SIZE_CHANGED event tells the backend. DoEvents
    // then has the whole screen composed again over the magenta.
    SDL_SetWindowSize(backend.Window(), 64, 48);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 64;
    e.window.data2 = 48;
    Push(e);
    app.DoEvents();
    EXPECT_EQ(ReadWindow(backend, 64, 48),
              std::vector<std::uint32_t>(std::size_t{64} * 48, gdi::Rgb(0, 255, 0)));
}

TEST_F(SdlBackendTest, ExposureShowsTheLastScreenAgain) {
    SdlBackend backend(Windowed(32, 24));
    gdi::OwnedSurface screen = Numbered(32, 24);
    // Present keeps the screen it showed. An EXPOSED event must redraw from it, overwriting the
    // magenta with the numbered pixels.
    backend.Present(screen);
    // Something else covered the window.
    SDL_Surface* window = SDL_GetWindowSurface(backend.Window());
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 255, 0, 255));

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(e);
    EXPECT_EQ(backend.PollEvent(), std::nullopt) << "exposure is handled, not passed on";
    const std::vector<std::uint32_t> shown = ReadWindow(backend, 32, 24);
    EXPECT_EQ(shown, screen.Pixels());
}

TEST_F(SdlBackendTest, LargeWindowShowsTheScreenScaledByAWholeFactor) {
    SdlBackend backend(Windowed(2560, 1920));
    // 2560 x 1920 gives min(2, 2) = 2, so the screen is 1280 x 960 and each logical pixel fills a
    // 2 x 2 block.
    ASSERT_EQ(backend.GetViewport().Scale(), 2);
    ASSERT_EQ(backend.ScreenWidth(), 1280);
    ASSERT_EQ(backend.ScreenHeight(), 960);
    gdi::OwnedSurface screen = Numbered(1280, 960);
    backend.Present(screen);

    const std::vector<std::uint32_t> shown = ReadWindow(backend, 2560, 1920);
    for (const gdi::Point p : {gdi::Point{0, 0}, gdi::Point{1, 0}, gdi::Point{639, 480},
                               gdi::Point{1279, 959}, gdi::Point{17, 901}}) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ")");
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                // Index of block pixel (2x + dx, 2y + dy) in rows 2560 wide.
                const std::size_t at = static_cast<std::size_t>(2 * p.y + dy) * 2560 +
                                       static_cast<std::size_t>(2 * p.x + dx);
                EXPECT_EQ(shown[at], screen.At(p.x, p.y));
            }
        }
    }

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = 101;
    e.button.y = 51;
    // Drained first so events queued by creating the window do not come out ahead of the click.
    Drain(backend);
    Push(e);
    const auto event = backend.PollEvent();
    ASSERT_TRUE(event.has_value());
    // 101 / 2 and 51 / 2 round down to (50, 25). MouseDown carries x, y, button, shift state and
    // click count.
    EXPECT_EQ(*event, Event(MouseDown{50, 25, kLeftButton, 0, 1})) << "logical pixels";
}

TEST_F(SdlBackendTest, SpareWindowPixelsBesideTheScaledScreenAreBlack) {
    SdlBackend backend(Windowed(2563, 1923));  // scale 2 leaves one spare column and row
    ASSERT_EQ(backend.GetViewport().Scale(), 2);
    // 2563 / 2 and 1923 / 2 round down to 1281 x 961, shown 2562 x 1922 from (0, 0), leaving
    // column 2562 and row 1922 spare.
    ASSERT_EQ(backend.ScreenWidth(), 1281);
    ASSERT_EQ(backend.ScreenHeight(), 961);
    SDL_Renderer* renderer = SDL_GetRenderer(backend.Window());
    // Painting the renderer magenta first shows whether Present blackens the spare pixels or
    // leaves whatever was there.
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);  // what was there before
    SDL_RenderClear(renderer);
    gdi::OwnedSurface screen(backend.ScreenWidth(), backend.ScreenHeight(), gdi::kWhite);
    backend.Present(screen);

    const std::vector<std::uint32_t> shown = ReadWindow(backend, 2563, 1923);
    auto at = [&](int x, int y) {
        return shown[static_cast<std::size_t>(y) * 2563 + static_cast<std::size_t>(x)];
    };
    for (const gdi::Point p : {gdi::Point{2562, 0}, gdi::Point{2562, 1922}, gdi::Point{0, 1922},
                               gdi::Point{1000, 1922}}) {
        SCOPED_TRACE(testing::Message() << "spare (" << p.x << ", " << p.y << ")");
        EXPECT_EQ(at(p.x, p.y), gdi::kBlack);
    }
    EXPECT_EQ(at(0, 0), gdi::kWhite);
    EXPECT_EQ(at(2561, 1921), gdi::kWhite);
}

// --- a window of another size than the screen ---------------------------------------------------

// A screen in four coloured quarters, with a marker in its bottom-right corner, where the main
// menu's "Exit" stands: what shows of it shows where each part of the screen is.
constexpr gdi::Pixel kTopLeft = gdi::Rgb(200, 0, 0);
constexpr gdi::Pixel kTopRight = gdi::Rgb(0, 200, 0);
constexpr gdi::Pixel kBottomLeft = gdi::Rgb(0, 0, 200);
constexpr gdi::Pixel kBottomRight = gdi::Rgb(200, 200, 200);
constexpr gdi::Pixel kCorner = gdi::Rgb(255, 0, 255);

gdi::OwnedSurface Quarters(int width, int height) {
    gdi::OwnedSurface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halves: on an odd size the right or bottom part gets the extra column or
            // row.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            s.At(x, y) =
                bottom ? (right ? kBottomRight : kBottomLeft) : (right ? kTopRight : kTopLeft);
            // For 640 x 480 the marker covers x >= 560 and y >= 420, inside the bottom-right
            // quarter, so the screen's last pixel is part of it.
            if (x >= width - width / 8 && y >= height - height / 8) s.At(x, y) = kCorner;
        }
    }
    return s;
}

// Whether two colours differ by at most a little in every channel (a blend's rounding).
bool Near(gdi::Pixel a, gdi::Pixel b) {
    // Compares channel by channel rather than the packed values, so an error of 1 in red counts as
    // 1 and not 65536.
    return std::abs(gdi::RedOf(a) - gdi::RedOf(b)) <= 2 &&
           std::abs(gdi::GreenOf(a) - gdi::GreenOf(b)) <= 2 &&
           std::abs(gdi::BlueOf(a) - gdi::BlueOf(b)) <= 2;
}

// Where pixel (x, y) is in the pixels of a window width pixels wide, row after row.
std::size_t PixelIndex(int x, int y, int width) {
    // Cast before multiplying so the product is computed in size_t rather than int.
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

// A screen of one-pixel white lines, 4 pixels apart, on black.
gdi::OwnedSurface Lines(int width, int height) {
    gdi::OwnedSurface lines(width, height, gdi::kBlack);
    for (int y = 0; y < height; ++y) {
        // Columns 0, 4, 8 and so on: 160 lines on a 640-wide screen, 320 on a 1280-wide one.
        for (int x = 0; x < width; x += 4) lines.At(x, y) = gdi::kWhite;
    }
    return lines;
}

// The runs of lit pixels across a row of the window: the lines seen there.
int LinesSeen(const std::vector<std::uint32_t>& window, int width, int row) {
    int runs = 0;
    bool lit = false;
    for (int x = 0; x < width; ++x) {
        const bool now = window[PixelIndex(x, row, width)] != gdi::kBlack;
        // Counts black-to-lit transitions, so a line blended over several adjacent pixels counts
        // once, and two lines merged into one run count as one.
        runs += now && !lit;
        lit = now;
    }
    return runs;
}

struct WindowSizeCase {
    const char* name;
    int width;
    int height;
    gdi::Rect shown;  // where the 640 x 480 screen shows in the window
};

// Parameterised by window size. It derives from SdlBackendTest, so its SetUp selects the invisible
// drivers too.
class SdlWindowSizeTest : public SdlBackendTest,
                          public testing::WithParamInterface<WindowSizeCase> {
protected:
    // The window resized, as the player or the window manager does it; the backend hears of
    // it with the next events.
    static void Resize(SdlBackend& backend, int width, int height) {
        // Resizing alone does not reach the backend. The pushed SIZE_CHANGED carries the new size,
        // and draining makes the backend handle it before the test looks.
        SDL_SetWindowSize(backend.Window(), width, height);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = width;
        e.window.data2 = height;
        Push(e);
        Drain(backend);
    }

    // Checks every window pixel: black outside the shown rectangle, and inside it the part of
    // the quarters' screen (width x height) that belongs there.
    static void ExpectQuartersShown(const std::vector<std::uint32_t>& window, int windowWidth,
                                    int windowHeight, const gdi::Rect& shown, int width,
                                    int height) {
        // Built from the expected rectangle, used only to map each window pixel to the logical
        // pixel it should show.
        const Viewport v{width, height, windowWidth, windowHeight, shown};
        const gdi::OwnedSurface screen = Quarters(width, height);
        int bars = 0;
        int wrong = 0;
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                const gdi::Pixel p = window[PixelIndex(x, y, windowWidth)];
                // Outside shown only black is correct; inside, each pixel is checked against the
                // screen.
                if (!shown.Contains(x, y)) {
                    bars += p != gdi::kBlack;
                    continue;
                }
                // One to one or enlarged, each pixel exactly; shrunk, a pixel next to a border
                // between parts blends the two.
                const gdi::Point at = v.ToLogical(x, y);
                if (!v.Shrunk()) {
                    // Only the first mismatch is reported in detail; wrong still counts them all
                    // for the summary below.
                    if (p != screen.At(at.x, at.y) && wrong++ == 0) {
                        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") shows "
                                      << std::hex << p << ", not " << screen.At(at.x, at.y);
                    }
                    continue;
                }
                bool plain = true;
                // A shrunk pixel is compared only when everything within 2 logical pixels of it
                // (clamped at the edges) has one colour, because blending near a border mixes two
                // colours.
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = std::clamp(at.x + dx, 0, width - 1);
                        const int ny = std::clamp(at.y + dy, 0, height - 1);
                        plain = plain && screen.At(nx, ny) == screen.At(at.x, at.y);
                    }
                }
                if (plain && !Near(p, screen.At(at.x, at.y))) {
                    if (wrong++ == 0) {
                        ADD_FAILURE() << "window pixel (" << x << ", " << y << ") shows "
                                      << std::hex << p << ", not " << screen.At(at.x, at.y);
                    }
                }
            }
        }
        EXPECT_EQ(bars, 0) << "bar pixels that are not black";
        EXPECT_EQ(wrong, 0) << "window pixels that show the wrong part of the screen";
        // The bottom-right corner, the last pixel shown, shows the marker.
        EXPECT_TRUE(
            Near(window[PixelIndex(shown.right - 1, shown.bottom - 1, windowWidth)], kCorner));
    }
};

// A 640 x 480 window, the screen shown one to one in its framebuffer, resized.
TEST_P(SdlWindowSizeTest, TheWholeScreenShowsWithBarsAndTheMouseFindsItsPixels) {
    const WindowSizeCase& c = GetParam();
    SdlBackend backend(Windowed(640, 480));
    // A 640 x 480 window is below the scale-2 threshold, so the backend starts with the window's
    // framebuffer and no renderer.
    ASSERT_EQ(SDL_GetRenderer(backend.Window()), nullptr) << "the window's framebuffer";
    gdi::OwnedSurface screen = Quarters(640, 480);
    backend.Present(screen);
    Resize(backend, c.width, c.height);
    EXPECT_EQ(backend.ScreenWidth(), 640) << "the forms never see the window's size";
    EXPECT_EQ(backend.ScreenHeight(), 480);
    EXPECT_EQ(backend.GetViewport().shown, c.shown);
    // The direct screen is offered only when the window holds the screen at its own size; at any
    // other size the screen is composed elsewhere and scaled into the window.
    EXPECT_EQ(backend.DirectScreen().pixels.Empty(), c.width != 640 || c.height != 480)
        << "composed straight into the window's pixels at the screen's own size alone";

    // Shown again after the resize, and again by the next screen presented.
    ExpectQuartersShown(ReadWindow(backend, c.width, c.height), c.width, c.height, c.shown, 640,
                        480);
    backend.Present(screen);
    ExpectQuartersShown(ReadWindow(backend, c.width, c.height), c.width, c.height, c.shown, 640,
                        480);

    // Shrunk to no less than half its size, each of 160 one-pixel lines 4 pixels apart still
    // shows, blended: none falls between the pixels taken.
    if (c.shown.Width() < 640 && c.shown.Width() * 2 >= 640) {
        // Only Half (320), Narrower (500) and Lower (400) qualify; SmallAndWide, 134 wide, is
        // smaller than half and is not asked to keep every line apart.
        backend.Present(Lines(640, 480));
        EXPECT_EQ(LinesSeen(ReadWindow(backend, c.width, c.height), c.width,
                            c.shown.top + c.shown.Height() / 2),
                  160);
        // The quarters return so the mouse checks below compare against them.
        backend.Present(screen);
    }

    // The mouse finds the logical pixel the window shows where it points: the corners of what
    // is shown are the screen's corners (within the pixel a shrunk window pixel spans), the
    // bars beside it count as its edges, and inside it the pixel found has the colour shown.
    const gdi::Rect& shown = c.shown;
    const int midX = shown.left + shown.Width() / 2;
    const int midY = shown.top + shown.Height() / 2;
    // A point with a logical position must map there within span. A point with none is checked by
    // colour: the logical pixel found must have the colour the window shows there, within
    // blending.
    const struct {
        gdi::Point window;
        std::optional<gdi::Point> logical;
    } points[] = {
        {{shown.left, shown.top}, gdi::Point{0, 0}},
        {{shown.right - 1, shown.bottom - 1}, gdi::Point{639, 479}},
        {{0, 0}, gdi::Point{0, 0}},
        {{c.width - 1, c.height - 1}, gdi::Point{639, 479}},
        {{0, midY}, gdi::Point{0, 240}},
        {{midX, c.height - 1}, gdi::Point{320, 479}},
        {{shown.left + shown.Width() / 4, shown.top + shown.Height() / 4}, std::nullopt},
        {{shown.left + shown.Width() * 3 / 4, shown.top + shown.Height() / 4}, std::nullopt},
        {{shown.left + shown.Width() / 4, shown.top + shown.Height() * 3 / 4}, std::nullopt},
        {{shown.left + shown.Width() * 5 / 8, shown.top + shown.Height() * 5 / 8}, std::nullopt},
        {{shown.right - 2, shown.bottom - 2}, std::nullopt},
    };
    const std::vector<std::uint32_t> window = ReadWindow(backend, c.width, c.height);
    // For Half, 320 shown columns give (640 + 319) / 320 = 2. For SmallAndWide, (640 + 133) / 134
    // = 5. At one to one or enlarged it is 1.
    const int span = (640 + shown.Width() - 1) / shown.Width();  // logical pixels a window one
                                                                 // spans, rounded up
    for (const auto& point : points) {
        SCOPED_TRACE(testing::Message()
                     << "window (" << point.window.x << ", " << point.window.y << ")");
        // Drained before each push so the click is the next event polled.
        Drain(backend);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = point.window.x;
        e.button.y = point.window.y;
        Push(e);
        const auto event = backend.PollEvent();
        ASSERT_TRUE(event.has_value());
        const auto* down = std::get_if<MouseDown>(&*event);
        ASSERT_NE(down, nullptr);
        if (point.logical) {
            EXPECT_NEAR(down->x, point.logical->x, span);
            EXPECT_NEAR(down->y, point.logical->y, span);
        } else {
            const std::size_t at = PixelIndex(point.window.x, point.window.y, c.width);
            EXPECT_TRUE(Near(screen.At(down->x, down->y), window[at]))
                << "found (" << down->x << ", " << down->y << ")";
        }
    }
}

// The rectangles follow FitViewport. Narrower is 500 wide and 480 x 500 / 640 = 375 high at top
// (480 - 375) / 2 = 52. Lower is 640 x 300 / 480 = 400 wide at left 120. SmallAndWide is 640 x 101
// / 480 = 134.7, so 134, at left (333 - 134) / 2 = 99. Larger stays one to one at (180, 110);
// Twice fills 1280 x 960 at scale 2.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SdlWindowSizeTest,
    testing::Values(WindowSizeCase{"Same", 640, 480, gdi::Rect::FromSize(0, 0, 640, 480)},
                    WindowSizeCase{"Half", 320, 240, gdi::Rect::FromSize(0, 0, 320, 240)},
                    WindowSizeCase{"Narrower", 500, 480, gdi::Rect::FromSize(0, 52, 500, 375)},
                    WindowSizeCase{"Lower", 640, 300, gdi::Rect::FromSize(120, 0, 400, 300)},
                    WindowSizeCase{"SmallAndWide", 333, 101, gdi::Rect::FromSize(99, 0, 134, 101)},
                    WindowSizeCase{"Larger", 1000, 700, gdi::Rect::FromSize(180, 110, 640, 480)},
                    WindowSizeCase{"Twice", 1280, 960, gdi::Rect::FromSize(0, 0, 1280, 960)}),
    [](const testing::TestParamInfo<WindowSizeCase>& param) {
        // Each size reports as a test named after its case.
        return std::string(param.param.name);
    });

// A screen enlarged by the renderer (a very large display) shrinks in a window made smaller
// than the screen, blended rather than with rows left out.
TEST_F(SdlWindowSizeTest, TheRenderersScreenShrinksToAWindowSmallerThanIt) {
    // Created at 2560 x 1920, so it starts at scale 2 with a renderer and a 1280 x 960 screen.
    SdlBackend backend(Windowed(2560, 1920));
    ASSERT_NE(SDL_GetRenderer(backend.Window()), nullptr);
    ASSERT_EQ(backend.ScreenWidth(), 1280);
    gdi::OwnedSurface screen = Quarters(1280, 960);
    backend.Present(screen);
    Resize(backend, 1000, 1000);
    // 1000 x 1000 is limited by width: 960 x 1000 / 1280 = 750 high, at top (1000 - 750) / 2 =
    // 125.
    const gdi::Rect shown = gdi::Rect::FromSize(0, 125, 1000, 750);
    EXPECT_EQ(backend.GetViewport().shown, shown);
    backend.Present(screen);
    ExpectQuartersShown(ReadWindow(backend, 1000, 1000), 1000, 1000, shown, 1280, 960);

    // Thin lines survive the shrinking, blended: each of 320 one-pixel lines, 4 pixels apart,
    // still shows as a run of lit window pixels of its own (taking every 1.28th pixel instead
    // would leave a line out now and then).
    backend.Present(Lines(1280, 960));
    // Row 500 lies inside shown (rows 125 to 874); 1280 / 4 = 320 lines.
    EXPECT_EQ(LinesSeen(ReadWindow(backend, 1000, 1000), 1000, 500), 320);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 999;
    e.button.y = 874;
    Push(e);
    // (999, 874) is the last shown pixel and maps to the last logical pixel, (1279, 959).
    EXPECT_EQ(backend.PollEvent(), Event(MouseUp{1279, 959, kLeftButton, 0}));
}

// Back at the screen's own size the window shows it one to one again, composed straight into
// the window's pixels, as at full screen.
TEST_F(SdlWindowSizeTest, BackAtItsOwnSizeTheScreenIsComposedInTheWindowAgain) {
    // Starts one to one, with the application composing into the window surface.
    SdlBackend backend(Windowed(64, 48));
    forms::Application app(backend);
    app.SetCompositionCheck(true);
    forms::Form form(app);
    form.SetWindowState(forms::WindowState::Maximized);
    form.SetBackColor(gdi::ColorRef{0x00FF00});
    form.Show();
    app.Refresh();
    SDL_Surface* window = SDL_GetWindowSurface(backend.Window());
    ASSERT_EQ(app.Screen().Data(), window->pixels);

    SDL_SetWindowSize(backend.Window(), 32, 24);
    // The event carries no size, since data1 and data2 stay zero. The expectations below therefore
    // need the backend to learn the new size from the window, not from the event.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(e);
    app.DoEvents();  // the screen is lost, composed apart, and shrunk into the window
    // At 32 x 24 the 64 x 48 screen is shrunk by half, so no direct screen is offered.
    EXPECT_TRUE(backend.DirectScreen().pixels.Empty());
    EXPECT_EQ(ReadWindow(backend, 32, 24),
              std::vector<std::uint32_t>(std::size_t{32} * 24, gdi::Rgb(0, 255, 0)));

    SDL_SetWindowSize(backend.Window(), 64, 48);
    // The same sizeless event again, after the window grew back.
    Push(e);
    app.DoEvents();
    EXPECT_EQ(ReadWindow(backend, 64, 48),
              std::vector<std::uint32_t>(std::size_t{64} * 48, gdi::Rgb(0, 255, 0)))
        << "the last screen shown again, one to one";
    // ColorRef keeps blue in its top byte: 0xFF0000 shows as Rgb(0, 0, 255).
    form.SetBackColor(gdi::ColorRef{0xFF0000});
    app.Refresh();
    // Fetched again because the surface SDL returns can change after a resize, and the comparison
    // must use the current one.
    window = SDL_GetWindowSurface(backend.Window());
    EXPECT_EQ(app.Screen().Data(), window->pixels) << "composed in the window's pixels again";
    EXPECT_EQ(ReadWindow(backend, 64, 48),
              std::vector<std::uint32_t>(std::size_t{64} * 48, gdi::Rgb(0, 0, 255)));
}

TEST_F(SdlBackendTest, WaitWithADeadlineSleepsUntilIt) {
    SdlBackend backend(Windowed(64, 48));
    Drain(backend);
    Clock& clock = backend.GetClock();
    const std::uint32_t start = clock.NowMs();
    // WaitEvent takes an absolute deadline in the clock's milliseconds and returns empty once it
    // passes with no event.
    EXPECT_EQ(backend.WaitEvent(start + 30), std::nullopt);
    const std::int32_t waited = ElapsedMs(clock.NowMs(), start);
    // At least the 30 ms asked; the 5000 ms ceiling only catches a wait that never ends.
    EXPECT_GE(waited, 30);
    EXPECT_LT(waited, 5000);
}

TEST_F(SdlBackendTest, WaitReturnsAPendingEventAtOnceAndAPastDeadlineDoesNotWait) {
    SdlBackend backend(Windowed(64, 48));
    Drain(backend);
    Clock& clock = backend.GetClock();

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.keysym.sym = SDLK_SPACE;
    Push(e);
    const std::uint32_t start = clock.NowMs();
    // A pending event returns at once even with a deadline a minute away; Space with no modifiers
    // maps to KeyDown{32, 0, false}.
    EXPECT_EQ(backend.WaitEvent(start + 60'000), Event(KeyDown{32, 0, false}));
    // A deadline already past returns empty without waiting.
    EXPECT_EQ(backend.WaitEvent(start - 1), std::nullopt);
    EXPECT_LT(ElapsedMs(clock.NowMs(), start), 5000);
}

TEST_F(SdlBackendTest, TranslatesInputEvents) {
    // A 200 x 100 window is shown one to one, so mouse positions pass through unchanged except
    // where clamped.
    SdlBackend backend(Windowed(200, 100));
    Drain(backend);

    struct Case {
        const char* name;
        SDL_Event sdl;
        std::optional<Event> expected;
    };
    auto key = [](Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint16 mod, Uint8 repeat) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    };
    auto button = [](Uint32 type, Uint8 which, Uint8 clicks, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto motion = [](Uint32 state, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = state;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    auto wheel = [](float y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = y;
        // preciseY carries the half notches; the two half-notch rows yield a whole notch only
        // because the backend accumulates it, since the whole-notch field is 0 for 0.5.
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.direction = direction;
        e.wheel.mouseX = 12;
        e.wheel.mouseY = 34;
        return e;
    };
    auto text = [](const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL_strlcpy bounds the copy to the event's fixed text buffer and terminates it.
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        return e;
    };
    auto plain = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    const Uint32 down = SDL_MOUSEBUTTONDOWN;
    const Uint32 up = SDL_MOUSEBUTTONUP;
    // Rows run in order on one backend, so the two half-notch rows depend on the remainder the
    // first leaves. Shift masks read as Shift 1, Ctrl 2 and Alt 4; buttons as left 1, right 2 and
    // middle 4, ORed together in motion state. A click count of 3 comes out as 1. Flipped wheels
    // change sign. Motion outside clamps to (199, 0). Side buttons, keys without a code and window
    // moves give no event.
    const Case cases[] = {
        {"key down", key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0),
         KeyDown{65, 1, false}},
        {"key repeat", key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, 1),
         KeyDown{37, 2, true}},
        {"key up", key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_RALT, 0), KeyUp{27, 4}},
        {"key without a code", key(SDL_KEYDOWN, SDL_SCANCODE_MUTE, SDLK_MUTE, 0, 0), std::nullopt},
        {"typed text", text("\xC3\xA9"), TextInput{"\xC3\xA9"}},
        {"left press", button(down, SDL_BUTTON_LEFT, 1, 10, 20), MouseDown{10, 20, 1, 0, 1}},
        {"second press of a double click", button(down, SDL_BUTTON_LEFT, 2, 10, 20),
         MouseDown{10, 20, 1, 0, 2}},
        {"third quick press starts again", button(down, SDL_BUTTON_LEFT, 3, 10, 20),
         MouseDown{10, 20, 1, 0, 1}},
        {"right press", button(down, SDL_BUTTON_RIGHT, 1, 5, 6), MouseDown{5, 6, 2, 0, 1}},
        {"middle release", button(up, SDL_BUTTON_MIDDLE, 1, 7, 8), MouseUp{7, 8, 4, 0}},
        {"side button", button(down, SDL_BUTTON_X1, 1, 7, 8), std::nullopt},
        {"move with left and right held", motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 30, 40),
         MouseMove{30, 40, 3, 0}},
        {"move with middle held", motion(SDL_BUTTON_MMASK, 199, 99), MouseMove{199, 99, 4, 0}},
        {"move outside the window", motion(0, 250, -3), MouseMove{199, 0, 0, 0}},
        {"wheel away", wheel(1.0f, SDL_MOUSEWHEEL_NORMAL), MouseWheel{12, 34, 1}},
        {"wheel flipped", wheel(2.0f, SDL_MOUSEWHEEL_FLIPPED), MouseWheel{12, 34, -2}},
        {"half a notch", wheel(0.5f, SDL_MOUSEWHEEL_NORMAL), std::nullopt},
        {"the other half", wheel(0.5f, SDL_MOUSEWHEEL_NORMAL), MouseWheel{12, 34, 1}},
        {"quit", plain(SDL_QUIT), Quit{}},
        {"window closed", window(SDL_WINDOWEVENT_CLOSE), Quit{}},
        {"window moved", window(SDL_WINDOWEVENT_MOVED), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Push(c.sdl);
        EXPECT_EQ(backend.PollEvent(), c.expected);
        // Each row starts with whatever its push left behind drained away.
        Drain(backend);
    }
}

TEST_F(SdlBackendTest, MouseEventsCarryTheShiftState) {
    SdlBackend backend(Windowed(64, 48));
    Drain(backend);
    // A mouse event takes its shift state from SDL's current keyboard modifiers, not from the
    // event. They are set here and cleared right after polling so no later test starts with them.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 3;
    e.button.y = 4;
    Push(e);
    const auto event = backend.PollEvent();
    SDL_SetModState(KMOD_NONE);
    // Left Shift and right Ctrl give kShiftMask | kCtrlMask.
    EXPECT_EQ(event, Event(MouseUp{3, 4, kLeftButton, kShiftMask | kCtrlMask}));
}

// SDL's invisible drivers have no pointer: this one needs a real X display.
TEST_F(SdlBackendTest, CursorIsMadeOnceAndRemadeWhenItsPictureChanges) {
    // Without a display of the machine's, an X server of the test's own.
    struct OwnDisplay {
        // Holds an X server only when the test starts one; the destructor then removes the DISPLAY
        // it set.
        std::optional<testing_support::VirtualDisplay> server;
        ~OwnDisplay() {
            if (server) unsetenv("DISPLAY");
        }
    } own;
    if (std::getenv("DISPLAY") == nullptr) {
        own.server.emplace();
        setenv("DISPLAY", own.server->Name().c_str(), 1);
    }
    // Dropping the offscreen choice lets SDL pick a real video driver on that display; the next
    // test's SetUp sets it again.
    unsetenv("SDL_VIDEODRIVER");
    // Declared after own, so it is destroyed first, while the X server it uses still runs.
    SdlBackend backend(Windowed(64, 48));
    CursorImage image;
    image.color = gdi::OwnedSurface(8, 8, 0x00FF00);
    image.mask = gdi::OwnedSurface(8, 8, gdi::kBlack);
    image.hotX = 3;
    image.hotY = 4;

    // The same picture twice must give the same SDL_Cursor: the backend keeps the cursor it made.
    backend.SetCursor(&image);
    SDL_Cursor* first = SDL_GetCursor();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, SDL_GetDefaultCursor());
    backend.SetCursor(&image);
    EXPECT_EQ(SDL_GetCursor(), first) << "cached";

    // A pixel changed in place, through the same image; the cursor must still be a custom one, not
    // the default.
    image.color.At(0, 0) = 0xFF0000;
    backend.SetCursor(&image);
    EXPECT_NE(SDL_GetCursor(), nullptr);
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor()) << "a new picture makes a new cursor";

    // Guarded because SDL may have no default cursor; when it has one, a null image brings it
    // back.
    if (SDL_GetDefaultCursor() != nullptr) {
        backend.SetCursor(nullptr);
        EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    }
}

// --- sound
// -------------------------------------------------------------------------------------------

// Bytes a chunk of the given length has in the format of the open audio device.
std::uint32_t DeviceBytes(double seconds) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    EXPECT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    // Mix_QuerySpec is nonzero once audio is open and fills the device's rate, format and
    // channels. At 44100 Hz with two 16-bit channels, 0.4 s is 17640 frames, times 2 channels
    // times 2 bytes, 70560 bytes.
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    return frames * static_cast<std::uint32_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
}

// --- the message box -----------------------------------------------------------------------------

struct MessageEndCase {
    const char* name;
    // What the user (or the system) does while the box shows; layout is where the box is.
    std::function<void(SdlBackend&, const MessageBoxLayout&)> act;
    // Whether the action should end the wait well before the two-second backstop.
    bool ends;
    // Lets googletest print a case by its name, since the std::function member cannot be printed.
    friend void PrintTo(const MessageEndCase& c, std::ostream* os) { *os << c.name; }
};

class SdlMessageTest : public SdlBackendTest, public testing::WithParamInterface<MessageEndCase> {};

void PushEvent(SDL_Event e) {
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
SDL_Event KeyDownEvent(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}
SDL_Event LeftRelease(gdi::Point p) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = p.x;
    e.button.y = p.y;
    return e;
}
// Integer midpoint: a rectangle from 10 to 21 across gives (10 + 21) / 2 = 15.
gdi::Point Centre(const gdi::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

constexpr const char* kMessage = "Run-time error '53':\n\nFile not found\n\n/games/Zarvellion.cfg";

// The box waits for the user; what acknowledges it, closes the window or asks the process to
// end (SIGTERM and SIGINT, which SDL turns into a quit event) ends the wait. A backstop quit
// after two seconds ends a wait that nothing else ended, so such a case fails on its time.
TEST_P(SdlMessageTest, WaitsUntilAcknowledgedClosedOrTheProcessIsAskedToEnd) {
    SdlBackend backend(Windowed(640, 480));
    Drain(backend);
    // The window must end up exactly like this: the box drawn on a 640 x 480 screen of Rgb(32, 32,
    // 40).
    gdi::OwnedSurface expected(640, 480, gdi::Rgb(32, 32, 40));
    const MessageBoxLayout layout = DrawMessageBox(expected.View(), "Zarvellion", kMessage);
    // The action runs before ShowMessage, so its event or signal is already pending when the box
    // starts waiting.
    GetParam().act(backend, layout);

    // Atomic because the backstop thread reads it while this thread sets it.
    std::atomic<bool> returned = false;
    std::thread backstop([&returned] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Checking every 10 ms lets a box that ended early release the thread almost at once
        // instead of after the full two seconds.
        while (!returned && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (returned) return;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const auto start = std::chrono::steady_clock::now();
    backend.ShowMessage("Zarvellion", kMessage);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Set before join so the backstop stops polling; the join keeps the thread from outliving the
    // flag it references.
    returned = true;
    backstop.join();

    // Ending cases must finish well under the 2 s backstop; the others must last nearly all of it,
    // showing that only the backstop's quit ended them.
    if (GetParam().ends) {
        EXPECT_LT(waited, std::chrono::milliseconds(1500)) << "the box did not end at once";
    } else {
        EXPECT_GE(waited, std::chrono::milliseconds(1900)) << "the box ended on its own";
    }
    EXPECT_EQ(ReadWindow(backend, 640, 480), expected.Pixels()) << "the box is in the window";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SdlMessageTest,
    testing::Values(
        MessageEndCase{
            "Enter",
            [](SdlBackend&, const MessageBoxLayout&) { PushEvent(KeyDownEvent(SDLK_RETURN)); },
            true},
        MessageEndCase{
            "Escape",
            [](SdlBackend&, const MessageBoxLayout&) { PushEvent(KeyDownEvent(SDLK_ESCAPE)); },
            true},
        MessageEndCase{"ClickOnOk",
                       [](SdlBackend&, const MessageBoxLayout& box) {
                           // Releasing the left button over the OK button's centre acknowledges
                           // the box.
                           PushEvent(LeftRelease(Centre(box.okButton)));
                       },
                       true},
        MessageEndCase{"WindowClosed",
                       [](SdlBackend&, const MessageBoxLayout&) {
                           SDL_Event e{};
                           e.type = SDL_WINDOWEVENT;
                           e.window.event = SDL_WINDOWEVENT_CLOSE;
                           PushEvent(e);
                       },
                       true},
        MessageEndCase{"Sigterm", [](SdlBackend&, const MessageBoxLayout&) { std::raise(SIGTERM); },
                       true},
        MessageEndCase{"Sigint", [](SdlBackend&, const MessageBoxLayout&) { std::raise(SIGINT); },
                       true},
        MessageEndCase{
            "OtherKey",
            [](SdlBackend&, const MessageBoxLayout&) { PushEvent(KeyDownEvent(SDLK_a)); }, false},
        MessageEndCase{"ClickBesideOk",
                       [](SdlBackend&, const MessageBoxLayout& box) {
                           // 3 pixels right of the button's right edge, on its top row, so outside
                           // it: the box keeps waiting.
                           PushEvent(LeftRelease({box.okButton.right + 3, box.okButton.top}));
                       },
                       false}),
    [](const testing::TestParamInfo<MessageEndCase>& param) {
        return std::string(param.param.name);
    });

TEST(MessageBoxDrawingTest, CentresATitledBoxWithTheTextAndAnOkButton) {
    gdi::OwnedSurface screen(800, 600, gdi::kBlack);
    const MessageBoxLayout layout = DrawMessageBox(screen.View(), "Zarvellion", kMessage);
    const gdi::Rect& box = layout.box;
    // With an odd leftover, a box 301 wide leaves 499, so left is 249 and right 550, summing to
    // 799 = 800 - 1.
    EXPECT_EQ(box.left + box.right, 800 - (800 - box.Width()) % 2) << "centred across";
    EXPECT_EQ(box.top + box.bottom, 600 - (600 - box.Height()) % 2) << "centred down";
    EXPECT_GE(box.Width(), 220);
    EXPECT_LE(box.Width(), 800);
    // (10, 10) inside the box lies in the title bar, drawn Rgb(0, 0, 0x80).
    EXPECT_EQ(screen.View().At(box.left + 10, box.top + 10), gdi::Rgb(0, 0, 0x80)) << "title bar";
    EXPECT_EQ(screen.View().At(box.left - 1, box.top - 1), gdi::kBlack) << "nothing outside";
    // The OK button lies inside the box, below the text, centred.
    const gdi::Rect& ok = layout.okButton;
    EXPECT_EQ(ok.Intersect(box), ok);
    // Centred within a pixel: the summed edges of button and box differ by at most 1.
    EXPECT_LE(std::abs((ok.left + ok.right) - (box.left + box.right)), 1);
    // Text is drawn: dark pixels on the grey face between the title bar and the button.
    int dark = 0;
    // Scans the face between the title bar and the button, 8 pixels in from each side, counting
    // pixels whose red is below 0x60.
    for (int y = box.top + 30; y < ok.top - 4; ++y) {
        for (int x = box.left + 8; x < box.right - 8; ++x) {
            dark += gdi::RedOf(screen.View().At(x, y)) < 0x60;
        }
    }
    EXPECT_GT(dark, 200) << "four lines of text";
}

TEST(MessageBoxDrawingTest, ALongTextWrapsAndAScreenTooSmallCutsTheBoxToIt) {
    // 2000 characters without a space cannot break at a word, so the box is cut to the screen: on
    // 200 x 120 it covers all of it.
    const std::string longText(2000, 'x');
    gdi::OwnedSurface small(200, 120, gdi::kBlack);
    const MessageBoxLayout layout = DrawMessageBox(small.View(), "Zarvellion", longText + " y");
    EXPECT_EQ(layout.box, gdi::Rect::FromSize(0, 0, 200, 120));
    gdi::OwnedSurface wide(1024, 768, gdi::kBlack);
    // A 240-letter word after two short ones; however it wraps, the box stays within the
    // 1024-pixel screen.
    const std::string words = "many words " + std::string(std::size_t{40} * 6, 'w');
    const MessageBoxLayout wrapped = DrawMessageBox(wide.View(), "Zarvellion", words);
    EXPECT_LE(wrapped.box.Width(), 1024);
}

class SdlSoundTest : public SdlBackendTest {
protected:
    // The base SetUp runs first so the drivers are chosen, then the test gets a folder for its
    // files.
    void SetUp() override {
        SdlBackendTest::SetUp();
        folder_ = testing_support::TestFolder();
    }

    std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::path path = folder_ / name;
        // Binary and truncating, so a name written twice holds only the new bytes.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A 0.4 s tone at 22050 Hz: longer than the ding and at another rate.
    std::filesystem::path WriteTone() {
        // 22050 x 4 / 10 = 8820 samples. sin(i x 0.1) repeats every 2π / 0.1 ≈ 62.8 samples, about
        // 351 Hz, at amplitude 8000.
        std::vector<std::int16_t> tone(22050 * 4 / 10);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
        }
        return Write("tone.wav", EncodeWav(tone, 22050));
    }

    std::filesystem::path folder_;
};

TEST_F(SdlSoundTest, MissingOrBrokenFilePlaysTheDefaultSound) {
    SdlBackend backend(Windowed(64, 48));
    ASSERT_TRUE(backend.SoundOn());
    // Mix_AllocateChannels(-1) only reports the count: the backend mixes on one channel, channel
    // 0.
    EXPECT_EQ(Mix_AllocateChannels(-1), 1) << "one sound at a time";

    const std::filesystem::path missing = folder_ / "no such sound.wav";
    const std::filesystem::path broken = Write("broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w'});
    const std::filesystem::path truncated = Write("truncated.wav", [] {
        std::vector<std::uint8_t> wav = EncodeWav(SynthesizeDing(8000), 8000);
        // Cut to 30 bytes, shorter than the 44-byte header EncodeWav writes.
        wav.resize(30);
        return wav;
    }());
    // What is no ordinary file would block the reader or never end: a pipe, a device, a folder.
    const std::filesystem::path pipe = folder_ / "pipe.wav";
    // Removed first so mkfifo and create_symlink do not fail on a name left from an earlier run.
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path zeros = folder_ / "zeros.wav";
    std::filesystem::remove(zeros);
    // A link to /dev/zero, which reads zeros without end.
    std::filesystem::create_symlink("/dev/zero", zeros);
    const std::filesystem::path folder = folder_ / "folder.wav";
    std::filesystem::create_directories(folder);
    // Each path must fall back to the ding: channel 0 playing a chunk as long as kDingMs in the
    // device's format.
    for (const auto& path : {missing, broken, truncated, pipe, zeros, folder}) {
        SCOPED_TRACE(path.filename().string());
        backend.PlaySound(path);
        EXPECT_EQ(Mix_Playing(0), 1);
        ASSERT_NE(Mix_GetChunk(0), nullptr);
        EXPECT_EQ(Mix_GetChunk(0)->alen, DeviceBytes(kDingMs / 1000.0));
    }
}

TEST_F(SdlSoundTest, RealWavPlaysAndANewSoundReplacesIt) {
    SdlBackend backend(Windowed(64, 48));
    ASSERT_TRUE(backend.SoundOn());
    const std::filesystem::path tone = WriteTone();

    backend.PlaySound(tone);
    EXPECT_EQ(Mix_Playing(0), 1);
    Mix_Chunk* played = Mix_GetChunk(0);
    ASSERT_NE(played, nullptr);
    // Converted from 22050 Hz to the device's rate, the tone's length lies within 1 % (0.004 s) of
    // 0.4 s.
    EXPECT_NEAR(played->alen, DeviceBytes(0.4), DeviceBytes(0.004));

    backend.PlaySound(folder_ / "missing.wav");
    // Mix_Playing(-1) counts all playing channels: 1 means the ding replaced the tone rather than
    // playing beside it.
    EXPECT_EQ(Mix_Playing(-1), 1) << "the tone was stopped";
    EXPECT_EQ(Mix_GetChunk(0)->alen, DeviceBytes(kDingMs / 1000.0));

    backend.PlaySound(tone);
    // The same Mix_Chunk pointer shows the tone was kept from its first load.
    EXPECT_EQ(Mix_GetChunk(0), played) << "loaded once, played again";
}

TEST_F(SdlSoundTest, WithoutAnAudioDeviceTheGameIsSilentAndSaysSoOnce) {
    // A driver name SDL does not have, so opening audio fails; SetUp restores dummy for the next
    // test.
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    // Collects everything written to stderr until GetCapturedStderr.
    testing::internal::CaptureStderr();
    {
        // Scoped so the backend is destroyed, and anything it prints then captured, before the
        // capture ends.
        SdlBackend backend(Windowed(64, 48));
        EXPECT_FALSE(backend.SoundOn());
        backend.PlaySound(WriteTone());
        backend.PlaySound(folder_ / "missing.wav");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string prefix = "zarvellion: no audio device, sound is off (";
    // rfind(prefix, 0) == 0 means err starts with the prefix. Exactly one newline, at the end,
    // means one notice however many sounds were asked for.
    EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
}

}  // namespace
}  // namespace zv::backend
