// CPU and memory of a running game, as a player's desktop runs it: the real screens on the SDL
// backend, full screen, on a copy of the generated program folder. The main menu's "New Game"
// is clicked through SDL's event queue; once the opening reveal is over, the process's CPU time
// is measured for a while, then a close request ends the program. Run it under a display of the
// size to measure, e.g.
//   Xvfb :99 -screen 0 1920x1080x24 & DISPLAY=:99 zv_game_cpu_bench [seconds]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "frontend/game_screens.h"
#include "frontend/meniu_principal.h"
#include "platform/backend/sdl_backend.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "process_usage.h"
#include "shared/game_context.h"
#include "support/program_copy.h"

namespace {

namespace fs = std::filesystem;
using zv::bench::CpuSeconds;
using zv::bench::WallSeconds;

// A line of /proc/self/status, e.g. "VmRSS", in MB.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
}

void Push(SDL_Event e) {
    if (SDL_PushEvent(&e) != 1) std::fprintf(stderr, "cannot push an event: %s\n", SDL_GetError());
}

// Moves the pointer to the window pixel `at` and clicks the left button there.
void ClickAt(SDL_Window* window, zv::gdi::Point at) {
    const Uint32 id = SDL_GetWindowID(window);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = id;
    move.motion.x = at.x;
    move.motion.y = at.y;
    Push(move);
    for (const Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        Push(e);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    // The game saves into its folder when it ends: a copy of the bench's own.
    const fs::path folder = ZV_BENCH_FOLDER;
    try {
        zv::testing_support::CopyProgramFolder(folder);

        zv::backend::SdlBackend backend;
        zv::forms::Application app(backend);
        zv::GameContext context(app, folder);
        zv::GameScreens screens(context);
        zv::MeniuPrincipal& menu = screens.Menu();
        menu.Show();
        app.DoEvents();
        const double reveal = context.records.levelParams.RevealTime.ToNumber() / 1000.0;
        std::printf("logical screen %d x %d, level %d (reveal %.1f s), frame delay %d ms\n",
                    backend.ScreenWidth(), backend.ScreenHeight(),
                    int{context.records.settings.Difficulty}, reveal,
                    int{context.records.settings.FrameDelay});

        const zv::gdi::Rect button = menu.Butoane[1].PixelBounds();
        ClickAt(backend.Window(),
                {(button.left + button.right) / 2, (button.top + button.bottom) / 2});

        std::atomic<bool> done = false;
        double cpu = 0;
        double wall = 0;
        double rss = 0;
        std::thread meter([&] {
            std::this_thread::sleep_for(std::chrono::duration<double>(reveal + 1.5));
            const double cpu0 = CpuSeconds();
            const double wall0 = WallSeconds();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            cpu = CpuSeconds() - cpu0;
            wall = WallSeconds() - wall0;
            rss = StatusMegabytes("VmRSS");
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
            done = true;
        });
        const int code = zv::RunProgram(app, [&]() -> zv::forms::Form& { return menu; });
        meter.join();
        if (!done || code != 0) {
            std::fprintf(stderr, "the game ended early (status %d)\n", code);
            return 1;
        }
        std::printf(
            "running game: cpu %.3f s of %.3f s wall = %.1f%% of a core; "
            "resident %.1f MB (peak %.1f MB)\n",
            cpu, wall, 100.0 * cpu / wall, rss, StatusMegabytes("VmHWM"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zv_game_cpu_bench: %s\n", e.what());
        return 1;
    }
    fs::remove_all(folder);
    return 0;
}
