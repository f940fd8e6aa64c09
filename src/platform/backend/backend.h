#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/clock.h"
#include "platform/gdi/surface.h"

namespace zv::backend {

/// Mouse buttons as the forms report them: 1 left, 2 right, 4 middle.
enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
/// Shift-state bits: 1 Shift, 2 Ctrl, 4 Alt.
enum ShiftState : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

/// The pointer moved to (x, y), in logical-screen pixels; buttons is the mask of those held.
struct MouseMove {
    int x = 0;
    int y = 0;
    int buttons = 0;
    int shift = 0;
    friend bool operator==(const MouseMove&, const MouseMove&) = default;
};
/// A mouse button went down; clicks is 2 for the second press of a double click.
struct MouseDown {
    int x = 0;
    int y = 0;
    int button = kLeftButton;
    int shift = 0;
    int clicks = 1;
    friend bool operator==(const MouseDown&, const MouseDown&) = default;
};
struct MouseUp {
    int x = 0;
    int y = 0;
    int button = kLeftButton;
    int shift = 0;
    friend bool operator==(const MouseUp&, const MouseUp&) = default;
};
/// The wheel turned at (x, y); positive delta away from the user, in notches.
struct MouseWheel {
    int x = 0;
    int y = 0;
    int delta = 0;
    friend bool operator==(const MouseWheel&, const MouseWheel&) = default;
};
/// A key went down (again while it is held: repeat). keyCode is the Windows virtual-key code,
/// named in platform/backend/key_codes.h.
struct KeyDown {
    int keyCode = 0;
    int shift = 0;
    bool repeat = false;
    friend bool operator==(const KeyDown&, const KeyDown&) = default;
};
struct KeyUp {
    int keyCode = 0;
    int shift = 0;
    friend bool operator==(const KeyUp&, const KeyUp&) = default;
};
/// Text typed, UTF-8; comes after the KeyDown of the key that typed it.
struct TextInput {
    std::string text;
    friend bool operator==(const TextInput&, const TextInput&) = default;
};
/// The user asked to close the program's window, or the process was asked to end (SIGTERM,
/// SIGINT): the program ends as its own "Exit" would.
struct Quit {
    friend bool operator==(const Quit&, const Quit&) = default;
};
/// No input will ever come again (a headless script has run out): the program ends at once and
/// saves nothing. A real machine never sends it.
struct EndOfInput {
    friend bool operator==(const EndOfInput&, const EndOfInput&) = default;
};
/// The window lost its pixels (it was resized and its framebuffer made anew): the whole screen
/// must be composed again.
struct ScreenLost {
    friend bool operator==(const ScreenLost&, const ScreenLost&) = default;
};

using Event = std::variant<MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, KeyUp, TextInput,
                           Quit, EndOfInput, ScreenLost>;

/// @brief The display's own pixels, when the screen can be composed straight into them.
struct Framebuffer {
    /// ScreenWidth x ScreenHeight pixels in the screen's pixel format; empty when there is none.
    gdi::Surface pixels;
};

/// @brief A pointer picture: colour pixels, a mask (white where the screen shows through,
/// black where the colour pixels are shown) and the hot spot.
struct CursorImage {
    gdi::OwnedSurface color;
    gdi::OwnedSurface mask;
    int hotX = 0;
    int hotY = 0;
};

/// @brief What the platform layer needs from the machine: a clock, input events, a screen to
/// show pictures on, sound and a message box.
///
/// SdlBackend drives a real window and audio device; HeadlessBackend has a virtual clock that
/// moves only while the program waits, scripted input and a recorded list of sounds.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Clock& GetClock() = 0;

    /// Size of the logical screen in pixels; every form lays itself out on it.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    /// The next pending event, without waiting.
    virtual std::optional<Event> PollEvent() = 0;
    /// The next event, waiting for it until the clock reaches deadlineMs at the latest
    /// (ElapsedMs(now, deadline) >= 0); nothing when the deadline comes first. Without a
    /// deadline it waits as long as it takes. Never spins: the process sleeps while it waits.
    virtual std::optional<Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) = 0;

    /// Shows a finished logical screen (ScreenWidth x ScreenHeight pixels) of which only the
    /// parts changed (logical-screen pixels) differ from the screen presented before; the first
    /// Present shows the whole screen whatever it names.
    virtual void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) = 0;
    /// Where the screen may be composed so that Present copies nothing: the display's own
    /// pixels, valid until the next event is taken (a ScreenLost event replaces them). Empty
    /// when the screen must be composed apart and copied.
    virtual Framebuffer DirectScreen() { return {}; }
    /// Shows a finished logical screen that changed everywhere.
    void Present(gdi::Surface screen) {
        const gdi::Rect whole = screen.Bounds();
        Present(screen, std::span<const gdi::Rect>(&whole, 1));
    }
    /// The pointer picture from now on; nullptr for the standard arrow.
    virtual void SetCursor(const CursorImage* image) = 0;

    /// Starts playing a WAV file and returns at once. A new sound stops the one still playing;
    /// a file that is missing or cannot be played gives a built-in default sound instead.
    virtual void PlaySound(const std::filesystem::path& wav) = 0;

    /// The program's icon, where the machine shows one (the window's title, the task bar).
    virtual void SetIcon(gdi::Surface icon) = 0;

    /// Shows a message the user must acknowledge (a fatal error) and returns when they have,
    /// or when the window is closed or the process is asked to end.
    virtual void ShowMessage(std::string_view title, std::string_view text) = 0;
};

}  // namespace zv::backend
