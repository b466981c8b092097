/*
 * Follows a goal that counts the stars still to be earned, from 3 down to completion. The goal
 * listens to the event for a reached star, so adding score to the session is enough to move its
 * counter. Completing the goal takes its listener off the event again.
 */
#include "session/goals/stars_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"

namespace cascade::testing {
namespace {

using StarsGoalTest = GoalFixture;

LevelSpec StarsLevel() {
    LevelSpec spec = GoalLevel();
    spec.slots = Block(0, 3, 0, 3, 0);
    spec.goals = GoalRecord("StarsGoal", {});
    return spec;  // stars at 100, 200 and 300 points
}

TEST_F(StarsGoalTest, CounterFollowsTheStarsUntilTheThird) {
    Start(StarsLevel());
    auto* goal = GoalAt<StarsGoal>(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->control, &Project::onReachedTheStar());
    EXPECT_EQ(Project::onReachedTheStar().listenerCount(), 1u) << "listens once although initialized twice";
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0]->text, "3");

    // Running totals are 150, 250 and 300. The first passes 100 and leaves two stars, the second
    // passes 200, and the third lands exactly on 300, which already counts as reached.
    session->AddScorePoint(150);
    EXPECT_EQ(counters[0]->text, "2");
    session->AddScorePoint(100);
    EXPECT_EQ(counters[0]->text, "1");
    EXPECT_FALSE(goal->IsComplete());
    session->AddScorePoint(50);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());
    EXPECT_TRUE(counters[0]->complete);
    EXPECT_EQ(Project::onReachedTheStar().listenerCount(), 0u) << "a complete goal stops listening";
}

TEST_F(StarsGoalTest, OutOfPlayTheCounterKeepsItsText) {
    Start(StarsLevel());
    const std::vector<TargetCounter*> counters = Panel();
    // The same 150 points that lower the counter to 2 above must leave it at 3 here.
    session->isPlaying = false;
    session->AddScorePoint(150);
    EXPECT_EQ(counters[0]->text, "3");
    SessionInfo::SetCurrent(nullptr);
    EXPECT_FALSE(GoalAt<StarsGoal>(0)->IsComplete()) << "no session";
}

}  // namespace
}  // namespace cascade::testing
