// Our raster operations against SDL's software blitter doing the same work on the same pixels.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/blit.h"

namespace {

using zv::gdi::OwnedSurface;
using zv::gdi::Pixel;
using zv::gdi::Point;
using zv::gdi::Rop;

// The board fills this screen: the last ball, i = 409, lands in row 9, column 40 at x = 20 + 40 *
// 45 + 22 = 1842, y = 10 + 9 * 40 = 370, so its 40 x 38 blit ends at 1882 x 408, inside 1920 x
// 1080.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// Each blit squeezes the 63 x 63 source into a 40 x 38 rectangle, so both axes are scaled and the
// aspect changes.
constexpr int kBallSize = 63;  // one image of the ball set
constexpr int kBallWidth = 40;
constexpr int kBallHeight = 38;
// 410 balls at 41 a row are rows 0 to 9, with the last row holding 410 - 9 * 41 = 41 balls, so it
// is full.
constexpr int kBalls = 410;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A shaded disc on black (never pure black inside, so a colour key keeps all of it) and its
// mask, black on the disc and white around it.
void MakeBall(OwnedSurface& picture, OwnedSurface& mask) {
    picture.Resize(kBallSize, kBallSize, zv::gdi::kBlack);
    mask.Resize(kBallSize, kBallSize, zv::gdi::kWhite);
    // The 0.5 offsets measure from pixel centres, and r = 31.5 makes d reach 1 at the square's
    // edge; for example, at d = 0.5 the shade is 40 + 100 = 140, giving the colour (140, 46, 20).
    const double r = kBallSize / 2.0;
    for (int y = 0; y < kBallSize; ++y) {
        for (int x = 0; x < kBallSize; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            const double d = std::sqrt(dx * dx + dy * dy) / r;
            // Pixels outside the disc keep the black picture and the white mask set by Resize.
            if (d > 1.0) continue;
            const auto shade = static_cast<std::uint8_t>(40 + 200 * (1.0 - d));
            picture.At(x, y) = zv::gdi::Rgb(shade, static_cast<std::uint8_t>(shade / 3), 20);
            mask.At(x, y) = zv::gdi::kBlack;
        }
    }
}

// A full board: 41 balls a row, odd rows shifted by half a cell.
std::vector<Point> BoardPositions() {
    std::vector<Point> positions;
    for (int i = 0; i < kBalls; ++i) {
        // For example, i = 45 gives row 1 and column 4, so x = 20 + 180 + 22 = 222 and y = 50.
        const int row = i / 41;
        const int col = i % 41;
        positions.push_back({20 + col * 45 + (row % 2) * 22, 10 + row * 40});
    }
    return positions;
}

OwnedSurface Gradient(int width, int height) {
    OwnedSurface s(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256, so the pattern repeats every 256 pixels and no two
            // neighbouring pixels match.
            s.At(x, y) = zv::gdi::Rgb(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                      static_cast<std::uint8_t>(x + y));
        }
    }
    return s;
}

// Rows are copied one at a time because SDL's pitch can be wider than Width() * sizeof(Pixel). A
// null result is returned as is, for the caller to check.
SdlSurface ToSdl(const OwnedSurface& s) {
    SdlSurface out(
        SDL_CreateRGBSurfaceWithFormat(0, s.Width(), s.Height(), 32, SDL_PIXELFORMAT_XRGB8888));
    if (!out) return out;
    for (int y = 0; y < s.Height(); ++y) {
        auto* row =
            static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        std::memcpy(row, s.Pixels().data() + static_cast<std::ptrdiff_t>(y) * s.Width(),
                    static_cast<std::size_t>(s.Width()) * sizeof(Pixel));
    }
    // With no blending, SDL copies source pixels instead of mixing them with the destination.
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_NONE);
    return out;
}

void BM_MaskedSprite_Ours(benchmark::State& state) {
    OwnedSurface picture;
    OwnedSurface mask;
    MakeBall(picture, mask);
    OwnedSurface screen = Gradient(kScreenWidth, kScreenHeight);
    const std::vector<Point> positions = BoardPositions();
    for (auto _ : state) {
        for (const Point p : positions) {
            // The mask ANDed in clears the disc area to black and leaves the rest of the screen as
            // it was; the picture XORed over it then fills the disc and leaves the black surround
            // unchanged.
            zv::gdi::StretchBlt(screen, p.x, p.y, kBallWidth, kBallHeight, mask, 0, 0, kBallSize,
                                kBallSize, Rop::SrcAnd);
            zv::gdi::StretchBlt(screen, p.x, p.y, kBallWidth, kBallHeight, picture, 0, 0, kBallSize,
                                kBallSize, Rop::SrcInvert);
        }
        // These keep the compiler from dropping blits whose result is never read.
        benchmark::DoNotOptimize(screen.View().Row(0));
        benchmark::ClobberMemory();
    }
    // An item is one ball, which takes two blits here and one in the SDL version.
    state.SetItemsProcessed(state.iterations() * kBalls);
}

void BM_MaskedSprite_Sdl(benchmark::State& state) {
    OwnedSurface picture;
    OwnedSurface mask;
    MakeBall(picture, mask);
    const SdlSurface ball = ToSdl(picture);
    const SdlSurface screen = ToSdl(Gradient(kScreenWidth, kScreenHeight));
    if (!ball || !screen) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // Colour key 0 skips the black around the disc. This lets one scaled blit do the work of the
    // mask and picture pair.
    SDL_SetColorKey(ball.get(), SDL_TRUE, 0);  // black is transparent
    const std::vector<Point> positions = BoardPositions();
    SDL_Rect src{0, 0, kBallSize, kBallSize};
    for (auto _ : state) {
        for (const Point p : positions) {
            // dst is rebuilt for every ball because SDL_BlitScaled writes the clipped rectangle
            // back into it.
            SDL_Rect dst{p.x, p.y, kBallWidth, kBallHeight};
            SDL_BlitScaled(ball.get(), &src, screen.get(), &dst);
        }
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBalls);
}

void BM_FullCopy_Ours(benchmark::State& state) {
    OwnedSurface from = Gradient(kScreenWidth, kScreenHeight);
    OwnedSurface to(kScreenWidth, kScreenHeight);
    for (auto _ : state) {
        zv::gdi::BitBlt(to, 0, 0, kScreenWidth, kScreenHeight, from, 0, 0, Rop::SrcCopy);
        benchmark::DoNotOptimize(to.View().Row(0));
        benchmark::ClobberMemory();
    }
    // Each iteration moves 1920 * 1080 = 2,073,600 pixels of sizeof(Pixel) bytes.
    state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight *
                            static_cast<std::int64_t>(sizeof(Pixel)));
}

void BM_FullCopy_Sdl(benchmark::State& state) {
    const SdlSurface from = ToSdl(Gradient(kScreenWidth, kScreenHeight));
    const SdlSurface to = ToSdl(OwnedSurface(kScreenWidth, kScreenHeight));
    if (!from || !to) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        // Null rectangles copy the whole source onto the whole destination.
        SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight *
                            static_cast<std::int64_t>(sizeof(Pixel)));
}

// Each benchmark is reported in microseconds.
BENCHMARK(BM_MaskedSprite_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskedSprite_Sdl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCopy_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullCopy_Sdl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
