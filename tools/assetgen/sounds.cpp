// The sound effects, synthesised: sums of harmonics for the tones, filtered noise for clicks,
// whooshes and bursts, each shaped by an envelope. Every sound is normalised to its own peak
// (well below full scale) and faded in and out, so none clips or clicks at its ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/assets.h"

namespace zv::assetgen {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHighestHarmonic = 16000.0;  // Hz; harmonics above it are left out

// A sound being mixed, one floating-point sample per 1/44100 s.
class Mix {
public:
    explicit Mix(double seconds)
        : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0) {}

    // Adds voice(t), t in seconds from the voice's start, from start for length seconds
    // (clipped to the sound's end). The voice is called with t in increasing order.
    template <class Voice>
    void Add(double start, double length, Voice&& voice) {
        const auto first = static_cast<std::size_t>(std::lround(start * kSampleRate));
        const auto count = static_cast<std::size_t>(std::lround(length * kSampleRate));
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            samples_[first + i] += voice(static_cast<double>(i) / kSampleRate);
        }
    }

    // Scales the loudest sample to peak (a fraction of full scale), fades the first and last
    // milliseconds so that the sound starts and ends in silence, and converts to 16 bits.
    std::vector<std::int16_t> Finish(double peak) const {
        double loudest = 0;
        for (const double s : samples_) loudest = std::max(loudest, std::abs(s));
        const double scale = loudest > 0 ? peak * 32767.0 / loudest : 0.0;
        const std::size_t n = samples_.size();
        const std::size_t fadeIn = kSampleRate / 1000;       // 1 ms
        const std::size_t fadeOut = kSampleRate * 6 / 1000;  // 6 ms
        std::vector<std::int16_t> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            double gain = 1.0;
            if (i < fadeIn) gain *= Ramp(static_cast<double>(i) / fadeIn);
            if (n - 1 - i < fadeOut) gain *= Ramp(static_cast<double>(n - 1 - i) / fadeOut);
            const double value = std::clamp(samples_[i] * scale * gain, -32767.0, 32767.0);
            out[i] = static_cast<std::int16_t>(std::lround(value));
        }
        return out;
    }

    // A raised-cosine rise from 0 (x = 0) to 1 (x = 1).
    static double Ramp(double x) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0));
    }

private:
    std::vector<double> samples_;
};

// The loudness of a note over its length: a smooth rise, an exponential fall, a smooth end.
struct Envelope {
    double attack = 0.004;  // s
    double decay = 0;       // s, time constant of the fall after the attack; 0 holds the level
    double release = 0.02;  // s

    double Gain(double t, double length) const {
        double gain = attack > 0 ? Mix::Ramp(t / attack) : 1.0;
        if (decay > 0 && t > attack) gain *= std::exp(-(t - attack) / decay);
        if (release > 0) gain *= Mix::Ramp((length - t) / release);
        return gain;
    }
};

// The loudness of each harmonic, the fundamental first.
using Timbre = std::vector<double>;

const Timbre kSine{1.0};
const Timbre kBell{1.0, 0.35, 0.12, 0.05};
const Timbre kHollow{1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};  // odd harmonics: bright, chiptune
const Timbre kBrass{1.0, 0.7, 0.55, 0.42, 0.3, 0.22, 0.15, 0.1, 0.07};
const Timbre kMellowBrass{1.0, 0.55, 0.35, 0.22, 0.13, 0.08};

// A pitched voice: the sum of the timbre's harmonics of pitch(t) Hz, shaped by env.
void AddTone(Mix& mix, double start, double length, double amplitude, const Timbre& timbre,
             const Envelope& env, const std::function<double(double)>& pitch) {
    double phase = 0;
    mix.Add(start, length, [&](double t) {
        const double frequency = pitch(t);
        double value = 0;
        for (std::size_t k = 0; k < timbre.size(); ++k) {
            const double harmonic = static_cast<double>(k + 1);
            if (harmonic * frequency < kHighestHarmonic)
                value += timbre[k] * std::sin(harmonic * phase);
        }
        phase = std::fmod(phase + kTwoPi * frequency / kSampleRate, kTwoPi);
        return amplitude * env.Gain(t, length) * value;
    });
}

