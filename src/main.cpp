// Zarvellion: opens the window and runs the program until it ends.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/backend/sdl_backend.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/run_program.h"

namespace {

// The screen shown until the game's own screens take over: an empty black screen that Esc closes.
class StartScreen final : public zv::forms::Form {
public:
    explicit StartScreen(zv::forms::Application& app) : Form(app) {
        SetWindowState(zv::forms::WindowState::Maximized);
        SetBackColor(zv::gdi::ColorRef{0x000000});
        SetKeyPreview(true);
    }
    void Form_KeyDown(int& keyCode, int /*shift*/) override {
        if (keyCode == 27) App().End(0);
    }
};

}  // namespace

int main() {
    std::unique_ptr<zv::backend::SdlBackend> backend;
    try {
        backend = std::make_unique<zv::backend::SdlBackend>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvellion: %s\n", e.what());
        return zv::kFatalErrorExitCode;
    }
    zv::forms::Application app(*backend);
    std::unique_ptr<StartScreen> start;
    return zv::RunProgram(app, [&]() -> zv::forms::Form& {
        start = std::make_unique<StartScreen>(app);
        return *start;
    });
}
