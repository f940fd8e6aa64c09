#include "platform/backend/sdl_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/default_sound.h"
#include "platform/backend/message_box.h"
#include "platform/backend/sdl_keys.h"
#include "platform/gdi/blit.h"
#include "platform/vb/datafile.h"

namespace zv::backend {

namespace {

// The largest sound file played: a sound effect's WAV is far smaller.
constexpr std::uintmax_t kMaxSoundBytes = std::uintmax_t{64} << 20;

constexpr int kBaseWidth = 1280;
constexpr int kBaseHeight = 960;
constexpr int kAudioRate = 44100;
constexpr int kAudioBufferFrames = 1024;  // about 23 ms at 44.1 kHz

std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + " (" + SDL_GetError() + ")");
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// An SDL surface over the top-left width x height pixels of the screen, which SDL only reads.
SurfacePtr ScreenSurface(gdi::Surface screen, int width, int height) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gdi::Pixel*>(screen.Data()), std::min(screen.Width(), width),
        std::min(screen.Height(), height), 32,
        screen.Pitch() * static_cast<int>(sizeof(gdi::Pixel)), SDL_PIXELFORMAT_XRGB8888));
    if (!surface) throw SdlFailure("cannot show the screen");
    return surface;
}

int MouseButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return kLeftButton;
        case SDL_BUTTON_RIGHT:
            return kRightButton;
        case SDL_BUTTON_MIDDLE:
            return kMiddleButton;
        default:
            return 0;
    }
}

int ButtonsHeld(Uint32 sdlState) {
    int buttons = 0;
    if ((sdlState & SDL_BUTTON_LMASK) != 0) buttons |= kLeftButton;
    if ((sdlState & SDL_BUTTON_RMASK) != 0) buttons |= kRightButton;
    if ((sdlState & SDL_BUTTON_MMASK) != 0) buttons |= kMiddleButton;
    return buttons;
}

int CurrentShiftState() {
    return ShiftStateFromSdl(static_cast<std::uint16_t>(SDL_GetModState()));
}

// Windows reports every second press of a run of quick clicks as a double click.
int ClicksOf(Uint8 sdlClicks) {
    return sdlClicks % 2 == 0 ? 2 : 1;
}

bool IsInvisibleDriver(const char* driver) {
    const std::string_view name(driver != nullptr ? driver : "");
    return name == "offscreen" || name == "dummy";
}

// A light mask pixel lets the screen show through the pointer.
bool IsTransparentMask(gdi::Pixel m) {
    return gdi::RedOf(m) + gdi::GreenOf(m) + gdi::BlueOf(m) >= 3 * 128;
}

}  // namespace

// --- geometry ---------------------------------------------------------------------------------

gdi::Point Viewport::ToLogical(int x, int y) const {
    // The logical pixel under the physical pixel's centre: (p - start + 1/2) x logical / shown.
    const auto along = [](int p, int start, int shownSize, int logicalSize) {
        if (shownSize <= 0 || logicalSize <= 0) return 0;
        const std::int64_t at =
            FloorDiv((2 * std::int64_t{p - start} + 1) * logicalSize, 2 * std::int64_t{shownSize});
        return static_cast<int>(std::clamp<std::int64_t>(at, 0, logicalSize - 1));
    };
    return {along(x, shown.left, shown.Width(), width),
            along(y, shown.top, shown.Height(), height)};
}

int PresentScale(int width, int height) {
    if (width < 2 * kBaseWidth || height < 2 * kBaseHeight) return 1;
    return std::min(width / kBaseWidth, height / kBaseHeight);
}

