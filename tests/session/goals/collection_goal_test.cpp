/*
 * Places boxes and chips on a small field and checks a collection goal from the outside: its
 * count, its panel counter, its value for single slots and the window shift it asks for in a deep
 * level. Each test assembles the level text, has the fixture build field and goal from it, then
 * changes the field and reads the goal again. The destroy helpers wait until the pieces are gone,
 * so counts can be read straight after them.
 */
#include "session/goals/collection_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"

namespace cascade::testing {
namespace {

constexpr int kBlue = 2;

// Boxes (with a chip each) at (0..2, 3); plain chips elsewhere in rows 0..3.
LevelSpec BoxField(const std::string& goals) {
    LevelSpec spec = GoalLevel();
    spec.slots = Block(0, 3, 0, 2, kBlue) + SlotText(0, 3, kBlue, {"Box"}) + SlotText(1, 3, kBlue, {"Box"}) +
                 SlotText(2, 3, kBlue, {"Box"}) + SlotText(3, 3, kBlue);
    spec.goals = goals;
    return spec;
}

using CollectionGoalTest = GoalFixture;

TEST_F(CollectionGoalTest, CountsOnlyPiecesOfItsPrototypeWhileSomeRemain) {
    Start(BoxField(GoalRecord("BoxGoal", {{"count", 2}})));
    auto* goal = GoalAt<CollectionGoal>(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->count, 2);

    // The template argument picks the box and not the chip it shares the slot with: Piece returns
    // the first content that casts to ISlotModifier.
    Destroy(Piece<ISlotModifier>(0, 3));
    EXPECT_EQ(goal->count, 1);
    DestroyChips({{3, 3}});
    EXPECT_EQ(goal->count, 1) << "a plain chip is not the target";
    EXPECT_FALSE(goal->IsComplete());
    Destroy(Piece<ISlotModifier>(1, 3));
    EXPECT_EQ(goal->count, 0);
    EXPECT_TRUE(goal->IsComplete());
    Destroy(Piece<ISlotModifier>(2, 3));
    EXPECT_EQ(goal->count, 0) << "nothing is counted once the goal is reached";
    EXPECT_FALSE(goal->IsFailed());
}

TEST_F(CollectionGoalTest, AllTargetsModeFollowsTheLivePieces) {
    Start(BoxField(GoalRecord("AllBoxesGoal", {})));
    auto* goal = GoalAt<CollectionGoal>(0);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(counters[0]->text, "3");
    Destroy(Piece<ISlotModifier>(0, 3));
    Destroy(Piece<ISlotModifier>(1, 3));
    EXPECT_EQ(counters[0]->text, "1");
    EXPECT_FALSE(goal->IsComplete());
    ISlotModifier* last = Piece<ISlotModifier>(2, 3);
    // Destruction is started by hand because Destroy would wait until the box is gone. One frame
    // later the box still exists with destroying set, which is the state under test.
    last->StartDestroying();
    Frames(1);
    EXPECT_TRUE(last->destroying());
    EXPECT_TRUE(goal->IsComplete()) << "a piece already being destroyed no longer counts";
    Frames(10);
    EXPECT_TRUE(counters[0]->complete);

    pugi::xml_document doc;
    goal->Serialize(doc.append_child("AllBoxesGoal"));
    EXPECT_FALSE(doc.first_child().attribute("count")) << "all-targets mode saves no count";
}

TEST_F(CollectionGoalTest, AssessesTargetsAndTheCurrentContent) {
    LevelSpec spec = GoalLevel();
    spec.slots = SlotText(0, 0, kBlue, {"Box"}) + SlotText(1, 0, -1, {"Box"}) + SlotText(2, 0, kBlue) + SlotText(3, 0, -1);
    spec.goals = GoalRecord("BoxGoal", {{"count", 2}});
    Start(spec);
    auto* goal = GoalAt<CollectionGoal>(0);
    // The box's own reward of 2 does not enter the value: 10 for the target plus 1 for the chip
    // gives 11, and a box alone gives 10.
    EXPECT_EQ(goal->GetAssess(At(0, 0)), 11) << "a target plus the chip's reward";
    EXPECT_EQ(goal->GetAssess(At(1, 0)), 10) << "a target and no current content";
    EXPECT_EQ(goal->GetAssess(At(2, 0)), 1) << "only the chip";
    EXPECT_EQ(goal->GetAssess(At(3, 0)), 0) << "an empty slot";
}

// `boxRows` lists rows of column 0, and `expected` is a shift relative to `deepIndex`, not the new
// index.
struct DeepCase {
    const char* what;
    std::vector<int> boxRows;
    int deepIndex;
    int expected;
};

class CollectionGoalDeepTest : public GoalFixture, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(CollectionGoalDeepTest, WindowFollowsTheHighestTargetOutOfSight) {
    const DeepCase& c = GetParam();
    LevelSpec spec = GoalLevel();
    spec.size = "(4, 4)";
    spec.deep = true;
    spec.deepHeight = 12;
    for (int y = 0; y < 12; ++y) {
        const bool box = std::find(c.boxRows.begin(), c.boxRows.end(), y) != c.boxRows.end();
        spec.slots += box ? SlotText(0, y, kBlue, {"Box"}) : SlotText(0, y, kBlue);
    }
    spec.goals = GoalRecord("BoxGoal", {{"count", 5}});
    Start(spec);
    // Index, active area and active slots are set together so that they describe the same window
    // when the goal is asked; index 8 shows rows 8..11.
    session->deepIndex = c.deepIndex;
    session->SetActiveArea(area({0, c.deepIndex}, {4, 4}));
    Slot::CalculateActiveSlots();
    auto* goal = GoalAt<CollectionGoal>(0);
    EXPECT_EQ(goal->GetDirection(), DeepLevelDirection::Down);
    // With boxes in rows 3 and 5 and the window at 8, a shift of -5 puts its lower edge at row 3,
    // two rows below the highest box.
    EXPECT_EQ(goal->ChangeDeepIndex(), c.expected);
}

// Cases are named by index because gtest accepts only letters, digits and underscores in a test
// name, and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionGoalDeepTest,
    ::testing::Values(DeepCase{"targets below the window: the highest comes to two rows above its edge", {3, 5}, 8, -5},
                      DeepCase{"a target in the window holds it", {3, 9}, 8, 0},
                      DeepCase{"targets above the window", {10}, 0, 8},
                      DeepCase{"no target left", {}, 8, 0}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace cascade::testing
