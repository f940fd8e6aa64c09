// The start-up: the main menu's load step with the real program folder (every data file, the
// cover, the background, the program's own pictures) on a 1920 x 1080 logical screen.
#include <benchmark/benchmark.h>

#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "shared/game_context.h"

namespace {

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        zv::backend::HeadlessBackend headless(1920, 1080);
        zv::forms::Application app(headless);
        zv::GameContext context(app, ZV_GENERATED_FOLDER);
        zv::GameScreens screens(context);
        screens.Menu().Show();  // creation and the load step, then the first activation
        benchmark::DoNotOptimize(context.records.settings.BgIndex);
    }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
