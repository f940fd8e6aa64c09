/*
 * Saves a picture as a PNG file by wrapping its pixels in an SDL surface that borrows them, then
 * letting SDL_image encode that surface. Both SavePng overloads pass SavePixels a row pitch
 * counted in pixels. The unique_ptr deleter frees the wrapping surface on every path, including
 * when an exception is thrown.
 */
#include "platform/backend/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zv::backend {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pitch counts pixels, not bytes, and is scaled by the pixel size into SDL's byte pitch.
void SavePixels(const gdi::Pixel* pixels, int width, int height, int pitch,
                const std::filesystem::path& png) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("cannot write an empty picture to " + png.string());
    }
    // SDL wants a mutable pointer but only reads the pixels to save them. Our pixels are
    // XRGB8888 already, which SDL_image writes as plain 24-bit RGB.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gdi::Pixel*>(pixels), width, height, 32,
        pitch * static_cast<int>(sizeof(gdi::Pixel)), SDL_PIXELFORMAT_XRGB8888));
    if (!surface) {
        throw std::runtime_error("cannot write " + png.string() + ": " + SDL_GetError());
    }
    if (IMG_SavePNG(surface.get(), png.c_str()) != 0) {
        throw std::runtime_error("cannot write " + png.string() + ": " + IMG_GetError());
    }
}

}  // namespace

void SavePng(gdi::Surface picture, const std::filesystem::path& png) {
    SavePixels(picture.Data(), picture.Width(), picture.Height(), picture.Pitch(), png);
}

void SavePng(const gdi::OwnedSurface& picture, const std::filesystem::path& png) {
    // An owned picture's rows are packed, so its width serves as the pitch: a 640-wide picture
    // steps 640 pixels per row.
    SavePixels(picture.Pixels().data(), picture.Width(), picture.Height(), picture.Width(), png);
}

}  // namespace zv::backend