Viewport FitViewport(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
    Viewport v{logicalWidth, logicalHeight, outputWidth, outputHeight, {}};
    if (logicalWidth <= 0 || logicalHeight <= 0) return v;
    std::int64_t width = logicalWidth;
    std::int64_t height = logicalHeight;
    const int whole = std::min(outputWidth / logicalWidth, outputHeight / logicalHeight);
    if (whole >= 1) {
        width *= whole;
        height *= whole;
    } else if (std::int64_t{outputWidth} * logicalHeight <=
               std::int64_t{outputHeight} * logicalWidth) {
        // The window's width limits: the height in proportion, rounded down so that it fits.
        width = outputWidth;
        height = std::int64_t{outputWidth} * logicalHeight / logicalWidth;
    } else {
        height = outputHeight;
        width = std::int64_t{outputHeight} * logicalWidth / logicalHeight;
    }
    const int w = static_cast<int>(std::max<std::int64_t>(width, 1));
    const int h = static_cast<int>(std::max<std::int64_t>(height, 1));
    v.shown = gdi::Rect::FromSize((outputWidth - w) / 2, (outputHeight - h) / 2, w, h);
    return v;
}

// --- sound ------------------------------------------------------------------------------------

/// Plays WAV files on one SDL_mixer channel; without a working device it stays silent.
class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool On() const { return on_; }
    void Play(const std::filesystem::path& wav);
    void DeviceLost();

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

    bool Open();
    Mix_Chunk* Load(const std::filesystem::path& wav);
    void TurnOff(const char* reason);

    bool subsystem_ = false;
    bool open_ = false;
    bool on_ = false;
    bool reported_ = false;
    ChunkPtr ding_;
    std::unordered_map<std::string, ChunkPtr> chunks_;
};

SdlAudio::SdlAudio() {
    on_ = Open();
}

namespace {

// Sends stderr to /dev/null while it lives.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        TurnOff(SDL_GetError());
        return false;
    }
    subsystem_ = true;
    int opened = 0;
    {
        // Without a sound card the ALSA library writes a page of its own diagnostics to stderr;
        // the outcome is reported below in one line instead.
        const QuietStderr quiet;
        opened = Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, 2, kAudioBufferFrames);
    }
    if (opened != 0) {
        TurnOff(Mix_GetError());
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(1);  // one channel: a new sound cuts off the one playing

    int rate = kAudioRate;
    Mix_QuerySpec(&rate, nullptr, nullptr);
    const std::vector<std::uint8_t> wav = EncodeWav(SynthesizeDing(rate), rate);
    ding_.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    if (!ding_) {
        TurnOff(Mix_GetError());
        return false;
    }
    return true;
}

SdlAudio::~SdlAudio() {
    if (open_) Mix_HaltChannel(-1);
    chunks_.clear();
    ding_.reset();
    if (open_) Mix_CloseAudio();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const std::filesystem::path& wav) {
    if (!on_) return;
    Mix_Chunk* chunk = Load(wav);
    if (chunk == nullptr) chunk = ding_.get();
    Mix_HaltChannel(0);
    if (Mix_PlayChannel(0, chunk, 0) < 0) TurnOff(Mix_GetError());
}

