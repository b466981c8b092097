/*
 * Pins down the Random generator: exact outputs for known seeds, the limits of each kind of draw,
 * and an even spread. The seeds are fixed, so the statistical checks see the same draws on every
 * run and cannot fail by chance now and then. The last test goes through the shared engine, with a
 * Scene alive around it.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace cascade {
namespace {

// Reference outputs of xoshiro256** seeded through splitmix64, computed independently.
TEST(Random, KnownOutputsForASeed) {
    // These words fix both the algorithm and the way a seed is spread over its state; changing
    // either alters every seeded sequence.
    Random zero(0);
    EXPECT_EQ(zero.NextUInt64(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(zero.NextUInt64(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(zero.NextUInt64(), 0x1a5f849d4933e6e0ULL);
    Random answer(42);
    EXPECT_EQ(answer.NextUInt64(), 1546998764402558742ULL);
    EXPECT_EQ(answer.NextUInt64(), 6990951692964543102ULL);
}

TEST(Random, KnownBoundedDraws) {
    Random forward(7);
    const std::vector<int> up{7, 2, 8, 9, 9, 8, 0, 1, 4, 1, 5, 7};
    for (const int e : up) EXPECT_EQ(forward.Range(0, 10), e);
    Random mirrored(7);
    // With the bounds reversed the same draws are mirrored as 10 minus the value: 7 becomes 3 and
    // 0 becomes 10. The excluded end is still the second argument.
    const std::vector<int> down{3, 8, 2, 1, 1, 2, 10, 9, 6, 9, 5, 3};  // (0, 10]
    for (const int e : down) EXPECT_EQ(mirrored.Range(10, 0), e);
    Random values(0);
    EXPECT_FLOAT_EQ(values.Value(), 0.6012629866600037f);
    EXPECT_FLOAT_EQ(values.Value(), 0.747774064540863f);
}

TEST(Random, SeedRestartsTheSequence) {
    Random random(5);
    const std::uint64_t first = random.NextUInt64();
    // The extra draw moves the state on, so the next check passes only if Seed really rewinds it.
    random.NextUInt64();
    random.Seed(5);
    EXPECT_EQ(random.NextUInt64(), first);
    EXPECT_NE(Random(6).NextUInt64(), first);
}

TEST(Random, RangesStayInBoundsAndCoverThem) {
    Random random(11);
    std::map<int, int> counts;
    for (int i = 0; i < 6000; ++i) {
        const int v = random.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    // The values -2 to 3 make six, so the upper bound 4 must never appear and all the others must.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) EXPECT_GT(count, 800) << value;  // about 1000 each
    // An empty range gives back its bound.
    EXPECT_EQ(random.Range(3, 3), 3);
    for (int i = 0; i < 1000; ++i) {
        const float f = random.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float r = random.Range(-1.0f, 1.0f);
        ASSERT_GE(r, -1.0f);
        // Unlike Value, a float range may reach its upper end through rounding.
        ASSERT_LE(r, 1.0f);
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(Random, FullThirtyTwoBitRange) {
    Random random(3);
    constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        // The span is 2^32 - 1, which overflows a signed 32-bit subtraction; seeing both signs
        // shows that it was not lost.
        const std::int32_t v = random.NextInt32InRange(lo, hi);
        ASSERT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(random.NextInt32InRange(9, 9), 9);
    // Reversed bounds are an error here, whereas Range mirrors them.
    EXPECT_THROW(random.NextInt32InRange(2, 1), std::invalid_argument);
    EXPECT_LT(random.NextBelow(1), 1u);
    EXPECT_EQ(random.NextBelow(0), 0u);
}

TEST(Random, BoundedDrawIsUnbiasedForAnAwkwardBound) {
    // A bound just above 2^63 leaves almost half the 64-bit words over; a plain modulo would make
    // the low half of the results twice as likely as the high half.
    Random random(19);
    const std::uint64_t bound = (1ULL << 63) + (1ULL << 62);
    int low = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const std::uint64_t v = random.NextBelow(bound);
        ASSERT_LT(v, bound);
        if (v < bound / 2) ++low;
    }
    // The bound is three quarters of 2^64. With a plain modulo the remaining quarter would fold
    // onto the lowest values and put about 0.625 of the draws below bound / 2, far outside the
    // tolerance.
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 0.5, 0.02);
}

TEST(Random, EngineIsOneSeedableInstance) {
    Scene game;  // the generators belong to a running game
    Random& engine = Random::engine();
    EXPECT_EQ(&engine, &Random::engine());
    // The engine is shared, so it is seeded first; its first word then equals that of Random(0).
    engine.Seed(0);
    EXPECT_EQ(engine.NextUInt64(), 0x99ec5f36cb75f2b4ULL);
}

}  // namespace
}  // namespace cascade
