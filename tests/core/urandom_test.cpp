/*
 * Checks a seeded generator that advances by multiply, add and remainder, and the helpers that
 * turn its steps into floats, integers, choices and shared instances. Two numbers make up its
 * state: last moves with each unkeyed step, while seed stays put and feeds the keyed draws. Keyed
 * draws therefore repeat and leave the unkeyed sequence alone. The expected numbers are exact, so
 * a change to the arithmetic, the rounding or the number of steps a helper takes shows up here.
 */
#include "core/urandom.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"

namespace cascade {
namespace {

// Reference values below were computed independently from the generator's definition
// (64-bit wrapping arithmetic, truncated remainder, single-precision scaling).

TEST(URandom, ConstructorsSetSeedAndState) {
    const URandom both(42);
    EXPECT_EQ(both.seed, 42);
    EXPECT_EQ(both.last, 42);
    const URandom split(7, -3);
    EXPECT_EQ(split.seed, 7);
    EXPECT_EQ(split.last, -3);
    // A default-constructed generator has no predictable seed, so only its shape is checked: both
    // fields are equal and lie in the 32-bit range, with the largest value excluded.
    const URandom fromClock;
    EXPECT_EQ(fromClock.seed, fromClock.last);
    EXPECT_GE(fromClock.seed, std::numeric_limits<std::int32_t>::min());
    EXPECT_LT(fromClock.seed, std::numeric_limits<std::int32_t>::max());
}

TEST(URandom, UnkeyedStepsFromSeedZero) {
    URandom random(0);
    // The first step from 0 is the additive constant alone, because the multiplied part vanishes.
    const std::int64_t expected[] = {1013904223, 1196435762, 3519870697, 2868466484, 1649599747};
    for (const std::int64_t e : expected) {
        // Evaluate writes the new step back into its argument, which is how passing last advances
        // the generator.
        EXPECT_EQ(random.Evaluate(random.last), e);
        EXPECT_EQ(random.last, e);
    }
}

TEST(URandom, StepRemainderFollowsTheSignOfTheDividend) {
    // -3679033174 * a + c is negative and one more than a multiple of 2^32.
    URandom random(0, -3679033174);
    // The remainder keeps the sign of the dividend, so steps can be negative. Unsigned arithmetic
    // would give 1 here.
    EXPECT_EQ(random.Seed(), -4294967295);
    // Products past 2^63 wrap to negative dividends: (2^63 - 1) * a + c wraps to -9223372035842536110.
    URandom wrapping(0, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(wrapping.Seed(), -3282727598);
    URandom lowest(0, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(lowest.Seed(), -3281063073);
}

TEST(URandom, SameSeedSameSequence) {
    URandom first(123), second(123);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first.Value(), second.Value());
}

TEST(URandom, ValueScalesTheStep) {
    URandom random(0);
    EXPECT_FLOAT_EQ(random.Value(), 0.2360679656267166f);
    EXPECT_FLOAT_EQ(random.Value(), 0.2785668969154358f);
    EXPECT_FLOAT_EQ(random.Value(), 0.8195337653160095f);
    // Each Value call stores the whole step, not the scaled float, so last holds the third number
    // of the sequence.
    EXPECT_EQ(random.last, 3519870697);
}

TEST(URandom, GetCodeOverUtf16Units) {
    struct Case {
        std::string key;
        std::int64_t code;
    };
    // The code starts at c, and each unit does code = code * unit * a + c. For "a", unit 97, that
    // is 1013904223 * 97 * a + c = 163703886912444498. Keys with a zero character are built with
    // an explicit length, because a plain literal would end at the zero.
    const Case cases[] = {
        {"", 1013904223},
        {"a", 163703886912444498},
        {std::string(1, '\0'), -1687667912884852},  // a zero unit multiplies by -1
        {std::string("a\0b", 3), -8021809696343870175},
        {"Level", 4573456212497648631},
        {"\xC3\xA9", 393226860955758698},           // é, one unit
        {"\xF0\x9F\x98\x80", 6053449753403479903},  // U+1F600, two units
    };
    for (const Case& c : cases) EXPECT_EQ(URandom::GetCode(c.key), c.code) << c.key;
    // Multiplying by 0 would wipe out everything the earlier units contributed, hence the factor
    // -1.
    EXPECT_EQ(URandom::GetCode(std::string(1, '\0')), (-URandom::c) * URandom::a + URandom::c);
}

TEST(URandom, KeyedDrawsArePureFunctionsOfSeedAndKey) {
    struct Case {
        std::int64_t seed;
        const char* key;
        std::int64_t step;
    };
    // With seed 0 the key "Level" gives 1013904223, which is also the first unkeyed step from
    // state 0, so a zero seed does not tell such a keyed draw apart from a plain one.
    const Case cases[] = {
        {12, "Level", 1984968163},  {12, "mask", -3616480917},       {12, "", 3204282691},
        {-5, "Level", -2611931224}, {123456789, "mask", 3466240244}, {0, "Level", 1013904223},
    };
    for (const Case& c : cases) {
        URandom random(c.seed);
        random.Value();  // unkeyed draws before do not matter
        const std::int64_t lastBefore = random.last;
        EXPECT_EQ(random.Seed(c.key), c.step) << c.seed << " " << c.key;
        // Drawing twice with one key must repeat the step, since nothing was stored by the first
        // draw.
        EXPECT_EQ(random.Seed(c.key), c.step);
        EXPECT_EQ(random.last, lastBefore);
    }
}

TEST(URandom, KeyedDrawsDoNotDisturbTheUnkeyedSequence) {
    URandom plain(99), mixed(99);
    for (int i = 0; i < 10; ++i) {
        // Only one of the two generators makes keyed draws, yet their unkeyed values must stay in
        // step.
        mixed.Value("colors");
        mixed.Range(0, 5, "x");
        EXPECT_EQ(plain.Value(), mixed.Value());
    }
    // After ten unkeyed draws the key still gives what a fresh generator with the same seed gives.
    EXPECT_EQ(URandom(99).Value("colors"), mixed.Value("colors"));
}

TEST(URandom, FloatRangeAcceptsEitherOrder) {
    URandom a(5), b(5);
    for (int i = 0; i < 200; ++i) {
        const float v = a.Range(2.0f, 1.0f);
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 2.0f);
        // The second generator draws once for each draw of the first, so exact equality shows that
        // the order of the bounds changes nothing.
        EXPECT_EQ(v, b.Range(FloatRange(1.0f, 2.0f)));
    }
}

TEST(URandom, IntegerRangeFollowsTheFormula) {
    URandom random(0);
    // The smaller bound plus the whole part of value times the count: 0.236 * 4 = 0.94 gives 2,
    // 0.279 * 4 = 1.11 gives 3, and 0.820 * 4 = 3.28 gives 5.
    const int expected[] = {2, 3, 5, 4, 3, 4, 3, 4, 4, 4};
    for (const int e : expected) EXPECT_EQ(random.Range(2, 5), e);
}

TEST(URandom, IntegerRangeCoversBothBoundsInEitherOrder) {
    URandom random(2024);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(5, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        ++seen[v];
    }
    // Four distinct values means that both bounds, 2 and 5, were drawn.
    EXPECT_EQ(seen.size(), 4u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(IntRange(4, 4), "k"), 4);
}

// A state whose next unkeyed step is 2^32 - 1, so Value is exactly 1.
constexpr std::int64_t kLastBeforeOne = 653637408;
// Next step 2^32 - 129, the largest whose Value is below 1.
constexpr std::int64_t kLastBeforeAlmostOne = 3066647712;

TEST(URandom, ValueCanBeExactlyOne) {
    // A float has 24 significant bits, so 2^32 - 1 rounds up to 2^32 and the quotient is 1. Just
    // below 2^32 floats are 256 apart, so 2^32 - 129 still rounds down to 2^32 - 256 and stays
    // under 1.
    EXPECT_EQ(URandom(0, kLastBeforeOne).Value(), 1.0f);
    EXPECT_EQ(URandom(0, -3679033174).Value(), 1.0f);  // step -(2^32 - 1)
    EXPECT_LT(URandom(0, kLastBeforeAlmostOne).Value(), 1.0f);
}

TEST(URandom, DrawOfOneStaysInsideIntegerBounds) {
    // The bare formula would give the larger bound plus one; it is clamped to the larger bound.
    struct Case {
        int min, max, expected;
    };
    // For 3 to 7 a value of 1 would give 3 + 1 * 5 = 8, which has to come back as 7.
    const Case cases[] = {{3, 7, 7}, {7, 3, 7}, {0, 0, 0}, {-5, -2, -2}};
    for (const Case& c : cases) {
        URandom random(0, kLastBeforeOne);
        EXPECT_EQ(random.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
    }
    URandom below(0, kLastBeforeAlmostOne);
    EXPECT_EQ(below.Range(3, 7), 7);  // the ordinary top draw is unchanged
    URandom pick(0, kLastBeforeOne);
    // The index would be 1 * 3 = 3, one past the end, so the last element is expected instead. The
    // {} in first place means no key.
    EXPECT_EQ(pick.ValueRange<std::string>({}, {"a", "b", "c"}), "c");
    URandom edge(0, kLastBeforeOne);
    EXPECT_EQ(edge.Range(0.0f, 4.0f), 4.0f);  // the float form may reach its upper bound
}

TEST(URandom, ChanceAndSign) {
    URandom random(0);  // Values 0.236, 0.279, 0.820
    // A draw below the given probability counts as a hit: 0.236 passes 0.25 and 0.279 does not.
    // The third value, 0.820, then gives the sign 1, while 0.236 gives -1.
    EXPECT_TRUE(random.Chance(0.25f));
    EXPECT_FALSE(random.Chance(0.25f));
    EXPECT_EQ(random.Sign(), 1);
    URandom low(0);
    EXPECT_EQ(low.Sign(), -1);
    URandom never(0);
    EXPECT_FALSE(never.Chance(0.0f));
}

TEST(URandom, NewRandomTakesTheStep) {
    URandom parent(0);
    const std::shared_ptr<URandom> child = parent.NewRandom();
    // The child starts with both seed and last equal to the parent's step. The unkeyed form moves
    // the parent on by one step, and the keyed form leaves it where it was.
    EXPECT_EQ(child->seed, 1013904223);
    EXPECT_EQ(child->last, 1013904223);
    EXPECT_EQ(parent.last, 1013904223);
    const std::shared_ptr<URandom> keyed = parent.NewRandom("friends");
    EXPECT_EQ(parent.last, 1013904223);
    EXPECT_EQ(keyed->seed, URandom(0).Seed("friends"));
}

TEST(URandom, ValueRange) {
    URandom random(0);
    EXPECT_EQ(random.ValueRange<int>({}, std::vector<int>{}), std::nullopt);
    EXPECT_EQ(random.last, 0);                           // nothing drawn for no values
    // 0.236 * 3 = 0.71, so the index is 0.
    EXPECT_EQ(random.ValueRange({}, {10, 20, 30}), 10);  // Value 0.236 of three
    const std::vector<int> values{10, 20, 30};
    URandom keyed(12);
    const auto first = keyed.ValueRange("Level", values);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(keyed.ValueRange("Level", values), first);
    int target = 3;
    const std::vector<int*> pointers{&target};
    EXPECT_EQ(random.ValueRange({}, pointers), &target);
    // For pointer elements the result is a plain pointer, and null means nothing to choose from,
    // so a collection holding null pointers could not be told apart from an empty one.
    EXPECT_EQ(random.ValueRange({}, std::vector<int*>{}), nullptr);  // pointers are their own absence
}

TEST(URandom, ValueByProbability) {
    using E = URandom::Event<std::string>;
    URandom random(0);
    EXPECT_EQ(random.ValueByProbability(std::vector<E>{}), std::nullopt);
    EXPECT_EQ(random.ValueByProbability(static_cast<const std::vector<E>*>(nullptr)), std::nullopt);
    // A lone event wins even with probability 0, because there is nothing to weigh it against.
    EXPECT_EQ(random.ValueByProbability(std::vector<E>{{"only", 0.0f}}), "only");
    EXPECT_EQ(random.last, 0);  // a single event is returned without drawing

    // Values 0.236, 0.279, 0.820 against weights 1, 2, 1 (total 4): r = 0.94, 1.11, 3.28.
    const std::vector<E> events{{"a", 1}, {"b", 2}, {"c", 1}};
    // The walk subtracts the weights in order and stops once r is no longer above zero. 0.94 - 1
    // stops at "a", 1.11 - 1 - 2 stops at "b", and 3.28 - 1 - 2 - 1 stops at "c".
    EXPECT_EQ(random.ValueByProbability(events), "a");
    EXPECT_EQ(random.ValueByProbability(events), "b");
    EXPECT_EQ(random.ValueByProbability(events), "c");
}

TEST(URandom, ZeroProbabilityFirstEventOnlyOnAZeroDraw) {
    using E = URandom::Event<int>;
    const std::vector<E> events{{0, 0.0f}, {1, 1.0f}};
    // -c * a^-1 mod 2^32: the next unkeyed step is exactly 0.
    URandom zero(0, 634785765);
    EXPECT_EQ(zero.Value(), 0.0f);
    URandom again(0, 634785765);
    // With r = 0 the walk stops at the first event although its weight is 0. Any larger r passes
    // it, as the loop below shows.
    EXPECT_EQ(again.ValueByProbability(events), 0);
    URandom random(31);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(random.ValueByProbability(events), 1);
}

TEST(URandom, ValueByProbabilityAbsentWhenTheWalkNeverReachesZero) {
    using E = URandom::Event<int>;
    URandom random(0, 634785765);  // Value 0: r = 0, and every weight is negative
    // Subtracting negative weights moves r away from zero, to 1 and then 2, so the walk runs off
    // the end and has no result.
    EXPECT_EQ(random.ValueByProbability(std::vector<E>{{1, -1.0f}, {2, -1.0f}}), std::nullopt);
}

TEST(URandom, ValueByWeight) {
    URandom random(0);
    const std::vector<std::string> items{"light", "heavy", "none"};
    const auto weight = [](const std::string& s) {
        return s == "heavy" ? 3.0f : (s == "light" ? 1.0f : 0.0f);
    };
    // r = 4 * 0.236 = 0.94 -> light; 4 * 0.279 = 1.11 -> heavy.
    EXPECT_EQ(random.ValueByWeight(items, weight), "light");
    EXPECT_EQ(random.ValueByWeight(items, weight), "heavy");
    EXPECT_EQ(random.ValueByWeight(std::vector<std::string>{}, weight), std::nullopt);

    URandom zero(0, 634785765);  // r exactly 0: the weight-0 element at the front is chosen
    EXPECT_EQ(zero.ValueByWeight(std::vector<std::string>{"none", "heavy"}, weight), "none");
}

TEST(URandom, ValueByWeightArgumentErrors) {
    URandom random(0);
    const std::vector<int> items{1, 2};
    try {
        // An empty std::function would throw std::bad_function_call when called. The error
        // expected here names the argument instead.
        random.ValueByWeight(items, std::function<float(const int&)>());
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.parameter(), "getWeight");
    }
    try {
        // The cast selects the pointer overload, which reports null as an error, unlike
        // ValueByProbability, which returns no value for a null list.
        random.ValueByWeight(static_cast<const std::vector<int>*>(nullptr), [](const int&) { return 1.0f; });
        FAIL();
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.parameter(), "collection");
    }
}

TEST(URandom, InvokeCaseRunsTheChosenAction) {
    std::vector<std::string> ran;
    // The actions capture the list by reference, so it must outlive the choice. Only the chosen
    // action may run.
    const URandom::Case choice{{[&] { ran.push_back("a"); }, 1.0f}, {[&] { ran.push_back("b"); }, 3.0f}};
    URandom random(0);  // r = 4 * 0.236 -> a; 4 * 0.279 -> b
    random.InvokeCase(choice);
    random.InvokeCase(choice);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // An empty choice does nothing and does not throw.
    random.InvokeCase(URandom::Case{});
    EXPECT_EQ(ran.size(), 2u);
}

TEST(URandom, SharedInstances) {
    Scene game;  // the generators belong to a running game
    EXPECT_EQ(URandom::staticMain()->seed, 12);
    // Comparing the pointers shows that repeated calls return one shared instance, so a draw by
    // one user moves the sequence for the others.
    EXPECT_EQ(URandom::staticMain(), URandom::staticMain());
    EXPECT_EQ(URandom::main(), URandom::main());
    EXPECT_EQ(URandom::main()->seed, URandom::main()->seed);
    EXPECT_GE(URandom::main()->seed, std::numeric_limits<std::int32_t>::min());
    EXPECT_LT(URandom::main()->seed, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace cascade