// A file that cannot be loaded is tried again next time: it may have been put in place since.
// Only an ordinary file of a sound effect's size is read: a pipe would wait for a writer and a
// device such as /dev/zero never end; either plays the default sound instead.
Mix_Chunk* SdlAudio::Load(const std::filesystem::path& wav) {
    const std::string key = wav.string();
    if (const auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    std::string bytes;
    if (vb::ReadOrdinaryFile(wav, kMaxSoundBytes, bytes) != vb::FileRead::Read) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return nullptr;
    // SDL_mixer does not close the source of a file it does not recognise, so it is closed here
    // whatever the outcome.
    ChunkPtr chunk(Mix_LoadWAV_RW(source, /*freesrc=*/0));
    SDL_RWclose(source);
    if (!chunk) return nullptr;
    return chunks_.emplace(key, std::move(chunk)).first->second.get();
}

void SdlAudio::DeviceLost() {
    if (!on_) return;
    Mix_HaltChannel(-1);
    TurnOff("the audio device was removed");
}

void SdlAudio::TurnOff(const char* reason) {
    on_ = false;
    if (reported_) return;
    reported_ = true;
    const bool known = reason != nullptr && reason[0] != '\0';
    std::fprintf(stderr, "zarvellion: no audio device, sound is off (%s)\n",
                 known ? reason : "unknown error");
}

// --- window and presentation -------------------------------------------------------------------

SdlBackend::VideoSubsystem::VideoSubsystem(bool allowInvisibleDriver) {
    const bool driverRequested = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    const bool waylandNamed = SDL_getenv("WAYLAND_DISPLAY") != nullptr;
    const bool displayNamed = waylandNamed || SDL_getenv("DISPLAY") != nullptr;
    if (!driverRequested && !displayNamed && !allowInvisibleDriver) {
        throw std::runtime_error("no display available (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    // Only an X display is named: do not let SDL probe Wayland, which prints its own noise.
    if (!driverRequested && displayNamed && !waylandNamed) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Closing the window gives one Quit from its close event, not a second from SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("cannot start the display");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsInvisibleDriver(driver) && !allowInvisibleDriver) {
        const std::string name(driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display available (SDL could only start its invisible \"" +
                                 name + "\" video driver)");
    }
}

SdlBackend::VideoSubsystem::~VideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::WindowDeleter::operator()(SDL_Window* w) const {
    SDL_DestroyWindow(w);
}
void SdlBackend::RendererDeleter::operator()(SDL_Renderer* r) const {
    SDL_DestroyRenderer(r);
}
void SdlBackend::TextureDeleter::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}
void SdlBackend::CursorDeleter::operator()(SDL_Cursor* c) const {
    SDL_FreeCursor(c);
}

SdlBackend::SdlBackend(const SdlOptions& options) : video_(options.allowInvisibleDriver) {
    OpenWindow(options);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &windowWidth, &windowHeight);
    const int scale = PresentScale(windowWidth, windowHeight);
    if (scale == 1) {
        // Shown one to one, the screen is composed straight into the window's own framebuffer,
        // which has the display's pixel format, and only the parts that changed go to the
        // display: no texture, no conversion, no copy. Scaled screens keep the accelerated
        // renderer, which scales for free on a graphics card.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(window_.get()) == nullptr) {
            throw SdlFailure("cannot draw in the window");
        }
    } else {
        CreateRenderer();
    }
    const gdi::Size output = OutputSize();
    viewport_ =
        FitViewport(output.width, output.height, output.width / scale, output.height / scale);
    if (renderer_) CreateTexture(viewport_.width, viewport_.height);
    Redraw();  // black until the first screen arrives
    SDL_StartTextInput();
    audio_ = std::make_unique<SdlAudio>();
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::OpenWindow(const SdlOptions& options) {
    int width = options.windowSize ? options.windowSize->width : kBaseWidth;
    int height = options.windowSize ? options.windowSize->height : kBaseHeight;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    window_.reset(SDL_CreateWindow("Zarvellion", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags));
    if (!window_) throw SdlFailure("cannot open a window");
}

void SdlBackend::CreateRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the game paces its own frames
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw SdlFailure("cannot draw in the window");
}

void SdlBackend::CreateTexture(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) throw SdlFailure("cannot make the screen texture");
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
}

