// Feeds arbitrary bytes to the picture loader as the content of a picture file, and checks what
// must hold for any file: the only error is 481 (Invalid picture) naming the file, and a picture
// that loads has a size within the loader's limit, every pixel stored, each without alpha.
//
// The decoders (SDL_image and the libraries under it) are not instrumented, so the fuzzer cannot
// tell their paths apart by itself: what they report tells it some of that. The message a
// decoder stops with, or the format and the size class of the picture it gives, each count as
// coverage of their own, so an input that reaches a new one is kept.

#include <SDL_error.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "platform/picture.h"
#include "platform/vb/runtime_error.h"

namespace {

constexpr std::string_view kFileName = "fuzz.gif";

// Counters that libFuzzer reads as coverage besides the instrumented code's.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t gOutcomes[4096];

void Check(bool ok) {
    if (!ok) std::abort();
}

void CountOutcome(std::string_view outcome) {
    std::uint8_t& counter = gOutcomes[std::hash<std::string_view>{}(outcome) % sizeof gOutcomes];
    if (counter < 255) ++counter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string format(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 2));
    SDL_ClearError();
    try {
        const zv::gdi::OwnedSurface picture =
            zv::LoadPictureFromMemory(std::span<const std::uint8_t>(data, size), kFileName);
        Check(picture.Width() > 0 && picture.Height() > 0);
        Check(picture.Width() <= zv::kMaxPictureSide && picture.Height() <= zv::kMaxPictureSide);
        Check(std::int64_t{picture.Width()} * picture.Height() <= zv::kMaxPicturePixels);
        Check(picture.Pixels().size() == static_cast<std::size_t>(picture.Width()) *
                                             static_cast<std::size_t>(picture.Height()));
        Check(
            std::ranges::all_of(picture.Pixels(), [](zv::gdi::Pixel p) { return p <= 0xFFFFFFu; }));
        const auto sizeClass = [](int side) {
            return std::to_string(std::bit_width(static_cast<unsigned>(side)));
        };
        CountOutcome(format + " " + sizeClass(picture.Width()) + "x" + sizeClass(picture.Height()));
    } catch (const zv::vb::RuntimeError& error) {
        Check(error.Number() == zv::vb::ErrorNumber::InvalidPicture);
        Check(error.File() == kFileName);
        CountOutcome(format + " " + SDL_GetError());
    }
    return 0;
}
