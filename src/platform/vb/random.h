#pragma once

#include <cstdint>
#include <random>

#include "platform/clock.h"

namespace zv::vb {

/// @brief The run time's random fractions: a seeded generator of uniform values in [0, 1).
///
/// The same seed always gives the same sequence, so tests and replays can fix it.
class Random {
public:
    explicit Random(std::uint32_t seed = 0);

    /// Restarts the sequence from seed.
    void Seed(std::uint32_t seed);

    /// The next fraction, uniform in [0, 1) with 53 random bits; never 1.0.
    double Next();

    /// Reseeds from the clock's millisecond count mixed with the current state, so two reseeds
    /// within the same millisecond still give different sequences.
    void Randomize(Clock& clock);

private:
    std::mt19937 engine_;
};

/// floor(random.Next() * count): a whole number from 0 to count - 1.
/// @throws std::invalid_argument when count is below 1.
int RandomIndex(Random& random, int count);

}  // namespace zv::vb