void SdlBackend::Present(gdi::Surface screen, std::span<const gdi::Rect> changed) {
    const gdi::Rect logical{0, 0, std::min(screen.Width(), viewport_.width),
                            std::min(screen.Height(), viewport_.height)};
    if (logical.Empty()) return;
    if (!renderer_) {
        SDL_Surface* window = SDL_GetWindowSurface(window_.get());
        if (window == nullptr) throw SdlFailure("cannot show the screen");
        // A screen composed in the window's own pixels is there already; another is copied.
        const bool direct = screen.Data() == window->pixels;
        directPixels_ = direct ? window->pixels : nullptr;
        lastScreen_ = direct ? gdi::Surface() : screen;
        std::vector<SDL_Rect> shown;
        if (!direct && viewport_.Shrunk()) {
            // Every window pixel blends several of the screen's: the whole screen is shrunk.
            shown.push_back(ShrinkToWindow(screen));
        } else {
            for (const gdi::Rect& r : changed) {
                const gdi::Rect part = r.Intersect(logical);
                if (part.Empty()) continue;
                shown.push_back(direct ? SDL_Rect{part.left, part.top, part.Width(), part.Height()}
                                       : CopyToWindow(screen, part));
            }
        }
        if (!presented_) {
            presented_ = true;
            Redraw();  // the first screen, and the border around it
            return;
        }
        if (!shown.empty() && SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(),
                                                           static_cast<int>(shown.size())) != 0) {
            throw SdlFailure("cannot show the screen");
        }
        return;
    }
    lastScreen_ = screen;
    for (const gdi::Rect& r : changed) {
        const gdi::Rect part = r.Intersect(logical);
        if (part.Empty()) continue;
        const SDL_Rect area{part.left, part.top, part.Width(), part.Height()};
        if (SDL_UpdateTexture(texture_.get(), &area, &screen.At(part.left, part.top),
                              screen.Pitch() * 4) != 0) {
            throw SdlFailure("cannot show the screen");
        }
    }
    presented_ = true;
    Redraw();
}

// Copies the part of the screen into the window's framebuffer, converting only when the
// display's pixel format is not the screen's, and in a window that holds the screen a whole
// number of times, enlarging each pixel to a block; the framebuffer's rectangle it went to.
SDL_Rect SdlBackend::CopyToWindow(gdi::Surface screen, const gdi::Rect& part) {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (window == nullptr) throw SdlFailure("cannot show the screen");
    const gdi::Point at{viewport_.shown.left, viewport_.shown.top};
    if (const int scale = viewport_.Scale(); scale > 1) {
        if (viewport_.shown.Intersect({0, 0, window->w, window->h}) != viewport_.shown) {
            return {0, 0, 0, 0};
        }
        const SurfacePtr source = ScreenSurface(screen, viewport_.width, viewport_.height);
        SDL_Rect from{part.left, part.top, part.Width(), part.Height()};
        SDL_Rect to{at.x + part.left * scale, at.y + part.top * scale, part.Width() * scale,
                    part.Height() * scale};
        if (SDL_BlitScaled(source.get(), &from, window, &to) != 0) {
            throw SdlFailure("cannot show the screen");
        }
        return to;
    }
    const gdi::Rect target = part.Offset(at.x, at.y).Intersect({0, 0, window->w, window->h});
    if (target.Empty()) return {0, 0, 0, 0};
    const gdi::Rect source = target.Offset(-at.x, -at.y);
    const bool locked = SDL_MUSTLOCK(window);
    if (locked && SDL_LockSurface(window) != 0) throw SdlFailure("cannot show the screen");
    auto* pixels = static_cast<std::uint8_t*>(window->pixels) +
                   static_cast<std::ptrdiff_t>(target.top) * window->pitch +
                   static_cast<std::ptrdiff_t>(target.left) * 4;
    if (window->format->format == SDL_PIXELFORMAT_XRGB8888 && window->pitch % 4 == 0) {
        const gdi::Surface framebuffer(reinterpret_cast<gdi::Pixel*>(pixels), target.Width(),
                                       target.Height(), window->pitch / 4);
        gdi::BitBlt(framebuffer, 0, 0, target.Width(), target.Height(), screen.Subregion(source), 0,
                    0, gdi::Rop::SrcCopy);
    } else {
        SDL_ConvertPixels(target.Width(), target.Height(), SDL_PIXELFORMAT_XRGB8888,
                          &screen.At(source.left, source.top), screen.Pitch() * 4,
                          window->format->format, pixels, window->pitch);
    }
    if (locked) SDL_UnlockSurface(window);
    return {target.left, target.top, target.Width(), target.Height()};
}

