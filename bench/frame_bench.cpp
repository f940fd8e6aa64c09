// One frame of play at 1920 x 1080 with the largest board (21 cells a row, 410 balls), every
// ball uncovered or every ball covered, against SDL's software blitter doing the same drawing:
// the scene copy, a stretched sprite or brick per cell, the four aim dots and the player's ball.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/forms/application.h"
#include "platform/vb/numbers.h"
#include "play/board_cells.h"
#include "play/functii.h"
#include "play/game.h"
#include "play_screen.h"
#include "shared/game_context.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kBoardSize = 21;

// A play screen on a 1920 x 1080 headless screen with the shipped data, a full board of the
// largest size and the composed background scene, its opening reveal over.
struct PlayScreen {
    explicit PlayScreen(bool uncovered)
        : headless(kScreenWidth, kScreenHeight, 1000),
          app(headless),
          context(app, ZV_GENERATED_FOLDER),
          screens(app) {
        zv::bench::ReadShippedData(context, kScreenWidth, kScreenHeight);
        context.records.levelParams.BoardSize = kBoardSize;
        game = zv::bench::LoadPlayScreen(context, screens);
        game->Form_Activate();
        // The virtual clock stands still: no countdown runs out and no animation re-draw.
        zv::bench::StartPastTheReveal(context, *game, uncovered ? 1e9 : 0);
    }

    zv::backend::HeadlessBackend headless;
    zv::forms::Application app;
    zv::GameContext context;
    zv::bench::PlainScreens screens;
    std::unique_ptr<zv::Game> game;
};

void BM_FrameStep_Ours(benchmark::State& state) {
    PlayScreen play(state.range(0) != 0);
    for (auto _ : state) {
        play.game->FrameStep();
        benchmark::DoNotOptimize(play.game->backbuf.Image().Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 410);
}

// What the player sees of a frame: the screen composed from the visible play form (the field
// with the frame, the chimney, the head-up display) and handed to the (headless) presenter.
void BM_ComposeScreen(benchmark::State& state) {
    PlayScreen play(true);
    play.game->Show();
    play.game->FrameStep();
    for (auto _ : state) {
        play.app.Refresh();
        benchmark::ClobberMemory();
    }
}

// ---- the reference: the same blits with SDL's software blitter ----

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SdlSurface ToSdl(const zv::gdi::OwnedSurface& s) {
    SdlSurface out(
        SDL_CreateRGBSurfaceWithFormat(0, s.Width(), s.Height(), 32, SDL_PIXELFORMAT_XRGB8888));
    if (!out) return out;
    for (int y = 0; y < s.Height(); ++y) {
        auto* row =
            static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        std::memcpy(row, s.Pixels().data() + static_cast<std::ptrdiff_t>(y) * s.Width(),
                    static_cast<std::size_t>(s.Width()) * sizeof(zv::gdi::Pixel));
    }
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_NONE);
    return out;
}

int Px(double v) {
    return static_cast<int>(zv::vb::RoundHalfEven(v));
}

SDL_Rect RectOf(double left, double top, double width, double height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

// One blit of the frame: a source rectangle of a picture to a destination rectangle.
struct Blit {
    SDL_Surface* source;
    SDL_Rect from;
    SDL_Rect to;
};

// The blits of one frame of the play screen, with the rectangles the game computes.
std::vector<Blit> FrameBlits(const PlayScreen& play, bool uncovered, SDL_Surface* balls,
                             SDL_Surface* brick, SDL_Surface* dot) {
    const zv::Game& game = *play.game;
    const zv::BoardGeometry& g = game.geometry;
    const zv::BallImageLayout layout = zv::LayoutOf(play.context.records.ballSet);
    const double ballH = g.CellH * g.BallScale;
    const double ballW = ballH * layout.ballW / layout.ballH;
    const double margin = (1 - g.BallScale) / 2;
    const double cellW = g.CellW;
    const auto ballFrom = [&](int color, int frame) {
        return SDL_Rect{Px(zv::BallSrcX(layout, color, frame)),
                        Px(zv::BallSrcY(layout, color, frame)), Px(layout.ballW), Px(layout.ballH)};
    };
    std::vector<Blit> blits;
    for (int row = 0; row <= kBoardSize - 2; ++row) {
        for (int column = 0; column <= kBoardSize - 1 - row % 2; ++column) {
            const double left = g.BoardX + (row % 2) * cellW / 2 + column * cellW;
            const double top = row * g.CellH;
            if (uncovered) {
                const int color = zv::BallColorOf(game.board.Board(column, row));
                blits.push_back(
                    {balls, ballFrom(color, game.board.AnimFrame(column, row)),
                     RectOf(left + cellW / 2 - ballW / 2, top + g.CellH * margin, ballW, ballH)});
            } else {
                blits.push_back({brick,
                                 {0, 0, 100, 52},
                                 RectOf(left + cellW * margin, top + g.CellH * margin,
                                        cellW * g.BallScale, g.CellH * g.BallScale)});
            }
        }
    }
    const double fieldW = game.field.ScaleWidth();
    const double originY = game.field.ScaleHeight() - ballH * fieldW / g.BoardW / 2;
    const double d = g.AimDotSize;
    blits.push_back({dot, {0, 0, 16, 16}, RectOf(fieldW / 2 - d / 2, originY - 40 - d / 2, d, d)});
    for (const int fifths : {4, 3, 2}) {
        const double s = zv::vb::RoundHalfEven(3 * d / 4);
        blits.push_back(
            {dot,
             {0, 0, 16, 16},
             RectOf(fieldW / 2 - 3 * d / 8, originY - 40.0 * fifths / 5 - 3 * d / 8, s, s)});
    }
    const zv::PlayerBall& p = game.player;
    blits.push_back({balls, ballFrom(p.BallColor, p.BallFrame),
                     RectOf(p.BallX - p.BallW / 2, p.BallY - p.BallH / 2, p.BallW, p.BallH)});
    return blits;
}

void BM_FrameStep_Sdl(benchmark::State& state) {
    const bool uncovered = state.range(0) != 0;
    PlayScreen play(uncovered);
    zv::Game& game = *play.game;
    const SdlSurface scene = ToSdl(game.background.Image());
    const SdlSurface frame = ToSdl(game.backbuf.Image());
    const SdlSurface balls = ToSdl(game.ballset.Image());
    const SdlSurface brick = ToSdl(game.Brick.Image());
    const SdlSurface dot = ToSdl(game.ball.Image());
    if (!scene || !frame || !balls || !brick || !dot) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // The sprites are black around their image: black is transparent.
    SDL_SetColorKey(balls.get(), SDL_TRUE, 0);
    SDL_SetColorKey(dot.get(), SDL_TRUE, 0);
    const std::vector<Blit> blits =
        FrameBlits(play, uncovered, balls.get(), brick.get(), dot.get());
    SDL_Rect field{0, 0, static_cast<int>(game.field.ScaleWidth()),
                   static_cast<int>(game.field.ScaleHeight())};
    for (auto _ : state) {
        SDL_Rect to = field;
        SDL_BlitSurface(scene.get(), &field, frame.get(), &to);
        for (const Blit& b : blits) {
            SDL_Rect dst = b.to;
            SDL_BlitScaled(b.source, &b.from, frame.get(), &dst);
        }
        benchmark::DoNotOptimize(frame->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 410);
}

BENCHMARK(BM_FrameStep_Ours)->ArgName("uncovered")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameStep_Sdl)->ArgName("uncovered")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
