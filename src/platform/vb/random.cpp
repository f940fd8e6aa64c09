#include "platform/vb/random.h"

#include <cmath>
#include <stdexcept>

namespace zv::vb {

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::Seed(std::uint32_t seed) {
    engine_.seed(seed);
}

double Random::Next() {
    // 27 high bits and 26 more make a 53-bit integer, scaled by 2^-53 into [0, 1).
    const std::uint64_t high = engine_() >> 5;
    const std::uint64_t low = engine_() >> 6;
    return static_cast<double>((high << 26) | low) * 0x1.0p-53;
}

void Random::Randomize(Clock& clock) {
    // Two words drawn from the current state keep reseeds in the same millisecond apart.
    const auto previousA = static_cast<std::uint32_t>(engine_());
    const auto previousB = static_cast<std::uint32_t>(engine_());
    std::seed_seq sequence{clock.NowMs(), previousA, previousB};
    engine_.seed(sequence);
}

int RandomIndex(Random& random, int count) {
    if (count < 1) throw std::invalid_argument("RandomIndex needs a count of at least 1");
    // u < 1 keeps u * count below count after rounding, for every int count.
    return static_cast<int>(std::floor(random.Next() * count));
}

}  // namespace zv::vb
