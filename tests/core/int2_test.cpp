/*
 * Covers the integer grid coordinate: its constants, arithmetic, distances, rectangle test,
 * conversions, ordering, hashing and parsing. The parse tests run over two tables, one of texts
 * that yield a coordinate and one of texts that must throw FormatError with an exact message. A
 * number too large for 32 bits is a separate case with its own exception type.
 */
#include "core/int2.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/errors.h"
#include "core/side.h"

namespace cascade {
namespace {

TEST(Int2, ConstantsAndDefault) {
    EXPECT_EQ(int2(), int2::zero);
    EXPECT_EQ(int2::right, int2(1, 0));
    EXPECT_EQ(int2::up, int2(0, 1));
    EXPECT_EQ(int2::left, int2(-1, 0));
    EXPECT_EQ(int2::down, int2(0, -1));
    EXPECT_EQ(int2::one, int2(1, 1));
    // Compiles only while the constants and operator+ stay usable in constant expressions.
    static_assert(int2::right + int2::up == int2::one);
}

TEST(Int2, Arithmetic) {
    const int2 a(3, -1);
    const int2 b(-2, 5);
    EXPECT_EQ(a + b, int2(1, 4));
    EXPECT_EQ(a - b, int2(5, -6));
    EXPECT_EQ(a * 3, int2(9, -3));
    EXPECT_EQ(-2 * a, int2(-6, 2));
    // A side acts as a unit offset: TopLeft adds (-1, 1), so (3, -1) becomes (2, 0), and Null adds
    // nothing.
    EXPECT_EQ(a + Side::TopLeft, int2(2, 0));
    EXPECT_EQ(a + Side::Null, a);
    EXPECT_NE(a, b);
}

TEST(Int2, AbsentCoordinatesEqualOnlyEachOther) {
    const std::optional<int2> absent;
    EXPECT_EQ(absent, std::optional<int2>());
    // A missing coordinate must not be mistaken for the cell (0, 0), which is a real position.
    EXPECT_NE(absent, std::optional<int2>(int2::zero));
}

TEST(Int2, Distances) {
    struct Case {
        int2 from, to;
        int four, eight;
    };
    // The four-side distance is |dx| + |dy| and the eight-side one is the larger of the two, since
    // a diagonal step covers both axes. From (5, 5) to (4, 7) that is 1 + 2 = 3 and max(1, 2) = 2.
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0, 0},
        {{0, 0}, {3, -4}, 7, 4},
        {{-2, 1}, {1, 1}, 3, 3},
        {{5, 5}, {4, 7}, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.FourSideDistanceTo(c.to), c.four) << c.from << " -> " << c.to;
        EXPECT_EQ(c.from.EightSideDistanceTo(c.to), c.eight) << c.from << " -> " << c.to;
        EXPECT_EQ(c.to.EightSideDistanceTo(c.from), c.eight);
    }
}

TEST(Int2, IsItHitIsInclusive) {
    const int2 p(2, 3);
    // The arguments are minimum x, minimum y, maximum x, maximum y, and the edges count as inside,
    // so a rectangle of one cell still hits that cell.
    EXPECT_TRUE(p.IsItHit(2, 3, 2, 3));
    EXPECT_TRUE(p.IsItHit(0, 0, 5, 5));
    EXPECT_FALSE(p.IsItHit(3, 0, 5, 5));
    EXPECT_FALSE(p.IsItHit(0, 0, 5, 2));
}

TEST(Int2, ToStringAndConversions) {
    EXPECT_EQ(int2(3, -1).ToString(), "(3, -1)");
    const int2 original(4, 5);
    int2 clone = original.GetClone();
    clone.x = 9;
    EXPECT_EQ(original, int2(4, 5));
    EXPECT_EQ(clone, int2(9, 5));
    const Vector2 v = int2(-3, 7);
    EXPECT_EQ(v, Vector2(-3.0f, 7.0f));
}

TEST(Int2, OrderingAndHashSupportContainers) {
    // Order goes by x first and by y when x is equal, so (0, 9) comes before (1, 0).
    EXPECT_LT(int2(0, 9), int2(1, 0));
    EXPECT_LT(int2(1, 0), int2(1, 1));
    // The repeated (1, 0) is dropped, leaving three cells; this needs a hash that agrees with
    // operator==.
    std::unordered_set<int2> cells{{0, 0}, {1, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells.contains(int2(0, 1)));
}

struct ParseCase {
    const char* text;
    int2 expected;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class Int2ParseAccepts : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Int2ParseAccepts, ReadsTheFirstMatch) {
    EXPECT_EQ(int2::Parse(GetParam().text), GetParam().expected);
}

// Parse looks for the first well-formed pair anywhere in the text. White space may follow the
// comma but not precede it, so "(1 ,2) then (5,6)" yields (5, 6). The smallest int is spelled
// -2147483647 - 1 because 2147483648 alone does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, Int2ParseAccepts,
    ::testing::Values(ParseCase{"(1,-2)", {1, -2}}, ParseCase{"(1, -2)", {1, -2}},
                      ParseCase{"(1,\t  -2)", {1, -2}}, ParseCase{"(-10,20)", {-10, 20}},
                      ParseCase{"cell (3, 4) of the field", {3, 4}}, ParseCase{"(1 ,2) then (5,6)", {5, 6}},
                      ParseCase{"((7,8))", {7, 8}}, ParseCase{"(007,-0)", {7, 0}},
                      ParseCase{"(-2147483648,2147483647)", {-2147483647 - 1, 2147483647}}));

class Int2ParseRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(Int2ParseRejects, WithTheFormatMessage) {
    const std::string text = GetParam();
    try {
        int2::Parse(text);
        // Reached when Parse returns normally, so a text accepted by mistake fails the test
        // instead of passing unnoticed.
        FAIL() << "parsed " << text;
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Can't to parse \"" + text + "\" to int2 format. It must have next format: (int,int)");
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Int2ParseRejects,
                         ::testing::Values("", "(1 ,2)", "(1,2", "1,2)", "(1;2)", "(+1,2)", "(1.5,2)",
                                           "(--1,2)", "(1,-)", "( 1,2)", "(1,2 )"));

TEST(Int2, ParseOfANumberBeyond32BitsIsARangeError) {
    // The text has the right shape, so the format error does not apply; 2147483648 is one above
    // the largest 32-bit int.
    EXPECT_THROW(int2::Parse("(2147483648,0)"), std::out_of_range);
}

}  // namespace
}  // namespace cascade
