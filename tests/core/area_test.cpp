/*
 * Checks the arithmetic of a rectangle of grid cells, held as a lower left position and a size,
 * against small boxes worked out by hand. Edges are inclusive, so the last column is position +
 * size - 1, and the tests for points and subareas lean on that rule at the borders.
 */
#include "core/area.h"

#include <gtest/gtest.h>

#include <vector>

namespace cascade {
namespace {

TEST(Area, ConstructionAndBounds) {
    EXPECT_EQ(area(), area(int2::zero, int2::one));
    EXPECT_EQ(area(int2(4, 5)).size, int2::one);

    const area unit(int2(0, 0), int2(1, 1));
    EXPECT_EQ(unit.left(), 0);
    EXPECT_EQ(unit.right(), 0);
    EXPECT_EQ(unit.down(), 0);
    EXPECT_EQ(unit.up(), 0);

    // The right edge is -1 + 4 - 1 = 2 and the upper one 2 + 3 - 1 = 4; a negative position
    // changes nothing in the rule.
    const area box(int2(-1, 2), int2(4, 3));
    EXPECT_EQ(box.left(), -1);
    EXPECT_EQ(box.right(), 2);
    EXPECT_EQ(box.down(), 2);
    EXPECT_EQ(box.up(), 4);
    EXPECT_EQ(box.width(), 4);
    EXPECT_EQ(box.height(), 3);
    EXPECT_NE(box, area(int2(-1, 2), int2(4, 4)));
}

TEST(Area, IncludesPointsOnItsEdges) {
    const area box(int2(1, 1), int2(3, 2));  // x 1..3, y 1..2
    struct Case {
        int2 point;
        bool inside;
    };
    const Case cases[] = {{{1, 1}, true},  {{3, 2}, true},  {{2, 1}, true}, {{0, 1}, false},
                          {{4, 1}, false}, {{1, 0}, false}, {{1, 3}, false}};
    for (const Case& c : cases) EXPECT_EQ(box.IsItInclude(c.point), c.inside) << c.point;
}

TEST(Area, IncludesAndIntersectsSubareas) {
    const area box(int2(0, 0), int2(4, 4));  // 0..3
    struct Case {
        area sub;
        bool included, intersects;
    };
    const Case cases[] = {
        {area(int2(0, 0), int2(4, 4)), true, true},    {area(int2(1, 1), int2(2, 2)), true, true},
        {area(int2(3, 3), int2(2, 2)), false, true},    // shares the corner cell (3,3)
        {area(int2(4, 0), int2(1, 4)), false, false},   // touches the right edge from outside
        {area(int2(-2, 1), int2(2, 1)), false, false},  // ends at x = -1
        {area(int2(-1, -1), int2(6, 6)), false, true},  // covers the whole box
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.IsItInclude(c.sub), c.included) << c.sub;
        EXPECT_EQ(box.IsItIntersect(c.sub), c.intersects) << c.sub;
        // Intersection must not depend on which area is asked, unlike inclusion: the 6 by 6 area
        // intersects the box but is not included in it.
        EXPECT_EQ(c.sub.IsItIntersect(box), c.intersects) << c.sub;
    }
}

TEST(Area, GetPointsRunsXOuterYInner) {
    EXPECT_EQ(area(int2(0, 0), int2(2, 2)).GetPoints(), (std::vector<int2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(area(int2(5, -1), int2(1, 3)).GetPoints(), (std::vector<int2>{{5, -1}, {5, 0}, {5, 1}}));
    // A width of 0 leaves the outer loop over x nothing to visit, so the height of 3 yields no
    // points.
    EXPECT_TRUE(area(int2(0, 0), int2(0, 3)).GetPoints().empty());
}

TEST(Area, ToString) {
    EXPECT_EQ(area(int2(2, -3), int2(4, 1)).ToString(), "position:(2, -3) size:(4, 1)");
}

}  // namespace
}  // namespace cascade
