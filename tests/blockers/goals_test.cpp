// The goals fed by the blockers: every glass cleared, life buoys on flood levels, lava mixing.
#include <gtest/gtest.h>

#include "blockers/blocker_fixture.h"
#include "blockers/dirt.h"
#include "blockers/soda_goal_reaction.h"
#include "blockers/stone_chip.h"
#include "session/goals/collection_goal.h"
#include "bombs/special_chips.h"
#include "session/goals/flood_goal.h"

namespace cascade::testing {
namespace {

TEST_F(BlockerFixture, TheGlassGoalIsCompleteOnceEveryPaneIsGone) {
    // The 'q' has one pane and the 'Q' two. One hit on each leaves a single pane, so the goal must
    // stay open until the third hit.
    BuildRows({"qQR"}, {}, "", GoalRecord("GlassGoal", {}));
    const auto goals = session->GetGoals();
    ASSERT_EQ(goals.size(), 1u);
    const auto* glassGoal = dynamic_cast<CollectionGoal*>(goals[0]);
    ASSERT_NE(glassGoal, nullptr);
    EXPECT_TRUE(Piece<Glass>(0, 0)->IsCompatibleWithGoal(glassGoal));
    EXPECT_FALSE(session->IsCompleteTarget());
    At(0, 0)->Hit(HitContext(HitReason::BombExplosion));
    At(1, 0)->Hit(HitContext(HitReason::BombExplosion));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(session->IsCompleteTarget()) << "the second glass has a pane left";
    At(1, 0)->Hit(HitContext(HitReason::BombExplosion));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(session->IsCompleteTarget());
}

TEST_F(BlockerFixture, LavaMixedOnAFieldWithFewTargetsTurnsOnlyThoseToLava) {
    // Beside the lava: two chips it blasts; beyond: two chips and a stone it may turn.
    BuildRows({"GRlR_RsG"});
    LavaChip* lava = dynamic_cast<LavaChip*>(ChipAt(2, 0));
    ASSERT_NE(lava, nullptr);
    IChip* second = ChipAt(3, 0);
    bool done = false;
    // The lambda takes its data as parameters and captures nothing. Parameters are kept in the
    // coroutine's own frame, while captures would live in the lambda object, a temporary that is
    // gone before the routine resumes. The bool is a reference, so done has to outlive the
    // routine.
    Host().StartRoutine([](LavaChip* l, IChip* s, bool& d) -> Routine {
        co_yield l->Mixing(s);
        d = true;
    }(lava, second, done));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(done);
    // (1,0) was blasted, (3,0) was the chip swapped onto; the rest: (0,0), (5,0), (6,0) stone, (7,0).
    int lavas = 0;
    // Cell 4 is left out because it starts as an empty slot.
    for (int x : {0, 5, 6, 7})
        if (dynamic_cast<LavaChip*>(ChipAt(x, 0))) ++lavas;
    EXPECT_EQ(lavas, 4) << "with fewer than three chips to choose, every one of them";
}

TEST_F(BlockerFixture, OnFloodLevelsTheBuoysComeBackAndRaiseTheWater) {
    // The count starts at 1, so a single destroyed buoy has to bring it to 2.
    BuildRows({"RGBY", "GBYR", "RGBY"}, {}, "", GoalRecord("FloodGoal", {{"count", 1}}));
    auto* flood = dynamic_cast<FloodGoal*>(session->GetGoals().at(0));
    ASSERT_NE(flood, nullptr);
    SodaGoalReaction reaction;
    EXPECT_TRUE(reaction.IsSuitable());
    React(reaction.React());
    const auto buoys = ILiveContent::GetAll<LifeBuoyChip>();
    // No letter above stands for a buoy, so both of them come from the reaction.
    ASSERT_EQ(buoys.size(), 2u);
    buoys[0]->slot->Hit(HitContext(HitReason::BombExplosion));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(flood->count, 2) << "a destroyed buoy raises the water a row";
}

}  // namespace
}  // namespace cascade::testing
