#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/backend/headless_backend.h"
#include "platform/clock.h"
#include "platform/forms/application.h"
#include "play/game.h"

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
    gdi::Point ScreenPoint(double x, double y) const {
        const gdi::Rect inner = game_.field.InnerPixelBounds();
        const gdi::Rect form = game_.ScreenRect();
        return {form.left + inner.left + static_cast<int>(std::floor(x)),
                form.top + inner.top + static_cast<int>(std::floor(y))};
    }
    /// The centre of cell (c, r) in field pixels.
    std::pair<double, double> CellCentre(int c, int r) const {
        const BoardGeometry& g = game_.geometry;
        const double cellW = g.CellW;
        return {g.BoardX + (r % 2) * cellW / 2 + c * cellW + cellW / 2, r * g.CellH + g.CellH / 2};
    }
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

}  // namespace zv::testing_support
