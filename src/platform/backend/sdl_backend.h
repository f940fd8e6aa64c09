#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/clock.h"
#include "platform/gdi/font.h"
#include "platform/gdi/surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
struct SDL_Rect;
union SDL_Event;

namespace zv::backend {

/// @brief How SdlBackend opens its window.
struct SdlOptions {
    struct Size {
        int width = 0;
        int height = 0;
    };
    /// Accept SDL's invisible video drivers ("offscreen", "dummy"); for tests and measurements.
    bool allowInvisibleDriver = false;
    /// Size of a window that is not full-screen (default 1280 x 960); ignored when full-screen.
    std::optional<Size> windowSize;
    /// A borderless window covering the desktop.
    bool fullscreen = true;
};

/// @brief Where the logical screen lies in the window's pixels: centred, enlarged by a whole
/// factor when the window holds it at least once (one to one at full screen), shrunk with its
/// proportions kept when the window is smaller; black bars around it.
struct Viewport {
    int width = 0;         ///< logical width
    int height = 0;        ///< logical height
    int outputWidth = 0;   ///< physical width of the window
    int outputHeight = 0;  ///< physical height of the window
    /// Where the logical screen is shown, in physical pixels.
    gdi::Rect shown;

    /// The whole factor by which each logical pixel is enlarged: 1 when the screen is shown one
    /// to one or shrunk.
    int Scale() const { return width > 0 ? std::max(1, shown.Width() / width) : 1; }
    /// Whether the screen is shown smaller than its logical size.
    bool Shrunk() const { return shown.Width() < width || shown.Height() < height; }
    /// Whether the screen is shown pixel for pixel.
    bool OneToOne() const { return shown.Width() == width && shown.Height() == height; }
    /// The logical pixel under physical pixel (x, y), kept inside the logical screen.
    gdi::Point ToLogical(int x, int y) const;
    /// Whether the screen covers every pixel of the window (no bar to clear).
    bool FillsOutput() const {
        return shown.left <= 0 && shown.top <= 0 && shown.right >= outputWidth &&
               shown.bottom >= outputHeight;
    }
};

/// @brief The whole factor by which a display of width x height pixels shows the logical
/// screen: 1, or on a very large display (at least twice 1280 x 960) the largest factor that
/// keeps the logical screen at 1280 x 960 or more.
int PresentScale(int width, int height);

/// @brief The viewport of a logical screen on an output of the given size, centred: at the
/// largest whole scale at which it fits; on an output too small for it even once, as large as
/// fits with its proportions kept (at least one pixel each way).
Viewport FitViewport(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

/// @brief The pointer's pixels in SDL's ARGB8888, enlarged scale times (nearest neighbour):
/// the colour pixels, opaque where the mask is dark and fully transparent where it is light.
/// Without a mask of the colour's size every pixel is opaque. Row after row, no padding.
std::vector<std::uint32_t> CursorArgb(const CursorImage& image, int scale);

class SdlAudio;

/// @brief The real machine: an SDL window showing the logical screen, keyboard and mouse input,
/// a monotonic clock and WAV playback through SDL_mixer on one channel.
///
/// One instance per process. Construction throws std::runtime_error (a one-line message) when no
/// display can be used; sound problems never throw: the game then runs silently, saying so once
/// on stderr.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(const SdlOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Clock& GetClock() override { return clock_; }
    int ScreenWidth() const override { return viewport_.width; }
    int ScreenHeight() const override { return viewport_.height; }

    std::optional<Event> PollEvent() override;
    std::optional<Event> WaitEvent(std::optional<std::uint32_t> deadlineMs) override;

    using Backend::Present;
    /// Copies the changed parts into the window's framebuffer and shows them (one to one), or
    /// shrinks the whole screen into it (a window smaller than the screen), or updates the
    /// screen texture and shows it scaled. The screen must stay valid until the next Present:
    /// the window shows it again when it is uncovered or resized.
    void Present(gdi::Surface screen, std::span<const gdi::Rect> changed) override;
    /// The window's framebuffer, when the screen is shown one to one in the display's pixel
    /// format.
    Framebuffer DirectScreen() override;
    void SetCursor(const CursorImage* image) override;
    void PlaySound(const std::filesystem::path& wav) override;
    void SetIcon(gdi::Surface icon) override;
    void ShowMessage(std::string_view title, std::string_view text) override;

    /// Whether an audio device plays the sounds (false: no device, sound is off).
    bool SoundOn() const;
    /// Where the logical screen lies in the window.
    const Viewport& GetViewport() const { return viewport_; }
    /// The window, for code that must hand SDL a parent window.
    SDL_Window* Window() const { return window_.get(); }

private:
    struct VideoSubsystem {
        explicit VideoSubsystem(bool allowInvisibleDriver);
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* w) const;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const;
    };
    struct CursorDeleter {
        void operator()(SDL_Cursor* c) const;
    };
    using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;
    // A cursor made from an image, with what it was made from: the image behind a pointer may
    // change, and the present scale too.
    struct CachedCursor {
        gdi::OwnedSurface color;
        gdi::OwnedSurface mask;
        int hotX = 0;
        int hotY = 0;
        int scale = 1;
        CursorPtr cursor;
    };

    void OpenWindow(const SdlOptions& options);
    void CreateRenderer();
    void CreateTexture(int width, int height);
    std::optional<Event> Translate(const SDL_Event& e);
    std::optional<Event> TranslateWindowEvent(const SDL_Event& e);
    gdi::Point MouseToLogical(gdi::Point p) const;
    void UpdateViewport();
    void Redraw();
    void RedrawWindowSurface();
    SDL_Rect CopyToWindow(gdi::Surface screen, const gdi::Rect& part);
    SDL_Rect ShrinkToWindow(gdi::Surface screen);
    // The window's size in pixels: the renderer's output, or the window's framebuffer.
    gdi::Size OutputSize() const;
    SDL_Cursor* CursorFor(const CursorImage& image);

    SteadyClock clock_;
    VideoSubsystem video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    Viewport viewport_;
    bool presented_ = false;
    gdi::Surface lastScreen_;       // a screen presented by copying, shown again on exposure
    void* directPixels_ = nullptr;  // the framebuffer a screen was composed in, while it is
    gdi::OwnedSurface messageScreen_;
    float wheelRemainder_ = 0.0f;
    std::unordered_map<const CursorImage*, CachedCursor> cursors_;
    std::unique_ptr<SdlAudio> audio_;
};

}  // namespace zv::backend
