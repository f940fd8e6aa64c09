/*
 * Implements the scripted backend. The script methods turn a user's actions into events kept in a
 * multimap keyed by 64-bit ticks counted from construction. PollEvent and WaitEvent hand those
 * events out, and WaitEvent is the only place that moves the virtual clock, through MoveClockTo.
 * Present keeps a copy of the screen, while sounds, the icon and messages are only recorded. The
 * members now_ and scriptTime_ are shared by all of these: TickOf converts clock times relative to
 * now_, and ScriptBase decides where the next relative event goes.
 */
#include "platform/backend/headless_backend.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/picture_writer.h"

namespace zv::backend {

namespace {

// True only for a four-character extension of exactly ".wav" in any letter case, such as ".WAV" or
// ".Wav"; ".wave" fails.
bool IsWavExtension(const std::filesystem::path& ext) {
    const std::string e = ext.string();
    return e.size() == 4 && e[0] == '.' && std::tolower(static_cast<unsigned char>(e[1])) == 'w' &&
           std::tolower(static_cast<unsigned char>(e[2])) == 'a' &&
           std::tolower(static_cast<unsigned char>(e[3])) == 'v';
}

// The folder is always dropped, but the extension only when it is .wav: "sfx/explode.WAV" gives
// "explode", while "beep.mp3" gives "beep.mp3".
std::string SoundName(const std::filesystem::path& wav) {
    const std::filesystem::path file = wav.filename();
    return IsWavExtension(file.extension()) ? file.stem().string() : file.string();
}

// A byte of the form 10xxxxxx continues a multi-byte UTF-8 sequence, so Type keeps such bytes with
// the byte that started the code point.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height, std::uint32_t startMs)
    : width_(width), height_(height), startMs_(startMs), clock_(startMs) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("the logical screen needs a positive size");
    }
}

// ---- the script ----

std::int64_t HeadlessBackend::TickOf(std::uint32_t timeMs) const {
    // The 32-bit reading of now is taken modulo 2^32, so a time just past the wrap still maps
    // after now. For example, with startMs 4294967290 and now_ 10, nowMs is 4, and timeMs 20
    // becomes tick 26.
    const std::uint32_t nowMs = startMs_ + static_cast<std::uint32_t>(now_);
    return now_ + ElapsedMs(timeMs, nowMs);
}

// Once the clock has run past the last scripted event, relative events start from now rather than
// in the past.
std::int64_t HeadlessBackend::ScriptBase() const {
    return std::max(scriptTime_, now_);
}

void HeadlessBackend::Schedule(std::int64_t tick, Event e) {
    script_.emplace(tick, std::move(e));  // after any equal times: stable
    // The script time follows the event just scheduled, so an At with an earlier time moves the
    // script time back.
    scriptTime_ = tick;
}

void HeadlessBackend::At(std::uint32_t timeMs, Event e) {
    Schedule(TickOf(timeMs), std::move(e));
}

void HeadlessBackend::After(std::uint32_t delayMs, Event e) {
    Schedule(ScriptBase() + delayMs, std::move(e));
}

void HeadlessBackend::Idle(std::uint32_t ms) {
    scriptTime_ = ScriptBase() + ms;
}

// After the first After(0), the script time equals that event's tick, so all three events share
// one tick and stay in the order they were added.
void HeadlessBackend::Click(int x, int y, int button, int shift) {
    After(0, MouseMove{x, y, 0, shift});
    After(0, MouseDown{x, y, button, shift, 1});
    After(0, MouseUp{x, y, button, shift});
}

void HeadlessBackend::KeyPress(int keyCode, int shift) {
    After(0, KeyDown{keyCode, shift, false});
    After(0, KeyUp{keyCode, shift});
}

void HeadlessBackend::HoldKey(int keyCode, std::uint32_t heldMs, int shift, std::string_view text) {
    // Example: with heldMs 600, KeyDown comes at 0, repeats at 500, 533, 566 and 599, and KeyUp at
    // 600. With heldMs of 500 or less there are no repeats.
    const std::int64_t pressed = ScriptBase();
    const auto down = [&](std::int64_t at, bool repeat) {
        Schedule(at, KeyDown{keyCode, shift, repeat});
        if (!text.empty()) Schedule(at, TextInput{std::string(text)});
    };
    down(pressed, false);
    for (std::int64_t at = pressed + kRepeatDelayMs; at < pressed + heldMs;
         at += kRepeatIntervalMs) {
        down(at, true);
    }
    // KeyUp is scheduled last, so the script time ends at the release.
    Schedule(pressed + heldMs, KeyUp{keyCode, shift});
}

