#include "platform/backend/default_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace zv::backend {

namespace {

constexpr double kPeak = 0.5 * 32767.0;
constexpr double kAttackMs = 5.0;
constexpr double kDecayMs = 45.0;    // time constant of the exponential decay
constexpr double kFadeOutMs = 25.0;  // the tail is drawn smoothly to zero, so no click at the end

// Gain of the envelope at time t (ms) of a sound lasting total ms.
double Envelope(double t, double total) {
    double gain = std::exp(-t / kDecayMs);
    if (t < kAttackMs) gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttackMs);
    const double untilEnd = total - t;
    if (untilEnd < kFadeOutMs) {
        gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(untilEnd, 0.0) / kFadeOutMs);
    }
    return gain;
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::int16_t> SynthesizeDing(int sampleRate) {
    const int count = sampleRate * kDingMs / 1000;
    const double total = static_cast<double>(count - 1) * 1000.0 / sampleRate;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * 1000.0 / sampleRate;
        const double phase = 2.0 * std::numbers::pi * kDingHz * t / 1000.0;
        const double value = kPeak * Envelope(t, total) * std::sin(phase);
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint32_t kHeaderBytes = 44;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    PutText(out, "RIFF");
    PutLe(out, kHeaderBytes - 8 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLe(out, 16, 4);        // size of the format chunk
    PutLe(out, 1, 2);         // PCM
    PutLe(out, 1, 2);         // mono
    PutLe(out, rate, 4);      // samples per second
    PutLe(out, rate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);         // bytes per frame
    PutLe(out, 16, 2);        // bits per sample
    PutText(out, "data");
    PutLe(out, dataBytes, 4);
    for (const std::int16_t s : samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

}  // namespace zv::backend
