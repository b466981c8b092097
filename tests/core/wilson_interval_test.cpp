/*
 * Pins the interval computed for a win rate, and the trial count needed for a wanted half width,
 * to known numbers.
 */
#include "core/wilson_interval.h"

#include <gtest/gtest.h>

namespace cascade {
namespace {

TEST(WilsonInterval, MatchesWorkedValues) {
    struct Case {
        long long wins, runs;
        double low, high;
    };
    // With no wins the upper bound is z² / (n + z²), so 0 of 10 gives 3.8415 / 13.8415 = 0.27753
    // for z = 1.96. Ten of ten is its mirror image, 1 - 0.27753 = 0.72247.
    for (const Case c : {Case{8, 10, 0.49016, 0.94332}, Case{0, 10, 0.0, 0.27753}, Case{10, 10, 0.72247, 1.0},
                         Case{50, 100, 0.40383, 0.59617}, Case{1, 1, 0.20655, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << c.wins << "/" << c.runs);
        const RateInterval i = WilsonInterval(c.wins, c.runs);
        EXPECT_NEAR(i.low, c.low, 1e-5);
        EXPECT_NEAR(i.high, c.high, 1e-5);
    }
}

TEST(WilsonInterval, NoTrialsKnowNothing) {
    const RateInterval i = WilsonInterval(0, 0);
    EXPECT_EQ(i.low, 0.0);
    EXPECT_EQ(i.high, 1.0);
}

TEST(WilsonInterval, TrialsForHalfWidthIsTheLeastThatIsEnough) {
    struct Case {
        double rate, halfWidth;
        long long trials;
    };
    // At rate 0.5 the half width is z / (2 · sqrt(n + z²)), so 0.05 needs n of at least 384.15 -
    // 3.84 = 380.3, hence 381.
    for (const Case c : {Case{0.5, 0.05, 381}, Case{1.0, 0.05, 35}, Case{0.8, 0.02, 1535}, Case{0.5, 0.5, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.rate << " to " << c.halfWidth);
        EXPECT_EQ(TrialsForHalfWidth(c.rate, c.halfWidth), c.trials);
    }
}

}  // namespace
}  // namespace cascade
