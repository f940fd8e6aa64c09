/*
 * Writes a gdi::Surface to a PNG, BMP, JPEG or GIF file. PNG and JPEG hand SDL_image an SDL
 * surface that borrows the caller's pixels without copying them. BMP first converts that borrowed
 * view into a 24-bit surface of its own. GIF is built with giflib: every pixel becomes a palette
 * index, by exact lookup or by quantisation, and the indices are written row by row. Each writer
 * checks for an empty picture first and turns any library failure into std::runtime_error naming
 * the file.
 */
#include "platform/picture_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zv {

namespace {

// Lets unique_ptr free SDL surfaces; for a surface made over borrowed pixels SDL frees only the
// surface, not the pixels.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("cannot write " + file.string() + ": " + why);
}

void RequirePixels(gdi::Surface picture, const std::filesystem::path& file) {
    if (picture.Empty()) {
        throw std::invalid_argument("cannot write an empty picture to " + file.string());
    }
}

// An SDL view of our pixels (XRGB8888 already); SDL only reads them to save them.
SurfacePtr SdlView(gdi::Surface picture, const std::filesystem::path& file) {
    RequirePixels(picture, file);
    // Pitch() counts pixels while SDL wants bytes per row: a pitch of 640 pixels is 2560 bytes.
    // The returned surface points into picture's pixels and must not outlive it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<gdi::Pixel*>(picture.Data()), picture.Width(), picture.Height(), 32,
        picture.Pitch() * static_cast<int>(sizeof(gdi::Pixel)), SDL_PIXELFORMAT_XRGB8888));
    if (!surface) Fail(file, SDL_GetError());
    return surface;
}

// The same picture in 24-bit BGR, which BMP files hold without an unused byte.
SurfacePtr Rgb24(gdi::Surface picture, const std::filesystem::path& file) {
    SurfacePtr view = SdlView(picture, file);
    // The conversion allocates pixels of its own, so the borrowed view may be freed when this
    // returns.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_BGR24, 0));
    if (!converted) Fail(file, SDL_GetError());
    return converted;
}

// Runs only when a write fails partway, since success releases the handle first; the close error
// is dropped because another error is already being thrown.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

}  // namespace

void SavePng(gdi::Surface picture, const std::filesystem::path& file) {
    SurfacePtr surface = SdlView(picture, file);
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) Fail(file, IMG_GetError());
}

void SaveBmp(gdi::Surface picture, const std::filesystem::path& file) {
    SurfacePtr surface = Rgb24(picture, file);
    if (SDL_SaveBMP(surface.get(), file.c_str()) != 0) Fail(file, SDL_GetError());
}

void SaveJpeg(gdi::Surface picture, const std::filesystem::path& file, int quality) {
    SurfacePtr surface = SdlView(picture, file);
    if (IMG_SaveJPG(surface.get(), file.c_str(), quality) != 0) Fail(file, IMG_GetError());
}

void SaveGif(gdi::Surface picture, const std::filesystem::path& file) {
    RequirePixels(picture, file);
    const int width = picture.Width();
    const int height = picture.Height();
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<GifByteType> indices(count);
    std::vector<GifColorType> palette(256);
    int paletteSize = 256;

    // A picture with few colours keeps them exactly; others go through giflib's quantiser.
    std::map<gdi::Pixel, GifByteType> exact;
    // Collecting stops once a 257th colour turns up, so a picture with many colours is not scanned
    // whole just to learn that.
    for (int y = 0; y < height && exact.size() <= 256; ++y) {
        for (int x = 0; x < width && exact.size() <= 256; ++x) exact.emplace(picture.At(x, y), 0);
    }
    if (exact.size() <= 256) {
        int next = 0;
        // std::map orders pixels by value, so of two colours the lower pixel value gets index 0.
        // Palette slots past the last colour stay zero.
        for (auto& [pixel, index] : exact) {
            index = static_cast<GifByteType>(next);
            palette[static_cast<std::size_t>(next)] = {gdi::RedOf(pixel), gdi::GreenOf(pixel),
                                                       gdi::BlueOf(pixel)};
            ++next;
        }
        paletteSize = 256;
        std::size_t i = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) indices[i++] = exact[picture.At(x, y)];
        }
    } else {
        std::vector<GifByteType> red(count), green(count), blue(count);
        std::size_t i = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x, ++i) {
                const gdi::Pixel p = picture.At(x, y);
                red[i] = gdi::RedOf(p);
                green[i] = gdi::GreenOf(p);
                blue[i] = gdi::BlueOf(p);
            }
        }
        if (GifQuantizeBuffer(static_cast<unsigned>(width), static_cast<unsigned>(height),
                              &paletteSize, red.data(), green.data(), blue.data(), indices.data(),
                              palette.data()) == GIF_ERROR) {
            Fail(file, "the colours could not be reduced to a palette");
        }
        paletteSize = 256;
    }

    int error = 0;
    // false lets giflib replace a file already at that path.
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpenFileName(file.c_str(), false, &error));
    if (!gif) Fail(file, GifErrorString(error));
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colorMap(
        GifMakeMapObject(paletteSize, palette.data()), &GifFreeMapObject);
    if (!colorMap) Fail(file, "no memory for the palette");
    // One global palette for the screen, then one non-interlaced image covering all of it with no
    // palette of its own.
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, colorMap.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR) {
        Fail(file, GifErrorString(gif->Error));
    }
    for (int y = 0; y < height; ++y) {
        GifByteType* row =
            indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        if (EGifPutLine(gif.get(), row, width) == GIF_ERROR) Fail(file, GifErrorString(gif->Error));
    }
    // Released before closing so GifCloser cannot close the handle a second time, and so a failing
    // close is reported.
    GifFileType* raw = gif.release();
    if (EGifCloseFile(raw, &error) == GIF_ERROR) Fail(file, GifErrorString(error));
}

}  // namespace zv
