#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/backend/headless_backend.h"
#include "platform/clock.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "play/game.h"
#include "support/control_centre.h"
#include "support/play_state.h"

namespace zv::testing_support {

/// @brief Runs test code at chosen clock times of a game that plays inside NewGame.
///
/// Each step is a scripted press and release of the mouse, marked by a shift state no player
/// uses, at the bottom-left corner of the play field: below the board, where a release throws
/// nothing. The field's MouseDown, which the game leaves alone, hands the press to the step,
/// so a step runs in the play loop's event pumping, between two frames, as a handler would.
/// A step may read the game and script more input at the current time (Release, Key).
class GameScript {
public:
    static constexpr int kMarker = backend::kShiftMask | backend::kCtrlMask | backend::kAltMask;

    GameScript(backend::HeadlessBackend& headless, forms::Application& app, Game& game)
        : headless_(headless), app_(app), game_(game), base_(app.Now()) {
        game_.field.onMouseDown = [this](const forms::MouseArgs& e) {
            if (e.shift == kMarker) RunNext();
        };
    }
    ~GameScript() { game_.field.onMouseDown = nullptr; }
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    /// Runs step when the clock reads time (within 2^31 ms after the script's start).
    void At(std::uint32_t time, std::function<void()> step) {
        steps_.emplace(ElapsedMs(time, base_), std::move(step));
        const gdi::Point p = ProbePoint();
        headless_.At(time, backend::MouseDown{p.x, p.y, backend::kLeftButton, kMarker, 1});
        headless_.At(time, backend::MouseUp{p.x, p.y, backend::kLeftButton, kMarker});
    }
    /// Runs step delay ms after the clock's current reading.
    void After(std::uint32_t delay, std::function<void()> step) {
        At(app_.Now() + delay, std::move(step));
    }

    /// The user points at field pixel (x, y) and clicks there with button, now.
    void Release(double x, double y, int button = backend::kLeftButton) {
        const gdi::Point p = ScreenPoint(x, y);
        const std::uint32_t now = app_.Now();
        headless_.At(now, backend::MouseMove{p.x, p.y, 0, 0});
        headless_.At(now, backend::MouseDown{p.x, p.y, button, 0, 1});
        headless_.At(now, backend::MouseUp{p.x, p.y, button, 0});
    }
    /// Clicks at screen pixel (x, y), now.
    void ClickScreen(int x, int y) {
        const std::uint32_t now = app_.Now();
        headless_.At(now, backend::MouseMove{x, y, 0, 0});
        headless_.At(now, backend::MouseDown{x, y, backend::kLeftButton, 0, 1});
        headless_.At(now, backend::MouseUp{x, y, backend::kLeftButton, 0});
    }
    /// The user presses and releases key, now.
    void Key(int keyCode, int shift = 0) {
        const std::uint32_t now = app_.Now();
        headless_.At(now, backend::KeyDown{keyCode, shift, false});
        headless_.At(now, backend::KeyUp{keyCode, shift});
    }

    /// The screen pixel of field pixel (x, y).
    gdi::Point ScreenPoint(double x, double y) const { return FieldScreenPoint(game_, x, y); }
    /// The centre of cell (c, r) in field pixels.
    FieldPoint CellCentre(int c, int r) const { return game_.geometry.CellCentre(c, r); }
    /// Steps not yet run.
    std::size_t Pending() const { return steps_.size(); }

private:
    gdi::Point ProbePoint() const { return ScreenPoint(2, game_.field.ScaleHeight() - 3); }
    void RunNext() {
        if (steps_.empty()) return;
        auto first = steps_.begin();
        std::function<void()> step = std::move(first->second);
        steps_.erase(first);
        step();
    }

    backend::HeadlessBackend& headless_;
    forms::Application& app_;
    Game& game_;
    std::uint32_t base_;
    std::multimap<std::int32_t, std::function<void()>> steps_;
};

/// @brief The backend a whole program runs on in a test that watches it: the headless backend,
/// with looks, test code run at chosen clock times on whatever screen the program shows.
///
/// A look goes into the headless script as an event that the program never sees, so it runs
/// after every event scheduled before it for the same time has been handled, between two
/// handlers, as the program takes its next event. A look may read the program and script input
/// on the headless backend, and further looks. Everything else is the headless backend's.
class LookingBackend final : public backend::Backend {
public:
    explicit LookingBackend(backend::HeadlessBackend& headless) : headless_(headless) {}

    /// Runs look when the clock reads time (within 2^31 ms of now).
    void At(std::uint32_t time, std::function<void()> look) {
        const int id = nextId_++;
        looks_.emplace(id, std::move(look));
        headless_.At(time, backend::MouseWheel{kLookMark, id, 0});
    }
    /// Looks not yet run.
    std::size_t Pending() const { return looks_.size(); }

    Clock& GetClock() override { return headless_.GetClock(); }
    int ScreenWidth() const override { return headless_.ScreenWidth(); }
    int ScreenHeight() const override { return headless_.ScreenHeight(); }
    std::optional<backend::Event> PollEvent() override {
        for (;;) {
            std::optional<backend::Event> e = headless_.PollEvent();
            if (!e || !RanLook(*e)) return e;
        }
    }
    std::optional<backend::Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) override {
        for (;;) {
            std::optional<backend::Event> e = headless_.WaitEvent(deadlineMs);
            if (!e || !RanLook(*e)) return e;
        }
    }
    using Backend::Present;
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override {
        headless_.Present(screen, changed);
    }
    backend::Framebuffer DirectScreen() override { return headless_.DirectScreen(); }
    void SetCursor(const backend::CursorImage* image) override { headless_.SetCursor(image); }
    void PlaySound(const std::filesystem::path& wav) override { headless_.PlaySound(wav); }
    void SetIcon(gdi::Surface icon) override { headless_.SetIcon(icon); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        headless_.ShowMessage(title, text);
    }

private:
    // A look's event: a wheel turn of no notches at an x no screen has, y naming the look.
    static constexpr int kLookMark = std::numeric_limits<int>::min();

    bool RanLook(const backend::Event& e) {
        const auto* wheel = std::get_if<backend::MouseWheel>(&e);
        if (wheel == nullptr || wheel->x != kLookMark) return false;
        const auto found = looks_.find(wheel->y);
        if (found == looks_.end()) return true;
        std::function<void()> look = std::move(found->second);
        looks_.erase(found);
        look();
        return true;
    }

    backend::HeadlessBackend& headless_;
    std::map<int, std::function<void()>> looks_;
    int nextId_ = 0;
};

}  // namespace zv::testing_support
