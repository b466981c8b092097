/*
 * Checks the eight directions and the Null side against one hand-written table, then checks
 * numbering, rotation and names separately. Each table row feeds two parameterized tests, one for
 * the offset, angle, component and mirror helpers and one for cosine and sine. The numeric values
 * of the sides matter because rotation steps around the circle through them, so reordering the
 * enum would break more than the numbering test.
 */
#include "core/side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace cascade {
namespace {

// The expected answers for one side. The angle is in degrees, counter-clockwise from Right. The
// horizontal and vertical fields are the side split into its x and y parts, with Null where that
// part of the offset is zero.
struct SideRow {
    Side side;
    int2 offset;
    bool straight;
    float angle;
    Side horizontal;
    Side vertical;
    Side mirror;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const SideRow& row, std::ostream* out) {
    *out << row.side;
}

// The table of directions, one row per side.
const SideRow kSides[] = {
    {Side::Null, {0, 0}, false, 0, Side::Null, Side::Null, Side::Null},
    {Side::Right, {1, 0}, true, 0, Side::Right, Side::Null, Side::Left},
    {Side::TopRight, {1, 1}, false, 45, Side::Right, Side::Top, Side::BottomLeft},
    {Side::Top, {0, 1}, true, 90, Side::Null, Side::Top, Side::Bottom},
    {Side::TopLeft, {-1, 1}, false, 135, Side::Left, Side::Top, Side::BottomRight},
    {Side::Left, {-1, 0}, true, 180, Side::Left, Side::Null, Side::Right},
    {Side::BottomLeft, {-1, -1}, false, 225, Side::Left, Side::Bottom, Side::TopRight},
    {Side::Bottom, {0, -1}, true, 270, Side::Null, Side::Bottom, Side::Top},
    {Side::BottomRight, {1, -1}, false, 315, Side::Right, Side::Bottom, Side::TopLeft},
};

class SideTable : public ::testing::TestWithParam<SideRow> {};

TEST_P(SideTable, HelpersAgreeWithTheTable) {
    const SideRow& row = GetParam();
    EXPECT_EQ(Utils::ToInt2(row.side), row.offset);
    EXPECT_EQ(Utils::X(row.side), row.offset.x);
    EXPECT_EQ(Utils::Y(row.side), row.offset.y);
    EXPECT_EQ(Utils::IsStraight(row.side), row.straight);
    EXPECT_EQ(Utils::IsNotNull(row.side), row.side != Side::Null);
    EXPECT_EQ(Utils::ToAngle(row.side), row.angle);
    EXPECT_EQ(Utils::Horizontal(row.side), row.horizontal);
    EXPECT_EQ(Utils::Vertical(row.side), row.vertical);
    EXPECT_EQ(Utils::MirrorSide(row.side), row.mirror);
    EXPECT_EQ(int2(10, 10) + row.side, int2(10, 10) + row.offset);
}

TEST_P(SideTable, CosAndSinUseSin45OnDiagonals) {
    const SideRow& row = GetParam();
    // Null has to leave early: its table angle is 0, whose real cosine is 1, while the helper is
    // expected to return 0 for a side without direction.
    if (row.side == Side::Null) {
        EXPECT_EQ(Utils::Cos(row.side), 0.0f);
        EXPECT_EQ(Utils::Sin(row.side), 0.0f);
        return;
    }
    // The exact checks use the same constant as the helpers. It is rounded to four decimals, about
    // 0.000007 away from the true value, which is why the comparison with the standard library
    // below allows 1e-4.
    const float k = row.straight ? 1.0f : Utils::sin45;
    EXPECT_EQ(Utils::Cos(row.side), k * static_cast<float>(row.offset.x));
    EXPECT_EQ(Utils::Sin(row.side), k * static_cast<float>(row.offset.y));
    const double radians = row.angle * 3.14159265358979 / 180.0;
    EXPECT_NEAR(Utils::Cos(row.side), std::cos(radians), 1e-4);
    EXPECT_NEAR(Utils::Sin(row.side), std::sin(radians), 1e-4);
}

// Nine rows and two parameterized tests give eighteen test cases, and a new row in the table is
// picked up by both.
INSTANTIATE_TEST_SUITE_P(AllSides, SideTable, ::testing::ValuesIn(kSides));

TEST(Side, NumericValuesAreStable) {
    EXPECT_EQ(static_cast<int>(Side::Null), -1);
    // The position in allSides equals the numeric value of the side, so the list can be indexed
    // with a cast side.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int>(Utils::allSides[static_cast<size_t>(i)]), i);
    EXPECT_EQ(std::vector<Side>(Utils::straightSides.begin(), Utils::straightSides.end()),
              (std::vector<Side>{Side::Right, Side::Top, Side::Left, Side::Bottom}));
    EXPECT_EQ(std::vector<Side>(Utils::slantedSides.begin(), Utils::slantedSides.end()),
              (std::vector<Side>{Side::TopRight, Side::TopLeft, Side::BottomLeft, Side::BottomRight}));
    EXPECT_EQ(Utils::sin45, 0.7071f);
}

TEST(Side, RotateWrapsBothWays) {
    struct Case {
        Side side;
        int steps;
        Side expected;
    };
    // Steps are counted modulo eight, also below zero: Left is 4, and 4 - 6 = -2 wraps to 6,
    // Bottom. Null enters the sum as -1, so one step forward reaches 0, Right, and one step back
    // gives -2, again Bottom.
    const Case cases[] = {
        {Side::Right, -1, Side::BottomRight}, {Side::BottomRight, 1, Side::Right},
        {Side::Top, 2, Side::Left},           {Side::Left, -6, Side::Bottom},
        {Side::TopLeft, 16, Side::TopLeft},   {Side::Right, -17, Side::BottomRight},
        {Side::Right, 0, Side::Right},        {Side::Null, 1, Side::Right},
        {Side::Null, -1, Side::Bottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::RotateSide(c.side, c.steps), c.expected) << c.side << " " << c.steps;
}

TEST(Side, PrintsItsName) {
    EXPECT_STREQ(ToString(Side::BottomLeft), "BottomLeft");
    EXPECT_STREQ(ToString(Side::Null), "Null");
}

}  // namespace
}  // namespace cascade
