// Zarvellion: starts the window and runs until it is closed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// SDL quietly falls back to a video driver that shows nothing when no display can be reached;
// unless that driver was asked for, the game cannot be seen and must say so.
bool DisplayReachable() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    const bool invisible = name == "offscreen" || name == "dummy";
    return !invisible || (requested != nullptr && name == requested);
}

int NoDisplay() {
    std::fputs("zarvellion: no display available (is DISPLAY or WAYLAND_DISPLAY set?)\n", stderr);
    SDL_Quit();
    return EXIT_FAILURE;
}

}  // namespace

int main() {
    const bool videoRequested = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const bool displayNamed =
        SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    if (!videoRequested && !displayNamed) return NoDisplay();
    if (!videoRequested && SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
        // Only an X display is named: do not let SDL probe Wayland, which prints its own noise.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !DisplayReachable()) return NoDisplay();
    SDL_Window* window = SDL_CreateWindow("Zarvellion", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 800, 600,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    if (window == nullptr) {
        std::fprintf(stderr, "zarvellion: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return EXIT_FAILURE;
    }
    SDL_Event event;
    bool running = true;
    while (running && SDL_WaitEvent(&event) != 0) {
        running = !(event.type == SDL_QUIT ||
                    (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE));
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return EXIT_SUCCESS;
}
