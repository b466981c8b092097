/*
 * Converts colours between RGB and hue, saturation and brightness, and compares both directions
 * against one table. Each row is used twice, as input and as expected result, so the two
 * conversions must be inverses on it. Separate tests cover black, values outside 0 to 1, hue
 * wrapping and the text form.
 */
#include "core/hsb_color.h"

#include <gtest/gtest.h>

#include <ostream>

namespace cascade {
namespace {

void ExpectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    // The colour channels come from arithmetic and get a tolerance; alpha must pass through
    // unchanged, so it is compared exactly.
    EXPECT_EQ(actual.a, expected.a);
}

struct ColorCase {
    Color rgb;
    // Hue is a fraction of a full turn. For rgb (0.5, 0.25, 0.375) the brightness is 0.5, the
    // saturation 0.25 / 0.5 = 0.5, and the hue (0.25 - 0.375) / 0.25 / 6 = -1/12, which wraps to
    // 11/12.
    HSBColor hsb;
};

void PrintTo(const ColorCase& c, std::ostream* out) {
    *out << "rgb(" << c.rgb.r << ", " << c.rgb.g << ", " << c.rgb.b << ")";
}

// One colour in each 60-degree sector, the primaries and secondaries, greys.
const ColorCase kColors[] = {
    {{1, 0, 0, 1}, {0, 1, 1, 1}},
    {{1, 1, 0, 1}, {1.0f / 6, 1, 1, 1}},
    {{0, 1, 0, 0.5f}, {2.0f / 6, 1, 1, 0.5f}},
    {{0, 1, 1, 1}, {3.0f / 6, 1, 1, 1}},
    {{0, 0, 1, 1}, {4.0f / 6, 1, 1, 1}},
    {{1, 0, 1, 0}, {5.0f / 6, 1, 1, 0}},
    {{1, 0.5f, 0, 1}, {1.0f / 12, 1, 1, 1}},
    {{0.25f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}},
    {{0.5f, 0.25f, 0.375f, 1}, {11.0f / 12, 0.5f, 0.5f, 1}},
    {{0.6f, 0.6f, 0.6f, 1}, {0, 0, 0.6f, 1}},
};

class HSBColorConversion : public ::testing::TestWithParam<ColorCase> {};

TEST_P(HSBColorConversion, FromColor) {
    const HSBColor hsb = HSBColor::FromColor(GetParam().rgb);
    EXPECT_NEAR(hsb.h, GetParam().hsb.h, 1e-5f);
    EXPECT_NEAR(hsb.s, GetParam().hsb.s, 1e-5f);
    EXPECT_NEAR(hsb.b, GetParam().hsb.b, 1e-5f);
    EXPECT_EQ(hsb.a, GetParam().hsb.a);
}

TEST_P(HSBColorConversion, ToColor) {
    ExpectNear(GetParam().hsb.ToColor(), GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(Sectors, HSBColorConversion, ::testing::ValuesIn(kColors));

TEST(HSBColor, BlackGivesZerosAndKeepsAlpha) {
    const HSBColor black(Color(0, 0, 0, 0.25f));
    EXPECT_EQ(black, HSBColor(0, 0, 0, 0.25f));
    // With no channel above zero the colour counts as black, which also avoids dividing by the
    // largest channel.
    const HSBColor belowZero(Color(-1, -2, -0.5f, 1));
    EXPECT_EQ(belowZero, HSBColor(0, 0, 0, 1));
}

TEST(HSBColor, ResultsAreClampedAndHueWraps) {
    ExpectNear(HSBColor(0, 0, 2, 1).ToColor(), {1, 1, 1, 1});
    ExpectNear(HSBColor(1, 1, 1, 1).ToColor(), {1, 0, 0, 1});          // 360 degrees is red again
    ExpectNear(HSBColor(-1.0f / 6, 1, 1, 1).ToColor(), {1, 0, 1, 1});  // -60 is 300 degrees
    // Saturation comes from the unclamped channels, (2 - 1) / 2 = 0.5; the brightness of 2 is then
    // cut to 1.
    const HSBColor bright = HSBColor::FromColor(Color(2, 1, 1, 1));
    EXPECT_EQ(bright.b, 1.0f);
    EXPECT_EQ(bright.s, 0.5f);
}

TEST(HSBColor, ToStringUsesShortestNumbers) {
    EXPECT_EQ(HSBColor(0.5f, 1, 0.25f, 1).ToString(), "H:0.5 S:1 B:0.25");
    EXPECT_EQ(HSBColor(0.1f, 0, 0.75f, 0).ToString(), "H:0.1 S:0 B:0.75");
}

}  // namespace
}  // namespace cascade