// Shrinks the whole screen into the viewport in the window's framebuffer, each window pixel a
// blend of the four screen pixels nearest to the point it shows (SDL's bilinear stretch): thin
// lines and small text stay visible, as they would not if whole rows and columns were dropped.
// The framebuffer's rectangle it went to.
SDL_Rect SdlBackend::ShrinkToWindow(gdi::Surface screen) {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (window == nullptr) throw SdlFailure("cannot show the screen");
    const gdi::Rect& shown = viewport_.shown;
    SDL_Rect target{shown.left, shown.top, shown.Width(), shown.Height()};
    if (shown.Intersect({0, 0, window->w, window->h}) != shown) return {0, 0, 0, 0};
    const SurfacePtr source = ScreenSurface(screen, viewport_.width, viewport_.height);
    if (window->format->format == SDL_PIXELFORMAT_XRGB8888) {
        if (SDL_SoftStretchLinear(source.get(), nullptr, window, &target) != 0) {
            throw SdlFailure("cannot show the screen");
        }
        return target;
    }
    // Another pixel format: shrunk apart, then converted on the way into the window.
    const SurfacePtr shrunk(
        SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, SDL_PIXELFORMAT_XRGB8888));
    if (!shrunk || SDL_SoftStretchLinear(source.get(), nullptr, shrunk.get(), nullptr) != 0 ||
        SDL_BlitSurface(shrunk.get(), nullptr, window, &target) != 0) {
        throw SdlFailure("cannot show the screen");
    }
    return {shown.left, shown.top, shown.Width(), shown.Height()};
}

Framebuffer SdlBackend::DirectScreen() {
    if (renderer_ || !viewport_.OneToOne() || viewport_.shown.left != 0 ||
        viewport_.shown.top != 0) {
        return {};
    }
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (window == nullptr || window->format->format != SDL_PIXELFORMAT_XRGB8888 ||
        window->pitch % 4 != 0 || SDL_MUSTLOCK(window) || window->w != viewport_.width ||
        window->h != viewport_.height) {
        return {};
    }
    return {gdi::Surface(static_cast<gdi::Pixel*>(window->pixels), window->w, window->h,
                         window->pitch / 4)};
}

gdi::Size SdlBackend::OutputSize() const {
    int width = 0;
    int height = 0;
    if (renderer_) {
        if (SDL_GetRendererOutputSize(renderer_.get(), &width, &height) != 0) {
            throw SdlFailure("cannot read the size of the window");
        }
    } else if (SDL_Surface* window = SDL_GetWindowSurface(window_.get())) {
        width = window->w;
        height = window->h;
    } else {
        SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
    }
    return {width, height};
}

// Shows the last screen presented at the viewport, black around it: the whole window again,
// after it was uncovered or resized.
void SdlBackend::Redraw() {
    if (!renderer_) {
        RedrawWindowSurface();
        return;
    }
    SDL_Renderer* r = renderer_.get();
    if (!presented_ || !viewport_.FillsOutput()) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, SDL_ALPHA_OPAQUE);
        if (SDL_RenderClear(r) != 0) throw SdlFailure("cannot show the screen");
    }
    if (presented_) {
        const gdi::Rect& shown = viewport_.shown;
        const SDL_Rect target{shown.left, shown.top, shown.Width(), shown.Height()};
        // Whole pixels when enlarged by a whole factor; blended when shrunk.
        SDL_SetTextureScaleMode(texture_.get(),
                                viewport_.Shrunk() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (SDL_RenderCopy(r, texture_.get(), nullptr, &target) != 0) {
            throw SdlFailure("cannot show the screen");
        }
    }
    SDL_RenderPresent(r);
}

void SdlBackend::RedrawWindowSurface() {
    SDL_Surface* window = SDL_GetWindowSurface(window_.get());
    if (window == nullptr) throw SdlFailure("cannot show the screen");
    // A screen composed in the window's pixels is still there until the window is resized.
    if (!(presented_ && directPixels_ != nullptr)) {
        if (!presented_ || lastScreen_.Empty() || !viewport_.FillsOutput()) {
            SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        }
        if (presented_ && !lastScreen_.Empty()) {
            if (viewport_.Shrunk()) {
                ShrinkToWindow(lastScreen_);
            } else {
                CopyToWindow(lastScreen_, {0, 0, std::min(lastScreen_.Width(), viewport_.width),
                                           std::min(lastScreen_.Height(), viewport_.height)});
            }
        }
    }
    if (SDL_UpdateWindowSurface(window_.get()) != 0) throw SdlFailure("cannot show the screen");
}

