#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/vb/datafile.h"
#include "platform/vb/runtime_error.h"

namespace zv {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SourceDeleter {
    void operator()(SDL_RWops* source) const { SDL_RWclose(source); }
};
using SourcePtr = std::unique_ptr<SDL_RWops, SourceDeleter>;

using Decoder = SurfacePtr (*)(std::span<const std::uint8_t>);

// A picture's format, by its signature, and the size its header claims.
struct PictureHeader {
    Decoder decode = nullptr;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

template <SDL_Surface* (*Load)(SDL_RWops*)>
SurfacePtr DecodeWithSdl(std::span<const std::uint8_t> bytes) {
    const SourcePtr source(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (!source) return nullptr;
    return SurfacePtr(Load(source.get()));
}

// GIF pictures are decoded with giflib rather than SDL_image, whose GIF reader writes outside
// its buffers on some damaged files. The result is what SDL_image gives for the same file: the
// first image at its own size, each pixel its colour-table entry (the transparent one too).
struct GifInput {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* to, int count) {
    auto& input = *static_cast<GifInput*>(gif->UserData);
    const std::size_t n = std::min(input.bytes.size() - input.pos, static_cast<std::size_t>(count));
    std::copy_n(input.bytes.begin() + static_cast<std::ptrdiff_t>(input.pos), n, to);
    input.pos += n;
    return static_cast<int>(n);
}

struct GifDeleter {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

SurfacePtr DecodeGif(std::span<const std::uint8_t> bytes) {
    GifInput input{bytes};
    const std::unique_ptr<GifFileType, GifDeleter> gif(DGifOpen(&input, ReadGifBytes, nullptr));
    if (!gif) return nullptr;
    for (;;) {
        GifRecordType record{};
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return nullptr;
        if (record == TERMINATE_RECORD_TYPE) return nullptr;  // no image
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return nullptr;
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return nullptr;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return nullptr;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return nullptr;
        break;
    }
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* colours = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (colours == nullptr || !SizeAllowed(image.Width, image.Height)) return nullptr;

    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.Width, image.Height, 8, SDL_PIXELFORMAT_INDEX8));
    if (!surface) return nullptr;
    std::array<SDL_Color, 256> palette{};
    palette.fill(SDL_Color{0, 0, 0, 255});
    const int count = std::min(colours->ColorCount, 256);
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = colours->Colors[i];
        palette[static_cast<std::size_t>(i)] = SDL_Color{c.Red, c.Green, c.Blue, 255};
    }
    SDL_SetPaletteColors(surface->format->palette, palette.data(), 0, 256);

    // An interlaced image comes in four passes over the rows.
    const auto decodeRow = [&](int y) {
        auto* row = static_cast<GifPixelType*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface->pitch;
        return DGifGetLine(gif.get(), row, image.Width) != GIF_ERROR;
    };
    if (image.Interlace) {
        constexpr std::array<std::pair<int, int>, 4> kPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
        for (const auto& [first, step] : kPasses) {
            for (int y = first; y < image.Height; y += step) {
                if (!decodeRow(y)) return nullptr;
            }
        }
    } else {
        for (int y = 0; y < image.Height; ++y) {
            if (!decodeRow(y)) return nullptr;
        }
    }
    return surface;
}

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (std::uint32_t{b[at + 1]} << 8);
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return Le16(b, at) | (Le16(b, at + 2) << 16);
}
std::uint32_t Be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}
std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
    return (Be16(b, at) << 16) | Be16(b, at + 2);
}
bool StartsWith(std::span<const std::uint8_t> b, std::string_view signature) {
    return b.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), b.begin(),
                      [](char c, std::uint8_t u) { return static_cast<std::uint8_t>(c) == u; });
}

// The size in the info header: 16-bit in the oldest header (12 bytes), 32-bit signed in the
// others, a negative height meaning rows stored top-down.
std::optional<PictureHeader> BmpHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 26) return std::nullopt;
    if (Le32(b, 14) == 12)
        return PictureHeader{DecodeWithSdl<IMG_LoadBMP_RW>, Le16(b, 18), Le16(b, 20)};
    const auto width = static_cast<std::int32_t>(Le32(b, 18));
    const auto height = static_cast<std::int32_t>(Le32(b, 22));
    return PictureHeader{DecodeWithSdl<IMG_LoadBMP_RW>, width, std::abs(std::int64_t{height})};
}

// The decoder reads the first image: its size is in the first image descriptor, found past the
// colour table and the extension blocks before it (bytes between blocks are skipped).
std::optional<PictureHeader> GifHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 13) return std::nullopt;
    std::size_t pos = 13;
    if ((b[10] & 0x80) != 0) pos += std::size_t{3} << ((b[10] & 7) + 1);
    while (pos < b.size()) {
        const std::uint8_t c = b[pos++];
        if (c == ';') return std::nullopt;  // the end, with no image
        if (c == '!') {
            ++pos;  // the extension's label, then its sub-blocks up to an empty one
            while (pos < b.size() && b[pos] != 0) pos += std::size_t{b[pos]} + 1;
            ++pos;
        } else if (c == ',') {
            if (b.size() - pos < 8) return std::nullopt;
            return PictureHeader{DecodeGif, Le16(b, pos + 4), Le16(b, pos + 6)};
        }
    }
    return std::nullopt;
}

