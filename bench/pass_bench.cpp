// One pass of the play loop without its wait, as a running game after its opening reveal does
// it: the frame step, the copy of the frame to the field, the composition of what changed and
// the present through the SDL backend (SDL's offscreen video driver, one to one). Beside it,
// in the same run, one memcpy of a whole screen: the pass is reported as a multiple of it.
//   zv_pass_bench                # 1024 x 768 and 1920 x 1080
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend/sdl_backend.h"
#include "platform/forms/application.h"
#include "platform/gdi/blit.h"
#include "platform/vb/numbers.h"
#include "play/game.h"
#include "play_screen.h"
#include "shared/game_context.h"

namespace {

zv::backend::SdlOptions Window(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zv::backend::SdlOptions options;
    options.allowInvisibleDriver = true;
    options.fullscreen = false;
    options.windowSize = zv::backend::SdlOptions::Size{width, height};
    return options;
}

// The play screen shown on an SDL window with the shipped data: the first level's board, the
// first background's scene, every ball covered, the clock past the opening reveal.
struct RunningGame {
    RunningGame(int width, int height)
        : backend(Window(width, height)),
          app(backend),
          context(app, ZV_GENERATED_FOLDER),
          screens(app) {
        zv::bench::ReadShippedData(context, width, height);
        context.records.settings.SoundOn = false;
        game = zv::bench::LoadPlayScreen(context, screens);
        game->Show();
        zv::bench::StartPastTheReveal(context, *game, 0);
        app.DoEvents();
    }

    // The loop's pass: the frame step, the frame copied to the visible field (as the loop's
    // own copy does), and the pumping that composes and presents what changed.
    void Pass() {
        game->FrameStep();
        const int width = zv::vb::CLng(game->field.ScaleWidth());
        const int height = zv::vb::CLng(game->field.ScaleHeight());
        zv::gdi::BitBlt(game->field.Hdc().surface, 0, 0, width, height, game->backbuf.Hdc().surface,
                        0, 0, zv::gdi::Rop::SrcCopy);
        app.DoEvents();
    }

    zv::backend::SdlBackend backend;
    zv::forms::Application app;
    zv::GameContext context;
    zv::bench::PlainScreens screens;
    std::unique_ptr<zv::Game> game;
};

void BM_Pass(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    RunningGame running(width, height);
    for (auto _ : state) running.Pass();
    state.SetLabel("field " + std::to_string(running.game->field.PixelBounds().Width()) + " x " +
                   std::to_string(running.game->field.PixelBounds().Height()));
}

void BM_ScreenMemcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1)) * 4;
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Pass)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenMemcpy)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
