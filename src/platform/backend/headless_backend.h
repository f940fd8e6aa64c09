#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/clock.h"
#include "platform/gdi/surface.h"

namespace zv::backend {

/// @brief A sound the program asked for.
struct PlayedSound {
    /// The file name without its folder and without ".wav", e.g. "explode".
    std::string name;
    /// The path as the program passed it.
    std::filesystem::path path;
    /// False when the file was missing, so the built-in default sound played instead.
    bool found = false;
    friend bool operator==(const PlayedSound&, const PlayedSound&) = default;
};

/// @brief A message box the program showed.
struct ShownMessage {
    std::string title;
    std::string text;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

/// @brief A backend without a machine: a logical screen in memory, a virtual clock, a script of
/// timed input events, and records of the sounds, cursors and messages the program asked for.
///
/// The virtual clock moves only while the program waits for events (WaitEvent), and then jumps
/// straight to the next scripted event or to the deadline, so a whole game plays in
/// milliseconds of real time with exactly the timing the script describes.
///
/// The script: every event has an absolute clock time. Events with the same time come out in the
/// order they were added. The script also keeps a "script time", where the next relative event
/// goes: the time of the last scripted event (moved on by Idle), or now once the clock has passed
/// it. After(), Idle() and the helpers (Click, KeyPress, Type, MoveMouse, Quit) work from it,
/// so a test reads as a story:
/// @code
///   HeadlessBackend headless(1024, 768);
///   headless.Idle(500);          // the user looks at the menu for half a second
///   headless.Click(512, 300);    // then clicks
///   headless.Idle(3000);
///   headless.KeyPress(kKeyEscape);
/// @endcode
///
/// When the script has run out, WaitEvent without a deadline returns EndOfInput instead of
/// waiting forever: a test's script ends the program by running out, without the close
/// request's saving (Quit scripts that).
class HeadlessBackend final : public Backend {
public:
    /// A logical screen of width x height pixels (both > 0; std::invalid_argument otherwise)
    /// and a clock that starts at startMs.
    HeadlessBackend(int width, int height, std::uint32_t startMs = 0);

    // ---- the script ----

    /// Schedules e at the absolute clock time timeMs (within 2^31 ms of now; a time already
    /// passed is due at once). The script time becomes timeMs.
    void At(std::uint32_t timeMs, Event e);
    /// Schedules e delayMs after the script time, which then moves to the event's time.
    void After(std::uint32_t delayMs, Event e);
    /// Moves the script time on by ms without an event: the scripted user waits.
    void Idle(std::uint32_t ms);

    /// A click at the script time: MouseMove to (x, y), MouseDown, MouseUp, all at the same
    /// clock time (in this order), so the program's clock cannot run between press and release.
    void Click(int x, int y, int button = kLeftButton, int shift = 0);
    /// KeyDown and KeyUp of keyCode (a Windows virtual-key code) at the script time. No text.
    void KeyPress(int keyCode, int shift = 0);
    /// How a held key repeats: its first repeat comes this long after the press, the next ones
    /// at this interval (a keyboard's usual half a second and 30 a second).
    static constexpr std::uint32_t kRepeatDelayMs = 500;
    static constexpr std::uint32_t kRepeatIntervalMs = 33;
    /// keyCode held down for heldMs from the script time, as a keyboard sends it: its KeyDown,
    /// from kRepeatDelayMs on a repeated KeyDown every kRepeatIntervalMs while it is still held,
    /// and its KeyUp at the end, where the script time then stands. Each KeyDown, the repeats
    /// too, is followed by the text, when the key types one.
    void HoldKey(int keyCode, std::uint32_t heldMs, int shift = 0, std::string_view text = {});
    /// The text as typed, at the script time: one TextInput per character (UTF-8 code point),
    /// as a keyboard delivers it. No key events.
    void Type(std::string_view text);
    /// A MouseMove to (x, y) with no button held, at the script time.
    void MoveMouse(int x, int y);
    /// The user closes the window, at the script time.
    void Quit();

    /// True when every scripted event has been delivered.
    bool ScriptDone() const { return script_.empty(); }
    std::size_t PendingEvents() const { return script_.size(); }

    // ---- what the program did ----

    /// A copy of the screen last presented; empty before the first Present.
    const gdi::OwnedSurface& LastScreen() const { return lastScreen_; }
    int PresentCount() const { return presentCount_; }
    /// Writes the last presented screen as a 24-bit RGB PNG file. Throws std::logic_error before
    /// the first Present, std::runtime_error when the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& png) const;

    /// The names of the sounds requested, in order (see PlayedSound::name).
    const std::vector<std::string>& Sounds() const { return soundNames_; }
    /// The sounds requested, with their paths and whether each file was there.
    const std::vector<PlayedSound>& PlayedSounds() const { return playedSounds_; }
    /// How many of the sounds requested were missing and gave the default sound.
    std::size_t DefaultSoundCount() const;
    void ClearSounds();

    /// The cursor set last; nullptr for the standard arrow.
    const CursorImage* Cursor() const { return cursor_; }
    const std::vector<ShownMessage>& Messages() const { return messages_; }

    // ---- Backend ----

    Clock& GetClock() override { return clock_; }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    /// The first scripted event whose time has come; the clock does not move.
    std::optional<Event> PollEvent() override;
    /// The next scripted event if it comes at or before the deadline, moving the clock forward
    /// to its time; otherwise moves the clock to the deadline and returns nothing. Without a
    /// deadline: the next event, or EndOfInput when the script has run out.
    std::optional<Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) override;
    using Backend::Present;
    /// Keeps a copy of the changed parts of screen (of all of it the first time), which must be
    /// ScreenWidth x ScreenHeight (std::invalid_argument otherwise).
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override;
    void SetCursor(const CursorImage* image) override { cursor_ = image; }
    /// Records the sound and whether its file exists; plays nothing.
    void PlaySound(const std::filesystem::path& wav) override;
    /// Records the message and returns at once, as if the user had acknowledged it.
    /// Records that the program set its icon and the icon's size.
    void SetIcon(gdi::Surface icon) override { iconSize_ = {icon.Width(), icon.Height()}; }
    /// The size of the icon set last; 0 x 0 before any.
    gdi::Point IconSize() const { return iconSize_; }
    void ShowMessage(std::string_view title, std::string_view text) override;

private:
    // Times inside the backend are milliseconds since construction as a 64-bit count, so the
    // script stays ordered across the wrap of the 32-bit clock.
    std::int64_t TickOf(std::uint32_t timeMs) const;
    std::int64_t ScriptBase() const;
    void Schedule(std::int64_t tick, Event e);
    void MoveClockTo(std::int64_t tick);
    Event TakeFirst();

    int width_;
    int height_;
    std::uint32_t startMs_;
    ManualClock clock_;
    std::int64_t now_ = 0;
    std::int64_t scriptTime_ = 0;
    // Ordered by time; a multimap keeps equal times in insertion order.
    std::multimap<std::int64_t, Event> script_;

    gdi::OwnedSurface lastScreen_;
    int presentCount_ = 0;
    std::vector<std::string> soundNames_;
    std::vector<PlayedSound> playedSounds_;
    const CursorImage* cursor_ = nullptr;
    std::vector<ShownMessage> messages_;
    gdi::Point iconSize_;
};

}  // namespace zv::backend