// The size is in the frame header, which must come before the first scan. The decoder skips
// stray bytes, fill bytes and stuffed zeros between segments, and every segment but a few
// standalone markers has a length.
std::optional<PictureHeader> JpegHeader(std::span<const std::uint8_t> b) {
    std::size_t pos = 2;
    for (;;) {
        while (pos < b.size() && b[pos] != 0xFF) ++pos;
        while (pos < b.size() && b[pos] == 0xFF) ++pos;
        if (pos >= b.size()) return std::nullopt;
        const std::uint8_t marker = b[pos++];
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (b.size() - pos < 7) return std::nullopt;
            return PictureHeader{DecodeWithSdl<IMG_LoadJPG_RW>, Be16(b, pos + 5), Be16(b, pos + 3)};
        }
        if (b.size() - pos < 2) return std::nullopt;
        pos += std::max<std::size_t>(Be16(b, pos), 2);
    }
}

// The size is in the header chunk, which comes first. Every chunk up to the end chunk must lie
// within the bytes: SDL_image's PNG reader does not notice the end of its input and goes on
// with what its buffers held before, which can go round for ever.
std::optional<PictureHeader> PngHeader(std::span<const std::uint8_t> b) {
    if (b.size() < 24 || !StartsWith(b.subspan(12), "IHDR")) return std::nullopt;
    for (std::size_t pos = 8;;) {
        // length, type, data, check sum
        if (b.size() - pos < 12 || Be32(b, pos) > b.size() - pos - 12) return std::nullopt;
        const bool end = StartsWith(b.subspan(pos + 4), "IEND");
        pos += 12 + std::size_t{Be32(b, pos)};
        if (end) break;
    }
    return PictureHeader{DecodeWithSdl<IMG_LoadPNG_RW>, Be32(b, 16), Be32(b, 20)};
}

std::optional<PictureHeader> ReadHeader(std::span<const std::uint8_t> b) {
    if (StartsWith(b, "BM")) return BmpHeader(b);
    if (StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a")) return GifHeader(b);
    if (StartsWith(b, "\xFF\xD8")) return JpegHeader(b);
    if (StartsWith(b, "\x89PNG\r\n\x1A\n")) return PngHeader(b);
    return std::nullopt;
}

}  // namespace

gdi::OwnedSurface LoadPicture(const std::filesystem::path& path) {
    // Only an ordinary file is read, never waited on, and a file that cannot be read is the
    // error any file of the program would be (a named pipe, a device or a file this user may
    // not read is error 75). A file larger than the decoder takes is no picture it can load,
    // and is not read.
    std::string bytes;
    const vb::FileRead result = vb::ReadOrdinaryFile(path, std::numeric_limits<int>::max(), bytes);
    if (result == vb::FileRead::TooLarge) {
        throw vb::RuntimeError(vb::ErrorNumber::InvalidPicture, path.string());
    }
    if (result != vb::FileRead::Read) {
        throw vb::RuntimeError(vb::ReadFailureError(result), path.string());
    }
    return LoadPictureFromMemory(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        path.string());
}

gdi::OwnedSurface LoadPictureFromMemory(std::span<const std::uint8_t> bytes,
                                        std::string_view nameForErrors) {
    const auto invalid = [nameForErrors] {
        return vb::RuntimeError(vb::ErrorNumber::InvalidPicture, std::string(nameForErrors));
    };
    // Only the four formats, recognised by their content; the size their header claims is
    // checked before the decoder sets aside memory for it.
    const std::optional<PictureHeader> header = ReadHeader(bytes);
    if (!header || !SizeAllowed(header->width, header->height)) throw invalid();
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw invalid();
    SurfacePtr loaded = header->decode(bytes);
    if (!loaded || !SizeAllowed(loaded->w, loaded->h)) throw invalid();

    SurfacePtr xrgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_XRGB8888, 0));
    loaded.reset();
    if (!xrgb) throw invalid();

    gdi::OwnedSurface picture(xrgb->w, xrgb->h);
    const gdi::Surface dst = picture.View();
    const auto* rows = static_cast<const std::uint8_t*>(xrgb->pixels);
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* src = reinterpret_cast<const gdi::Pixel*>(
            rows + static_cast<std::ptrdiff_t>(y) * xrgb->pitch);
        // The unused top byte may hold anything after conversion; surfaces keep it 0.
        std::transform(src, src + xrgb->w, dst.Row(y), [](gdi::Pixel p) { return p & 0xFFFFFFu; });
    }
    return picture;
}

}  // namespace zv
