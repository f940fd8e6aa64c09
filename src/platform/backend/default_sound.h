#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zv::backend {

/// @brief Length of the built-in default sound in milliseconds.
inline constexpr int kDingMs = 150;
/// @brief Pitch of the built-in default sound in hertz.
inline constexpr int kDingHz = 880;

/// @brief The built-in default sound: a short sine "ding" with a soft attack and a decay that
/// ends in silence, mono 16-bit at sampleRate, peaking at about half of full scale.
std::vector<std::int16_t> SynthesizeDing(int sampleRate);

/// @brief A complete WAV file image (RIFF header and data) of mono 16-bit PCM samples.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate);

}  // namespace zv::backend
