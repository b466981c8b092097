/*
 * Plays a goal that is reached once no bear is left on the field, on a level that starts with two.
 * One test frees the bears one by one and follows the counter, completion and the save node.
 * Another sends a bear's icon to the counter, and the last reads the scores the goal gives to
 * slots. Every test starts the level through the fixture and only then fetches the goal from it.
 */
#include "session/goals/gummy_bear_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"

namespace cascade::testing {
namespace {

constexpr int kBlue = 2;

LevelSpec BearLevel() {
    LevelSpec spec = GoalLevel();
    // Row 3 holds the four combinations: bear alone, bear with mud, mud alone, plain chip. Two
    // slots have a bear, hence the first counter text "2".
    spec.slots = Block(0, 3, 0, 2, kBlue) + SlotText(0, 3, kBlue, {"Bear"}) + SlotText(1, 3, kBlue, {"Bear", "Mud"}) +
                 SlotText(2, 3, kBlue, {"Mud"}) + SlotText(3, 3, kBlue);
    spec.goals = GoalRecord("GummyBearGoal", {});
    return spec;
}

using GummyBearGoalTest = GoalFixture;

TEST_F(GummyBearGoalTest, CompleteWhenNoBearIsLeft) {
    Start(BearLevel());
    auto* goal = GoalAt<GummyBearGoal>(0);
    ASSERT_NE(goal, nullptr);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0]->text, "2");
    EXPECT_FALSE(goal->IsComplete());

    Destroy(Piece<GoalTestBear>(0, 3));
    EXPECT_EQ(counters[0]->text, "1") << "the counter follows a freed bear without an icon flight";
    EXPECT_FALSE(goal->IsComplete());
    Destroy(Piece<GoalTestBear>(1, 3));
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());
    EXPECT_TRUE(counters[0]->complete);

    pugi::xml_document doc;
    goal->Serialize(doc.append_child("GummyBearGoal"));
    EXPECT_FALSE(doc.first_child().first_attribute()) << "nothing is saved";
}

TEST_F(GummyBearGoalTest, AFreedBearFliesItsIconToTheCounter) {
    Start(BearLevel());
    auto* goal = GoalAt<GummyBearGoal>(0);
    const std::vector<TargetCounter*> counters = Panel();
    auto* bear = Piece<GoalTestBear>(0, 3);
    Node* icon = bear->node()->AddChild("Icon");
    // No bear is destroyed in this test, so the number stays 2; the planted text shows whether the
    // landing icon really rewrites the counter.
    counters[0]->text = "stale";
    goal->CollectionEffect(bear, icon);
    auto& flights = GoalTestEffect::played_list();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0]->item.get(), icon);
    EXPECT_EQ(flights[0]->target.get(), counters[0]->nodeTarget.get());
    Frames(10);
    EXPECT_EQ(counters[0]->text, "2") << "refreshed when the icon lands";
}

TEST_F(GummyBearGoalTest, AssessesDirtOnly) {
    Start(BearLevel());
    auto* goal = GoalAt<GummyBearGoal>(0);
    EXPECT_EQ(goal->GetAssess(At(1, 3)), 100);
    EXPECT_EQ(goal->GetAssess(At(2, 3)), 100);
    EXPECT_EQ(goal->GetAssess(At(0, 3)), 0) << "a bear without dirt";
    EXPECT_EQ(goal->GetAssess(At(3, 3)), 0);
    // With a class name that matches nothing, slot (1, 3) drops from 100 to 0 although its bear is
    // still there.
    goal->dirtClass = "NoSuchClass";
    EXPECT_EQ(goal->GetAssess(At(1, 3)), 0);
}

}  // namespace
}  // namespace cascade::testing