void AddNote(Mix& mix, double start, double length, double amplitude, const Timbre& timbre,
             const Envelope& env, double frequency) {
    AddTone(mix, start, length, amplitude, timbre, env, [frequency](double) { return frequency; });
}

// White noise from a fixed seed (xorshift32), in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass filter; the cut-off may change from sample to sample.
class LowPass {
public:
    double Next(double x, double cutoff) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// A state-variable band-pass filter (damping 2 / Q); stable for centres up to about 7 kHz.
class BandPass {
public:
    explicit BandPass(double damping) : damping_(damping) {}

    double Next(double x, double centre) {
        const double f = 2.0 * std::sin(std::numbers::pi * centre / kSampleRate);
        low_ += f * band_;
        const double high = x - low_ - damping_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    double damping_;
    double low_ = 0;
    double band_ = 0;
};

// A burst of noise through a low-pass filter whose cut-off falls from `from` to `to` Hz with
// time constant `fall`, shaped by env.
void AddNoiseBurst(Mix& mix, double start, double length, double amplitude, std::uint32_t seed,
                   const Envelope& env, double from, double to, double fall) {
    Noise noise(seed);
    LowPass filter;
    mix.Add(start, length, [&](double t) {
        const double cutoff = to + (from - to) * std::exp(-t / fall);
        return amplitude * env.Gain(t, length) * filter.Next(noise.Next(), cutoff);
    });
}

// A sharp transient: high-passed noise that dies within a few milliseconds.
void AddTick(Mix& mix, double start, double amplitude, std::uint32_t seed, double decay) {
    Noise noise(seed);
    LowPass below;
    const Envelope env{0.0003, decay, 0.002};
    mix.Add(start, decay * 6, [&](double t) {
        const double white = noise.Next();
        return amplitude * env.Gain(t, decay * 6) * (white - below.Next(white, 2500));
    });
}

// Equal-tempered note frequencies.
constexpr double kB3 = 246.94, kC4 = 261.63, kCs4 = 277.18, kD4 = 293.66, kG4 = 392.00;
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kC6 = 1046.50, kE6 = 1318.51;
constexpr double kG6 = 1567.98;

// "buton": a crisp click.
std::vector<std::int16_t> ButtonClick() {
    Mix mix(0.07);
    AddTick(mix, 0, 0.7, 11, 0.0015);
    AddNote(mix, 0, 0.07, 0.5, kSine, {0.0005, 0.012, 0.01}, 1800);
    AddNote(mix, 0, 0.07, 0.25, kSine, {0.0005, 0.006, 0.01}, 3100);
    return mix.Finish(0.5);
}

// "back": the same kind of click, lower and a little rounder.
std::vector<std::int16_t> BackClick() {
    Mix mix(0.085);
    AddTick(mix, 0, 0.45, 12, 0.002);
    AddNote(mix, 0, 0.085, 0.6, kSine, {0.0008, 0.02, 0.015}, 820);
    AddNote(mix, 0, 0.085, 0.3, kSine, {0.0008, 0.01, 0.015}, 1290);
    return mix.Finish(0.5);
}

// "beep": a soft, short sine beep.
std::vector<std::int16_t> Beep() {
    Mix mix(0.11);
    AddNote(mix, 0, 0.11, 1.0, {1.0, 0.12}, {0.008, 0, 0.035}, 880);
    return mix.Finish(0.3);
}

// "soundonoff": two rising blips.
std::vector<std::int16_t> SoundOnOff() {
    Mix mix(0.19);
    AddNote(mix, 0, 0.075, 1.0, {1.0, 0.0, 0.2}, {0.004, 0, 0.015}, 660);
    AddNote(mix, 0.09, 0.1, 1.0, {1.0, 0.0, 0.2}, {0.004, 0.08, 0.02}, 990);
    return mix.Finish(0.45);
}

// "diff": a boing, a twangy tone that sinks and wobbles like a spring.
std::vector<std::int16_t> Boing() {
    constexpr double kLength = 0.45;
    Mix mix(kLength);
    AddTone(mix, 0, kLength, 1.0, {1.0, 0.5, 0.25, 0.12}, {0.003, 0.16, 0.05}, [](double t) {
        const double base = 190.0 + 150.0 * std::exp(-t / 0.07);
        return base * (1.0 + 0.22 * std::sin(kTwoPi * 13.0 * t) * std::exp(-t / 0.2));
    });
    return mix.Finish(0.6);
}

// "switch": the whoosh of a throw, noise through a band that sweeps up and back down.
std::vector<std::int16_t> Whoosh() {
    constexpr double kLength = 0.24;
    Mix mix(kLength);
    Noise noise(21);
    BandPass band(0.6);
    mix.Add(0, kLength, [&](double t) {
        const double x = t / kLength;
        const double centre = 350.0 + 2400.0 * std::pow(std::sin(std::numbers::pi * x), 2.0);
        const double swell = std::pow(std::sin(std::numbers::pi * std::pow(x, 0.7)), 1.5);
        return swell * band.Next(noise.Next(), centre);
    });
    // A faint rising tone gives the throw a direction.
    AddTone(mix, 0, kLength, 0.05, kSine, {0.05, 0, 0.1},
            [](double t) { return 300.0 + 1500.0 * t; });
    return mix.Finish(0.55);
}

// "explosion02": a short pop: a low thump that drops in pitch under a burst of noise.
std::vector<std::int16_t> Pop() {
    constexpr double kLength = 0.22;
    Mix mix(kLength);
    AddTone(mix, 0, kLength, 1.0, {1.0, 0.3}, {0.001, 0.06, 0.03},
            [](double t) { return 55.0 + 115.0 * std::exp(-t / 0.03); });
    AddNoiseBurst(mix, 0, kLength, 2.6, 31, {0.0008, 0.045, 0.03}, 6000, 350, 0.025);
    AddTick(mix, 0, 0.35, 32, 0.002);
    return mix.Finish(0.8);
}

// "smash01": a miss: a dull thud with a crack and some crumbling after it.
std::vector<std::int16_t> Smash() {
    constexpr double kLength = 0.36;
    Mix mix(kLength);
    AddTone(mix, 0, kLength, 1.0, {1.0, 0.3}, {0.002, 0.09, 0.05},
            [](double t) { return 45.0 + 50.0 * std::exp(-t / 0.05); });
    Noise crack(41);
    BandPass crackBand(0.7);
    mix.Add(0, 0.06, [&](double t) {
        return 1.4 * std::exp(-t / 0.012) * Mix::Ramp(t / 0.0005) *
               crackBand.Next(crack.Next(), 2600);
    });
    // Crumbs: short, darker grains at scattered moments, each quieter than the one before.
    constexpr double kGrains[] = {0.035, 0.06, 0.095, 0.12, 0.16, 0.21};
    double loudness = 1.4;
    std::uint32_t seed = 42;
    for (const double at : kGrains) {
        AddNoiseBurst(mix, at, 0.03, loudness, seed++, {0.001, 0.008, 0.01}, 2200, 900, 0.02);
        loudness *= 0.72;
    }
    return mix.Finish(0.75);
}

// "bonus": a rising arpeggio of bells.
std::vector<std::int16_t> Bonus() {
    constexpr double kNotes[] = {kC5, kE5, kG5, kC6, kE6};
    constexpr double kStep = 0.065;
    Mix mix(0.62);
    double at = 0;
    for (const double note : kNotes) {
        AddNote(mix, at, 0.62 - at, 0.8, kBell, {0.003, 0.13, 0.05}, note);
        at += kStep;
    }
    // A sparkle on top of the last note.
    AddNote(mix, at - kStep + 0.02, 0.25, 0.25, kSine, {0.003, 0.07, 0.05}, kG6);
    return mix.Finish(0.6);
}

// "NewGame": a short bright jingle: three quick notes up, then a held fifth.
std::vector<std::int16_t> NewGameJingle() {
    constexpr double kLength = 0.62;
    Mix mix(kLength);
    const Envelope pluck{0.004, 0.09, 0.03};
    AddNote(mix, 0.00, 0.12, 0.8, kHollow, pluck, kE5);
    AddNote(mix, 0.08, 0.12, 0.8, kHollow, pluck, kG5);
    AddNote(mix, 0.16, 0.12, 0.8, kHollow, pluck, kC6);
    const Envelope held{0.006, 0.25, 0.08};
    AddNote(mix, 0.26, kLength - 0.26, 0.7, kHollow, held, kC6);
    AddNote(mix, 0.26, kLength - 0.26, 0.45, kHollow, held, kG5 * 2.0);
    return mix.Finish(0.6);
}

// A brass note with a slight scoop up into its pitch, as a player's lips find it.
void AddBrassNote(Mix& mix, double start, double length, double amplitude, const Timbre& timbre,
                  double frequency) {
    AddTone(mix, start, length, amplitude, timbre, {0.03, 0, 0.05},
            [frequency](double t) { return frequency * (1.0 - 0.025 * std::exp(-t / 0.03)); });
}

// "lose": a falling sad phrase, three short notes down and a long drooping last one.
std::vector<std::int16_t> Lose() {
    constexpr double kLength = 1.45;
    constexpr double kNote = 0.25;
    constexpr double kGap = 0.02;
    Mix mix(kLength);
    const double notes[] = {kD4, kCs4, kC4};
    for (int i = 0; i < 3; ++i) {
        AddBrassNote(mix, i * (kNote + kGap), kNote, 0.8, kMellowBrass, notes[i]);
    }
    const double lastStart = 3 * (kNote + kGap);
    const double lastLength = kLength - lastStart;
    AddTone(mix, lastStart, lastLength, 0.8, kMellowBrass, {0.03, 0, 0.25}, [lastLength](double t) {
        const double vibrato = 0.025 * std::min(1.0, t / 0.3) * std::sin(kTwoPi * 5.5 * t);
        const double droop = 1.0 - 0.06 * Mix::Ramp((t - (lastLength - 0.4)) / 0.4);
        return kB3 * (1.0 + vibrato) * droop;
    });
    return mix.Finish(0.7);
}

// "win": a bright fanfare: three quick calls on the fifth below, then the full major chord with
// vibrato.
std::vector<std::int16_t> WinFanfare() {
    constexpr double kLength = 1.3;
    Mix mix(kLength);
    for (int i = 0; i < 3; ++i) AddBrassNote(mix, i * 0.12, 0.1, 1.2, kBrass, kG4);
    constexpr double kChordStart = 0.38;
    const double chord[] = {kC5, kE5, kG5, kC6};
    for (const double note : chord) {
        AddTone(mix, kChordStart, kLength - kChordStart, 0.5, kBrass, {0.02, 0, 0.3},
                [note](double t) {
                    const double depth = 0.008 * std::min(1.0, t / 0.25);
                    return note * (1.0 + depth * std::sin(kTwoPi * 6.0 * t));
                });
    }
    AddNote(mix, kChordStart, 0.5, 0.12, kSine, {0.01, 0.2, 0.1}, kG6);
    return mix.Finish(0.75);
}

struct SoundEffect {
    std::string_view name;
    std::vector<std::int16_t> (*make)();
};

constexpr SoundEffect kSounds[] = {
    {"NewGame", NewGameJingle},
    {"buton", ButtonClick},
    {"back", BackClick},
    {"soundonoff", SoundOnOff},
    {"diff", Boing},
    {"switch", Whoosh},
    {"beep", Beep},
    {"explosion02", Pop},
    {"smash01", Smash},
    {"bonus", Bonus},
    {"lose", Lose},
    {"win", WinFanfare},
};

}  // namespace

void WriteSounds(Output& out) {
    for (const SoundEffect& sound : kSounds) {
        out.Wav("sounds/" + std::string(sound.name) + ".wav", sound.make(), kSampleRate);
    }
}

}  // namespace zv::assetgen
