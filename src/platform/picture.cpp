#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/vb/runtime_error.h"

namespace zv {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

gdi::OwnedSurface LoadPicture(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw vb::RuntimeError(vb::ErrorNumber::FileNotFound, path.string());
    }
    // No type hint: SDL_image then recognises every format we accept by its content.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) throw vb::RuntimeError(vb::ErrorNumber::FileNotFound, path.string());
    SurfacePtr loaded(IMG_Load_RW(file, /*freesrc=*/1));
    if (!loaded) throw vb::RuntimeError(vb::ErrorNumber::InvalidPicture, path.string());

    SurfacePtr xrgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    if (!xrgb) throw vb::RuntimeError(vb::ErrorNumber::InvalidPicture, path.string());

    gdi::OwnedSurface picture(xrgb->w, xrgb->h);
    const gdi::Surface dst = picture.View();
    const auto* rows = static_cast<const std::uint8_t*>(xrgb->pixels);
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* src = reinterpret_cast<const gdi::Pixel*>(rows + static_cast<std::ptrdiff_t>(y) * xrgb->pitch);
        // The unused top byte may hold anything after conversion; surfaces keep it 0.
        std::transform(src, src + xrgb->w, dst.Row(y), [](gdi::Pixel p) { return p & 0xFFFFFFu; });
    }
    return picture;
}

}  // namespace zv
