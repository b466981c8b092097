/*
 * Checks a goal whose count is a water level: each destroyed float chip raises it by one row until
 * it reaches the field's height. The tests follow that level through its consequences, namely the
 * panel text, the directions in which slots let chips move, the height of the water picture and
 * the window shift in a deep level.
 */
#include "session/goals/flood_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"
#include "level/level_goal_info.h"

namespace cascade::testing {
namespace {

constexpr int kRed = 0;

// 4 × 9 of plain chips with float chips at the top: row 8 and (0..3, 7).
LevelSpec NineRows(int count) {
    LevelSpec spec = GoalLevel();
    spec.size = "(4, 9)";
    // Rows 7 and 8 give eight floats, one more than the seven needed from level 2, so one is left
    // to show that a complete goal stops counting.
    spec.slots = Block(0, 3, 0, 6, kRed);
    for (int x = 0; x < 4; ++x) spec.slots += SlotText(x, 7, -1, {"Float"}) + SlotText(x, 8, -1, {"Float"});
    spec.goals = GoalRecord("FloodGoal", {{"count", count}});
    return spec;
}

// Returns null when the slot has no link on that side, so a missing link fails the comparison
// instead of crashing.
Slot* FallsTo(const Slot* slot, Side side) {
    for (const auto& [s, target] : slot->falling)
        if (s == side) return target.get();
    return nullptr;
}

using FloodGoalTest = GoalFixture;

TEST_F(FloodGoalTest, FromTwoRowsOfNineSevenFloatPiecesComplete) {
    Start(NineRows(2));
    auto* goal = GoalAt<FloodGoal>(0);
    ASSERT_NE(goal, nullptr);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(goal->Target(), 9);
    EXPECT_EQ(counters[0]->text, "7");

    // The upper row goes first, so no float can drop into a cell of row 7 before that cell's own
    // float has been taken.
    const int2 order[] = {{0, 8}, {1, 8}, {2, 8}, {3, 8}, {0, 7}, {1, 7}, {2, 7}};
    int expected = 2;
    for (int2 cell : order) {
        EXPECT_FALSE(goal->IsComplete()) << "at water level " << goal->count;
        Destroy(Piece<GoalTestFloat>(cell.x, cell.y));
        EXPECT_EQ(goal->count, ++expected);
    }
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());
    EXPECT_TRUE(counters[0]->complete);
    // The last float may have risen with the water; take it wherever it is.
    const auto floats = ILiveContent::GetAll<GoalTestFloat>();
    ASSERT_EQ(floats.size(), 1u);
    Destroy(floats[0]);
    EXPECT_EQ(goal->count, 9) << "a complete goal counts no more";
}

TEST_F(FloodGoalTest, ChipsBelowTheSurfaceFloatUpAndTheSurfaceRowHolds) {
    Start(NineRows(2));
    auto* goal = GoalAt<FloodGoal>(0);
    // Level 2 covers rows 0 and 1, which makes row 1 the surface: chips below it move up, chips
    // above it move down, and it passes none on.
    EXPECT_TRUE(At(0, 1)->falling.empty()) << "the surface row";
    EXPECT_EQ(FallsTo(At(0, 0), Side::Top), At(0, 1));
    EXPECT_EQ(At(0, 0)->falling.size(), 1u);
    EXPECT_EQ(FallsTo(At(0, 5), Side::Bottom), At(0, 4));

    Destroy(Piece<GoalTestFloat>(0, 8));
    ASSERT_EQ(goal->count, 3);
    EXPECT_TRUE(At(2, 2)->falling.empty()) << "the surface rose one row";
    EXPECT_EQ(FallsTo(At(2, 1), Side::Top), At(2, 2));
    EXPECT_EQ(FallsTo(At(2, 3), Side::Bottom), At(2, 2));
}

TEST_F(FloodGoalTest, TheSurfacePictureIsHiddenUntilTheLevelStartsThenRisesToTheWater) {
    Start(NineRows(2));
    auto* goal = GoalAt<FloodGoal>(0);
    Node* water = goal->sodaLevel.get();
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(water->IsChildOf(goal->node())) << "the copy's own picture";
    EXPECT_TRUE(water->activeSelf());
    Frames(12);
    // A slot is 0.7 high, so the speed is 3.5 units a second and the full 1.4 takes 0.4 s. The
    // bounds catch the picture about half way.
    EXPECT_GT(water->localPosition().y, 0.6f);
    EXPECT_LT(water->localPosition().y, 0.9f) << "5 slot heights a second";
    Frames(18);
    EXPECT_FLOAT_EQ(water->localPosition().y, 2 * 0.7f);
    Destroy(Piece<GoalTestFloat>(0, 8));
    Frames(30);
    EXPECT_FLOAT_EQ(water->localPosition().y, 3 * 0.7f) << "it follows a rise";

    // The first goal has already seen the level start, so the hidden state is checked on a second
    // one that is only set up.
    auto* fresh = Content::Emit<FloodGoal>("FloodGoal");
    LevelGoalInfo record(fresh);
    record.Parameter("count").SetInt(4);
    fresh->SetInfo(record, session.get());
    EXPECT_FALSE(fresh->sodaLevel->activeSelf()) << "hidden by the set-up";
}

TEST_F(FloodGoalTest, DeepWindowKeepsTheSurfaceInItsMiddle) {
    LevelSpec spec = GoalLevel();
    spec.deep = true;
    spec.deepHeight = 12;
    spec.slots = Block(0, 3, 0, 11, kRed);
    spec.goals = GoalRecord("FloodGoal", {{"count", 1}});
    Start(spec);
    auto* goal = GoalAt<FloodGoal>(0);
    EXPECT_EQ(goal->GetDirection(), DeepLevelDirection::Up);
    EXPECT_EQ(goal->Target(), 12) << "the whole height of a deep level";
    struct Case {
        int count, deepIndex, expected;
    };
    // The shift is count - 2 - deepIndex, 2 being half the four-row window. It is not limited to
    // the field: level 12 seen from 6 gives 4, and level 1 seen from 4 gives -5.
    for (const Case& c : {Case{5, 0, 3}, Case{5, 3, 0}, Case{12, 6, 4}, Case{1, 4, -5}}) {
        goal->count = c.count;
        session->deepIndex = c.deepIndex;
        EXPECT_EQ(goal->ChangeDeepIndex(), c.expected) << "count " << c.count << ", window at " << c.deepIndex;
    }
}

}  // namespace
}  // namespace cascade::testing
