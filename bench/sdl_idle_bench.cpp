// CPU time the SDL backend uses while the game waits between frames. Run it under a display,
// e.g. `Xvfb :99 -screen 0 1280x1024x24 & DISPLAY=:99 zv_sdl_idle_bench`.
#include <cstdio>
#include <exception>
#include <functional>

#include "platform/backend/sdl_backend.h"
#include "process_usage.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace {

using zv::backend::SdlBackend;
using zv::bench::CpuSeconds;
using zv::bench::WallSeconds;

// Waits until the deadline as the game's frame pacing does, taking any events on the way.
int WaitUntil(SdlBackend& backend, std::uint32_t deadline) {
    // Each true return from WaitEvent is one event taken before the deadline; the loop ends at the
    // first false.
    int events = 0;
    while (backend.WaitEvent(deadline)) ++events;
    return events;
}

// The share printed is CPU time over wall time; for example, 0.05 s of CPU over a 10 s wait prints
// 0.500%.
void Measure(const char* name, const std::function<int()>& work) {
    const double cpu0 = CpuSeconds();
    const double wall0 = WallSeconds();
    const int events = work();
    const double cpu = CpuSeconds() - cpu0;
    const double wall = WallSeconds() - wall0;
    std::printf("%-34s wall %7.3f s  cpu %7.4f s  (%.3f%% of wall)  events %d\n", name, wall, cpu,
                100.0 * cpu / wall, events);
}

void Gradient(zv::gdi::Surface screen) {
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x) {
            // The channels wrap at 256, which gives the presented frame varied content.
            screen.At(x, y) =
                zv::gdi::Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             static_cast<std::uint8_t>(x + y));
        }
    }
}

}  // namespace

int main() {
    try {
        SdlBackend backend;
        // The frame is the backend's logical screen size, so each Present hands over a whole
        // screen.
        zv::gdi::OwnedSurface screen(backend.ScreenWidth(), backend.ScreenHeight());
        Gradient(screen);
        backend.Present(screen);
        SDL_RendererInfo renderer{};
        // The renderer is queried from the backend's window only to print its name.
        SDL_GetRendererInfo(SDL_GetRenderer(backend.Window()), &renderer);
        std::printf("video %s, renderer %s, logical screen %d x %d, scale %d, sound %s\n",
                    SDL_GetCurrentVideoDriver(), renderer.name, backend.ScreenWidth(),
                    backend.ScreenHeight(), backend.GetViewport().Scale(),
                    backend.SoundOn() ? "on" : "off");
        zv::Clock& clock = backend.GetClock();
        // This short wait runs before any measurement, so window start-up events fall outside all
        // three figures.
        WaitUntil(backend, clock.NowMs() + 200);  // let the window settle

        // One long wait and then many 20 ms waits show the cost of waiting alone. The third case
        // adds a present to each wait, so the difference is the cost of presenting.
        Measure("one wait of 10 s", [&] { return WaitUntil(backend, clock.NowMs() + 10'000); });
        Measure("500 waits of 20 ms", [&] {
            int events = 0;
            for (int i = 0; i < 500; ++i) events += WaitUntil(backend, clock.NowMs() + 20);
            return events;
        });
        Measure("500 frames: present + 20 ms wait", [&] {
            int events = 0;
            for (int i = 0; i < 500; ++i) {
                backend.Present(screen);
                events += WaitUntil(backend, clock.NowMs() + 20);
            }
            return events;
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zv_sdl_idle_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
