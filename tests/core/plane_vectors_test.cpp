/*
 * Checks the helpers that turn, measure, scale and flatten vectors. Angles are in degrees and grow
 * counter-clockwise from the positive x axis. Rotated vectors and angles are compared with a
 * tolerance because they pass through floating-point trigonometry, while scaled and flattened
 * vectors must match exactly.
 */
#include "core/plane_vectors.h"

#include <gtest/gtest.h>

namespace cascade {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(PlaneVectors, RotateTurnsCounterClockwise) {
    ExpectNear(Utils::Rotate({1, 0}, 90), {0, 1});
    ExpectNear(Utils::Rotate({1, 0}, -90), {0, -1});
    ExpectNear(Utils::Rotate({2, 1}, 180), {-2, -1});
    ExpectNear(Utils::Rotate({1, 0}, 45), {0.70710678f, 0.70710678f});
    ExpectNear(Utils::Rotate({0, 3}, 360), {0, 3});
}

TEST(PlaneVectors, AngleRunsFullCircleCounterClockwise) {
    struct Case {
        Vector2 v;
        float degrees;
    };
    // The result stays on one full turn, so {-1, -1} gives 225 and not -135. A zero vector has no
    // direction and is expected to give 0.
    const Case cases[] = {{{1, 0}, 0},     {{1, 1}, 45},   {{0, 2}, 90},   {{-1, 0}, 180},
                          {{-1, -1}, 225}, {{0, -5}, 270}, {{1, -1}, 315}, {{0, 0}, 0}};
    for (const Case& c : cases) EXPECT_NEAR(Utils::Angle(c.v), c.degrees, 1e-3f) << c.v.x << "," << c.v.y;
}

TEST(PlaneVectors, Scale) {
    EXPECT_EQ(Utils::Scale({1, 2, 3}, 2, -1, 0.5f), Vector3(2, -2, 1.5f));
}

TEST(PlaneVectors, To2DPicksThePlaneComponents) {
    const Vector3 v(1, 2, 3);
    struct Case {
        Asix2 plane;
        bool inverse;
        Vector2 expected;
    };
    // The inverse flag swaps the two picked components, so XZ of (1, 2, 3) gives {1, 3} or {3, 1}.
    // Values outside the enum give the zero vector with either flag.
    const Case cases[] = {
        {Asix2::XY, false, {1, 2}},
        {Asix2::XZ, false, {1, 3}},
        {Asix2::YZ, false, {2, 3}},
        {Asix2::XY, true, {2, 1}},
        {Asix2::XZ, true, {3, 1}},
        {Asix2::YZ, true, {3, 2}},
        {static_cast<Asix2>(7), false, {0, 0}},
        {static_cast<Asix2>(-1), true, {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::To2D(v, c.plane, c.inverse), c.expected);
}

}  // namespace
}  // namespace cascade
