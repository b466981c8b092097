/*
 * Checks a goal that counts destroyed ingredients down to zero and scores slots by how far they
 * lie below an ingredient. The remaining and active numbers are read through static accessors, so
 * they belong to the class and not to one goal object, and each started level has to set them from
 * its own record.
 */
#include "session/goals/ingredients_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"

namespace cascade::testing {
namespace {

constexpr int kGreen = 1;

using IngredientsGoalTest = GoalFixture;

TEST_F(IngredientsGoalTest, CountsDestroyedIngredientsOnly) {
    LevelSpec spec = GoalLevel();
    spec.slots = Block(0, 3, 0, 2, kGreen) + SlotText(0, 3, -1, {"Ingredient"}) + SlotText(1, 3, -1, {"Ingredient"}) +
                 SlotText(2, 3, kGreen) + SlotText(3, 3, kGreen);
    // The target equals the number of ingredients on the field, so destroying both of them
    // finishes the goal.
    spec.goals = GoalRecord("IngredientsGoal", {{"target", 2}, {"active", 3}});
    Start(spec);
    auto* goal = GoalAt<IngredientsGoal>(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(IngredientsGoal::targetCount(), 2);
    EXPECT_EQ(IngredientsGoal::activeCount(), 3);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0]->text, "2");

    DestroyChips({{0, 3}});
    EXPECT_EQ(IngredientsGoal::targetCount(), 1);
    EXPECT_EQ(counters[0]->text, "1");
    DestroyChips({{2, 3}});
    EXPECT_EQ(IngredientsGoal::targetCount(), 1) << "a plain chip is no ingredient";
    EXPECT_FALSE(goal->IsComplete());
    DestroyChips({{1, 3}});
    EXPECT_EQ(IngredientsGoal::targetCount(), 0);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());
    EXPECT_TRUE(counters[0]->complete);
}

TEST_F(IngredientsGoalTest, FavoursSlotsUnderAnIngredientFromTwoRowsUp) {
    LevelSpec spec = GoalLevel();
    // Column 0: an ingredient at row 2; column 1: at row 3; column 2: none.
    spec.slots = SlotText(0, 0, kGreen) + SlotText(0, 1, kGreen) + SlotText(0, 2, -1, {"Ingredient"}) +
                 SlotText(0, 3, kGreen) + SlotText(1, 0, kGreen) + SlotText(1, 1, kGreen) + SlotText(1, 2, kGreen) +
                 SlotText(1, 3, -1, {"Ingredient"}) + Block(2, 2, 0, 3, kGreen);
    spec.goals = GoalRecord("IngredientsGoal", {{"target", 2}, {"active", 2}});
    Start(spec);
    auto* goal = GoalAt<IngredientsGoal>(0);
    struct Case {
        int x, y, expected;
    };
    // The score depends on the distance up to the ingredient in the same column. Two rows up gives
    // 10, as for (0, 0) and (1, 1); three rows up gives 9, as for (1, 0). One row up, the
    // ingredient's own slot and a column without one give 0.
    for (const Case& c : {Case{0, 0, 10}, Case{1, 0, 9}, Case{1, 1, 10}, Case{0, 1, 0}, Case{0, 2, 0}, Case{2, 0, 0}})
        EXPECT_EQ(goal->GetAssess(At(c.x, c.y)), c.expected) << "slot (" << c.x << ", " << c.y << ")";
}

}  // namespace
}  // namespace cascade::testing
