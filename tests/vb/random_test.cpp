/*
 * Checks Random, a seeded source of fractions in [0, 1), together with Seed, Randomize and
 * RandomIndex. Draw collects whole sequences so they can be compared. Equal seeds must give equal
 * runs, and any change of seed, clock reading or prior state must give a different one.
 * ManualClock fixes the time, so Randomize can be tested repeatably.
 */
#include "platform/vb/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"

namespace zv::vb {
namespace {

// Collects count successive fractions, so whole sequences can be compared with ==.
std::vector<double> Draw(Random& random, int count) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) values.push_back(random.Next());
    return values;
}

TEST(RandomTest, FractionsStayInZeroToOneAndUseMoreThan24Bits) {
    Random random(12345);
    bool finerThan24Bits = false;
    for (int i = 0; i < 1000000; ++i) {
        const double u = random.Next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        // A fraction made from at most 24 bits is a multiple of 2^-24, so scaling gives a whole
        // number (0.5 gives 8388608); any fractional part shows finer steps.
        const double scaled = u * 16777216.0;  // 2^24
        if (scaled != std::floor(scaled)) finerThan24Bits = true;
    }
    EXPECT_TRUE(finerThan24Bits);
}

TEST(RandomTest, SameSeedGivesSameSequenceAndSeedRestartsIt) {
    Random a(42);
    Random b(42);
    const std::vector<double> first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));

    // Reseeding with the construction seed restarts the same run.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 100));
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
    Random a(1);
    Random b(2);
    Random c;  // default seed 0
    const std::vector<double> fromA = Draw(a, 20);
    EXPECT_NE(fromA, Draw(b, 20));
    EXPECT_NE(fromA, Draw(c, 20));
}

TEST(RandomTest, TenBucketsAreRoughlyEven) {
    Random random(2024);
    constexpr int kDraws = 100000;
    std::array<int, 10> buckets{};
    // Since Next stays below 1, Next() * 10 truncates to a bucket from 0 to 9.
    for (int i = 0; i < kDraws; ++i) ++buckets[static_cast<std::size_t>(random.Next() * 10)];
    for (std::size_t i = 0; i < buckets.size(); ++i) {
        SCOPED_TRACE(i);
        // Expected 10000 with a standard deviation near 95.
        EXPECT_GT(buckets[i], 9400);
        EXPECT_LT(buckets[i], 10600);
    }
}

TEST(RandomTest, RandomizeDependsOnTheClockAndTheState) {
    ManualClock clock(5000);
    Random a(7);
    Random b(7);
    a.Randomize(clock);
    b.Randomize(clock);
    const std::vector<double> afterFirst = Draw(a, 20);
    EXPECT_EQ(afterFirst, Draw(b, 20)) << "same state and same millisecond: same sequence";

    Random unseeded(7);
    EXPECT_NE(afterFirst, Draw(unseeded, 20)) << "reseeding changes the sequence";

    Random later(7);
    clock.Advance(1);
    later.Randomize(clock);
    EXPECT_NE(afterFirst, Draw(later, 20)) << "another millisecond, another sequence";
}

TEST(RandomTest, TwoReseedsInTheSameMillisecondDiffer) {
    ManualClock clock(123);
    Random random(0);
    random.Randomize(clock);
    // The copy keeps the state after the first Randomize, so the first run is drawn without moving
    // random; the second Randomize at the same clock reading must still give another run.
    Random snapshot = random;
    const std::vector<double> first = Draw(snapshot, 20);
    random.Randomize(clock);
    EXPECT_NE(first, Draw(random, 20));
}

TEST(RandomIndexTest, CoversZeroToCountMinusOne) {
    Random random(99);
    std::array<int, 7> seen{};
    for (int i = 0; i < 7000; ++i) {
        const int index = RandomIndex(random, 7);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 7);
        ++seen[static_cast<std::size_t>(index)];
    }
    for (const int count : seen) EXPECT_GT(count, 0);
    EXPECT_EQ(RandomIndex(random, 1), 0);
}

TEST(RandomIndexTest, MatchesFloorOfTheNextFraction) {
    Random a(5);
    Random b(5);
    for (int i = 0; i < 100; ++i) {
        // Both generators stay aligned for 100 calls, so each RandomIndex call uses exactly one
        // Next.
        EXPECT_EQ(RandomIndex(a, 20), static_cast<int>(std::floor(b.Next() * 20)));
    }
}

TEST(RandomIndexTest, CountBelowOneIsRejected) {
    Random random;
    EXPECT_THROW(RandomIndex(random, 0), std::invalid_argument);
    EXPECT_THROW(RandomIndex(random, -3), std::invalid_argument);
}

}  // namespace
}  // namespace zv::vb
