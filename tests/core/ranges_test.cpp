/*
 * Checks integer and float ranges: their bounds, iteration, interpolation, and conversion to and
 * from text. A range keeps its two bounds as written, and the ordered view comes from Min() and
 * Max(), so membership, counting and iteration work in either order. Interpolation and printing
 * use the written order instead. Parsing searches a longer text for the first well-formed pair and
 * throws FormatError when there is none.
 */
#include "core/ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.h"

namespace cascade {
namespace {

TEST(IntRange, BoundsAsWrittenInEitherOrder) {
    const IntRange r(5, 2);
    EXPECT_EQ(r.min, 5);
    EXPECT_EQ(r.max, 2);
    EXPECT_EQ(r.Min(), 2);
    EXPECT_EQ(r.Max(), 5);
    EXPECT_EQ(r.interval(), 3);
    // Both bounds belong to the range, so the count is the interval plus one: 5 - 2 = 3, and 2, 3,
    // 4, 5 are four numbers.
    EXPECT_EQ(r.count(), 4);
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()), (std::vector<int>{2, 3, 4, 5}));
    for (int v : {2, 5, 3}) EXPECT_TRUE(r.IsInRange(v));
    for (int v : {1, 6}) EXPECT_FALSE(r.IsInRange(v));
}

TEST(IntRange, PlainNumberAndClone) {
    const IntRange n = 7;
    EXPECT_EQ(n, IntRange(7, 7));
    EXPECT_EQ(n.count(), 1);
    EXPECT_EQ(std::vector<int>(n.begin(), n.end()), std::vector<int>{7});
    IntRange clone = n.GetClone();
    clone.max = 9;
    EXPECT_EQ(n.max, 7);
    EXPECT_EQ(clone, IntRange(7, 9));
}

// Iteration includes the largest int, so it cannot rely on an int end value of Max() + 1, which
// would overflow.
TEST(IntRange, IterationReachesTheLargestInt) {
    const IntRange r(2147483647, 2147483646);
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()), (std::vector<int>{2147483646, 2147483647}));
}

TEST(IntRange, LerpRoundsHalvesToEvenAndClamps) {
    const IntRange r(0, 10);
    struct Case {
        float t;
        int expected;
    };
    // On 0 to 10, 0.25 lands on 2.5 and goes to the even 2, while 0.35 lands on 3.5 and goes to
    // the even 4. Values of t outside 0 to 1 stop at the bounds.
    const Case cases[] = {{0.25f, 2}, {0.35f, 4}, {0.15f, 2}, {-1.0f, 0}, {2.0f, 10}, {0.5f, 5}, {0.26f, 3}};
    for (const Case& c : cases) EXPECT_EQ(r.Lerp(c.t), c.expected) << c.t;
    // 10 + (0 - 10) * 0.25 = 7.5, a half whose even neighbour is 8.
    EXPECT_EQ(IntRange(10, 0).Lerp(0.25f), 8);  // from min to max as written
}

TEST(IntRange, TextForm) {
    EXPECT_EQ(IntRange(5, 2).ToString(), "(5,2)");
    EXPECT_EQ(IntRange::Parse("(5,2)"), IntRange(5, 2));
    EXPECT_EQ(IntRange::Parse("moves (12,30) in total"), IntRange(12, 30));
    // A minus sign does not fit the pattern, so the first pair is passed over and the search goes
    // on to the second.
    EXPECT_EQ(IntRange::Parse("(-1,2) or (3,4)"), IntRange(3, 4));
}

TEST(IntRange, ParseRejectsSignsSpacesAndPoints) {
    for (const std::string text : {"(-1,2)", "(1, 2)", "(1,2.5)", "(1,)", "", "(a,b)"}) {
        try {
            IntRange::Parse(text);
            // FAIL returns from the test, so the first text that parses by mistake ends the loop.
            FAIL() << "parsed " << text;
        } catch (const FormatError& e) {
            EXPECT_EQ(
                std::string(e.what()),
                "Can't to parse \"" + text + "\" to IntRange format. It must have next format: (int,int)");
        }
    }
}

TEST(FloatRange, BoundsLerpAndPlainNumber) {
    const FloatRange r(2.0f, 1.0f);
    EXPECT_EQ(r.Min(), 1.0f);
    EXPECT_EQ(r.Max(), 2.0f);
    EXPECT_EQ(r.interval(), 1.0f);
    EXPECT_TRUE(r.IsInRange(1.5f));
    EXPECT_FALSE(r.IsInRange(2.5f));
    EXPECT_EQ(r.Lerp(0.25f), 1.75f);  // from min toward max, no rounding
    EXPECT_EQ(r.Lerp(-3.0f), 2.0f);
    EXPECT_EQ(r.Lerp(3.0f), 1.0f);
    const FloatRange v = 0.5f;
    EXPECT_EQ(v, FloatRange(0.5f, 0.5f));
    EXPECT_EQ(v.GetClone(), v);
}

TEST(FloatRange, TextFormRoundTrips) {
    struct Case {
        const char* text;
        FloatRange expected;
        const char* printed;
    };
    // A point needs a digit after it but not before it: ".5" is read, "1." is not. Printing drops
    // needless zeros, so "10.0" comes back as "10".
    const Case cases[] = {
        {"(0.5,1.25)", {0.5f, 1.25f}, "(0.5,1.25)"}, {"(2,3)", {2.0f, 3.0f}, "(2,3)"},
        {"(.5,10.0)", {0.5f, 10.0f}, "(0.5,10)"},    {"speed (0.1,0.3) here", {0.1f, 0.3f}, "(0.1,0.3)"},
        {"(1.,2) (3,4)", {3.0f, 4.0f}, "(3,4)"},
    };
    for (const Case& c : cases) {
        const FloatRange parsed = FloatRange::Parse(c.text);
        EXPECT_EQ(parsed, c.expected) << c.text;
        EXPECT_EQ(parsed.ToString(), c.printed) << c.text;
    }
}

TEST(FloatRange, ParseRejectsSignsSpacesAndBarePoints) {
    for (const std::string text : {"(-0.5,1)", "(0.5, 1)", "(1.,2)", "(1.2.3,4)", "(.,1)", "0.5,1"}) {
        try {
            FloatRange::Parse(text);
            FAIL() << "parsed " << text;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Can't to parse \"" + text +
                          "\" to FloatRange format. It must have next format: (float,float)");
        }
    }
}

}  // namespace
}  // namespace cascade
