// Zarvellion: opens the window, starts at the main menu and runs until the program ends.
#include <cstdio>
#include <exception>
#include <memory>

#include "frontend/game_screens.h"
#include "platform/backend/sdl_backend.h"
#include "platform/forms/application.h"
#include "platform/run_program.h"
#include "platform/vb/paths.h"
#include "shared/game_context.h"

// Builds the SDL backend first; if its constructor throws, the error is printed to stderr with the
// program's name and the fatal exit code is returned. Otherwise the application, the game context
// rooted at the program folder and the screens are built in that order, each holding the one
// before. RunProgram then runs, given a factory for the main menu form, and its result becomes the
// exit code.
int main() {
    std::unique_ptr<zv::backend::SdlBackend> backend;
    try {
        backend = std::make_unique<zv::backend::SdlBackend>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvellion: %s\n", e.what());
        return zv::kFatalErrorExitCode;
    }
    zv::forms::Application app(*backend);
    zv::GameContext context(app, zv::vb::ProgramFolder());
    zv::GameScreens screens(context);
    return zv::RunProgram(app, [&]() -> zv::forms::Form& { return screens.MainMenuForm(); });
}