void SdlBackend::UpdateViewport() {
    const gdi::Size output = OutputSize();
    viewport_ = FitViewport(output.width, output.height, viewport_.width, viewport_.height);
}

// --- input ------------------------------------------------------------------------------------

std::optional<Event> SdlBackend::PollEvent() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (auto event = Translate(e)) return event;
    }
    return std::nullopt;
}

std::optional<Event> SdlBackend::WaitEvent(std::optional<std::uint32_t> deadlineMs) {
    SDL_Event e;
    for (;;) {
        if (!deadlineMs) {
            if (SDL_WaitEvent(&e) == 0) throw SdlFailure("cannot wait for input");
        } else {
            const std::int32_t remaining = ElapsedMs(*deadlineMs, clock_.NowMs());
            if (remaining <= 0) return PollEvent();
            // A timeout (0) may end a little early by SDL's own clock: the loop then waits the
            // rest by ours.
            if (SDL_WaitEventTimeout(&e, remaining) == 0) continue;
        }
        if (auto event = Translate(e)) return event;
    }
}

// Window coordinates are in points; on a high-density display what is shown has more pixels.
// The viewport's output is what is shown: the renderer's output or the window's framebuffer.
gdi::Point SdlBackend::MouseToLogical(gdi::Point p) const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
    if (windowWidth > 0 && windowHeight > 0) {
        p.x = static_cast<int>(std::int64_t{p.x} * viewport_.outputWidth / windowWidth);
        p.y = static_cast<int>(std::int64_t{p.y} * viewport_.outputHeight / windowHeight);
    }
    return viewport_.ToLogical(p.x, p.y);
}

std::optional<Event> SdlBackend::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Quit{};
        case SDL_WINDOWEVENT:
            return TranslateWindowEvent(e);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = VirtualKeyFromSdl(e.key.keysym);
            if (code == 0) return std::nullopt;
            const int shift = ShiftStateFromSdl(e.key.keysym.mod);
            if (e.type == SDL_KEYUP) return KeyUp{code, shift};
            return KeyDown{code, shift, e.key.repeat != 0};
        }
        case SDL_TEXTINPUT:
            return TextInput{e.text.text};
        case SDL_MOUSEMOTION: {
            const gdi::Point p = MouseToLogical({e.motion.x, e.motion.y});
            return MouseMove{p.x, p.y, ButtonsHeld(e.motion.state), CurrentShiftState()};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = MouseButtonOf(e.button.button);
            if (button == 0) return std::nullopt;
            const gdi::Point p = MouseToLogical({e.button.x, e.button.y});
            if (e.type == SDL_MOUSEBUTTONUP) return MouseUp{p.x, p.y, button, CurrentShiftState()};
            return MouseDown{p.x, p.y, button, CurrentShiftState(), ClicksOf(e.button.clicks)};
        }
        case SDL_MOUSEWHEEL: {
            // Fine-grained wheels send fractions of a notch; whole notches are passed on.
            const float turned =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            wheelRemainder_ += turned;
            const int notches = static_cast<int>(wheelRemainder_);
            wheelRemainder_ -= static_cast<float>(notches);
            if (notches == 0) return std::nullopt;
            const gdi::Point p = MouseToLogical({e.wheel.mouseX, e.wheel.mouseY});
            return MouseWheel{p.x, p.y, notches};
        }
        case SDL_AUDIODEVICEREMOVED:
            if (e.adevice.iscapture == 0) audio_->DeviceLost();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<Event> SdlBackend::TranslateWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Quit{};
        case SDL_WINDOWEVENT_EXPOSED:
            Redraw();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A resized window gets a new framebuffer: a screen composed in the old one is gone.
            UpdateViewport();
            if (!renderer_ && directPixels_ != nullptr) {
                directPixels_ = nullptr;
                Redraw();
                return ScreenLost{};
            }
            Redraw();
            break;
        default:
            break;
    }
    return std::nullopt;
}