void HeadlessBackend::Type(std::string_view text) {
    std::size_t begin = 0;
    // Example: "aé" gives two events, "a" and the two bytes of "é" together. A stray continuation
    // byte at the start is taken as its own character.
    while (begin < text.size()) {
        std::size_t end = begin + 1;
        while (end < text.size() && IsUtf8Continuation(text[end])) ++end;
        After(0, TextInput{std::string(text.substr(begin, end - begin))});
        begin = end;
    }
}

void HeadlessBackend::MoveMouse(int x, int y) {
    After(0, MouseMove{x, y, 0, 0});
}

void HeadlessBackend::Quit() {
    After(0, backend::Quit{});
}

// ---- events and time ----

void HeadlessBackend::MoveClockTo(std::int64_t tick) {
    if (tick <= now_) return;  // the clock never moves back
    now_ = tick;
    clock_.Set(startMs_ + static_cast<std::uint32_t>(now_));  // modulo 2^32, like the count
}

// Requires a non-empty script; every caller checks this first.
Event HeadlessBackend::TakeFirst() {
    const auto first = script_.begin();
    Event e = std::move(first->second);
    script_.erase(first);
    return e;
}

std::optional<Event> HeadlessBackend::PollEvent() {
    // Only events due at or before now are returned; a later event waits for WaitEvent to move the
    // clock.
    if (script_.empty() || script_.begin()->first > now_) return std::nullopt;
    return TakeFirst();
}

std::optional<Event> HeadlessBackend::WaitEvent(std::optional<std::uint32_t> deadlineMs) {
    if (!deadlineMs) {
        // With no deadline and nothing scripted, this returns EndOfInput instead of blocking
        // forever, and the clock stays where it is.
        if (script_.empty()) return backend::EndOfInput{};
        MoveClockTo(script_.begin()->first);
        return TakeFirst();
    }
    // A deadline already passed still lets a due event through, as a real wait would.
    const std::int64_t deadline = std::max(TickOf(*deadlineMs), now_);
    if (!script_.empty() && script_.begin()->first <= deadline) {
        // The clock jumps to the event's time, not to the deadline. An event already overdue
        // leaves the clock unmoved, because MoveClockTo ignores earlier ticks.
        MoveClockTo(script_.begin()->first);
        return TakeFirst();
    }
    MoveClockTo(deadline);
    return std::nullopt;
}

// ---- screen, sound, cursor, messages ----

void HeadlessBackend::Present(gdi::Surface screen, std::span<const gdi::Rect> changed) {
    if (screen.Width() != width_ || screen.Height() != height_) {
        throw std::invalid_argument("presented screen is " + std::to_string(screen.Width()) + "x" +
                                    std::to_string(screen.Height()) + ", the logical screen is " +
                                    std::to_string(width_) + "x" + std::to_string(height_));
    }
    const gdi::Rect whole = screen.Bounds();
    // Before the first Present the copy is empty, so it is sized here and the whole screen is
    // copied, whatever changed names.
    if (lastScreen_.Width() != width_ || lastScreen_.Height() != height_) {
        lastScreen_.Resize(width_, height_);
        changed = std::span<const gdi::Rect>(&whole, 1);
    }
    const gdi::Surface copy = lastScreen_.View();
    for (const gdi::Rect& r : changed) {
        // Each changed rectangle is clipped to the screen, so the row copies stay inside both
        // surfaces.
        const gdi::Rect part = r.Intersect(whole);
        for (int y = part.top; y < part.bottom; ++y) {
            std::copy_n(screen.Row(y) + part.left, part.Width(), copy.Row(y) + part.left);
        }
    }
    ++presentCount_;
}

void HeadlessBackend::SaveScreenshot(const std::filesystem::path& png) const {
    if (presentCount_ == 0) throw std::logic_error("no screen has been presented yet");
    SavePng(lastScreen_, png);
}

void HeadlessBackend::PlaySound(const std::filesystem::path& wav) {
    std::error_code ec;
    // The error_code overload makes an unreadable path count as not found instead of throwing.
    const bool found = std::filesystem::is_regular_file(wav, ec);
    PlayedSound sound{SoundName(wav), wav, found};
    soundNames_.push_back(sound.name);
    playedSounds_.push_back(std::move(sound));
}

std::size_t HeadlessBackend::DefaultSoundCount() const {
    return static_cast<std::size_t>(std::count_if(playedSounds_.begin(), playedSounds_.end(),
                                                  [](const PlayedSound& s) { return !s.found; }));
}

void HeadlessBackend::ClearSounds() {
    soundNames_.clear();
    playedSounds_.clear();
}

void HeadlessBackend::ShowMessage(std::string_view title, std::string_view text) {
    messages_.push_back({std::string(title), std::string(text)});
}

}  // namespace zv::backend