// --- pointer, sound, messages --------------------------------------------------------------------

void SdlBackend::SetCursor(const CursorImage* image) {
    SDL_Cursor* cursor = image != nullptr ? CursorFor(*image) : nullptr;
    SDL_SetCursor(cursor != nullptr ? cursor : SDL_GetDefaultCursor());
}

std::vector<std::uint32_t> CursorArgb(const CursorImage& image, int scale) {
    const int width = image.color.Width() * scale;
    const int height = image.color.Height() * scale;
    const bool masked =
        image.mask.Width() == image.color.Width() && image.mask.Height() == image.color.Height();
    std::vector<std::uint32_t> argb;
    argb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x / scale;
            const int sy = y / scale;
            const bool transparent = masked && IsTransparentMask(image.mask.At(sx, sy));
            argb.push_back(transparent ? 0u : 0xFF000000u | image.color.At(sx, sy));
        }
    }
    return argb;
}

// Enlarged by the present scale, so the pointer keeps its size against the screen.
SDL_Cursor* SdlBackend::CursorFor(const CursorImage& image) {
    const int scale = viewport_.Scale();
    auto& cached = cursors_[&image];
    if (cached.cursor && cached.scale == scale && cached.hotX == image.hotX &&
        cached.hotY == image.hotY && cached.color == image.color && cached.mask == image.mask) {
        return cached.cursor.get();
    }
    cached = CachedCursor{image.color, image.mask, image.hotX, image.hotY, scale, nullptr};
    if (image.color.Empty()) return nullptr;

    std::vector<std::uint32_t> argb = CursorArgb(image, scale);
    const int width = image.color.Width() * scale;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(
        argb.data(), width, image.color.Height() * scale, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (pixels == nullptr) return nullptr;
    cached.cursor.reset(SDL_CreateColorCursor(pixels, image.hotX * scale, image.hotY * scale));
    SDL_FreeSurface(pixels);
    return cached.cursor.get();
}

void SdlBackend::PlaySound(const std::filesystem::path& wav) {
    audio_->Play(wav);
}

bool SdlBackend::SoundOn() const {
    return audio_->On();
}

void SdlBackend::SetIcon(gdi::Surface icon) {
    if (icon.Empty()) return;
    // SDL only reads the pixels while it copies them into the window's icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gdi::Pixel*>(icon.Data()), icon.Width(), icon.Height(), 32,
        icon.Pitch() * static_cast<int>(sizeof(gdi::Pixel)), SDL_PIXELFORMAT_XRGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_.get(), surface);
    SDL_FreeSurface(surface);
}

// The box is drawn in the program's own window, over a dark screen, and waits there: a box of
// the desktop's own could open behind the full-screen window, and it would not hear a close
// request. Closing the window, SIGTERM and SIGINT (which SDL turns into a quit event) end the
// wait as the OK button does.
void SdlBackend::ShowMessage(std::string_view title, std::string_view text) {
    // Kept with the backend: the window shows it again whenever it is uncovered.
    messageScreen_ = gdi::OwnedSurface(viewport_.width, viewport_.height, gdi::Rgb(32, 32, 40));
    const MessageBoxLayout layout = DrawMessageBox(messageScreen_.View(), title, text);
    Present(messageScreen_.View());
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                return;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
                Redraw();
                break;
            case SDL_KEYDOWN:
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE:
                    case SDLK_ESCAPE:
                        return;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const gdi::Point p = MouseToLogical({e.button.x, e.button.y});
                    if (layout.okButton.Contains(p.x, p.y)) return;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace zv::backend
