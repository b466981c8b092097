/*
 * Checks a goal that asks for a number of pieces of each of several colours: how its record maps
 * to shown colours, how destroyed chips lower what remains, what the panel counters display and
 * how single slots are valued. Most tests start a two-colour field, destroy chips and read the
 * goal and its counters. Where a collection effect is configured, the count changes when the
 * effect lands, so those tests run extra frames between the destruction and the check.
 */
#include "session/goals/color_collection_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"
#include "level/level_goal_info.h"
#include "platform/animation/tintable.h"

namespace cascade::testing {
namespace {

constexpr int kYellow = 3;
constexpr int kGreen = 1;
constexpr int kRed = 0;

// Rows 2..3 yellow (the shown colour of design colour 0), rows 0..1 green (design colour 1).
LevelSpec TwoColourField(const std::string& goals) {
    LevelSpec spec = GoalLevel();
    spec.slots = Block(0, 3, 0, 1, kGreen) + Block(0, 3, 2, 3, kYellow);
    spec.goals = goals;
    return spec;
}

std::vector<int2> Row(int y, int count) {
    std::vector<int2> out;
    for (int x = 0; x < count; ++x) out.push_back({x, y});
    return out;
}

using ColorCollectionGoalTest = GoalFixture;

TEST_F(ColorCollectionGoalTest, DesignColoursFollowTheSessionMask) {
    // `count` is the number of colours and `count_i` the pieces wanted of design colour i. The
    // mask 3,1,0,2 turns design colours 0, 1 and 2 into 3, 1 and 0, hence Yellow, Green, Red in
    // that order.
    Start(TwoColourField(GoalRecord("ColorCollectionGoal", {{"count", 3}, {"count_0", 1}, {"count_1", 2}, {"count_2", 3}})));
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    ASSERT_NE(goal, nullptr);
    const std::vector<std::pair<ItemColor, int>> expected = {
        {ItemColor::Yellow, 1}, {ItemColor::Green, 2}, {ItemColor::Red, 3}};
    EXPECT_EQ(goal->colorTarget, expected);
}

TEST_F(ColorCollectionGoalTest, FiveChipsOfTheFirstColourCompleteItAndTheZeroColourIsNeverNeeded) {
    Start(TwoColourField(GoalRecord("ColorCollectionGoal", {{"count", 2}, {"count_0", 5}, {"count_1", 0}})));
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_FALSE(goal->IsComplete());

    // Row 3 holds four yellow chips, so 5 - 4 leaves 1, and one more from row 2 brings it to 0.
    // The green target of 0 never holds back completion.
    DestroyChips(Row(3, 4));
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 1);
    EXPECT_FALSE(goal->IsComplete());
    DestroyChips({{0, 2}});
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 0);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());

    // Pieces destroyed once nothing remains are not counted.
    DestroyChips({{1, 2}, {2, 2}});
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 0);
    EXPECT_EQ(goal->Remaining(ItemColor::Green), 0);
    EXPECT_TRUE(goal->IsComplete());
}

TEST_F(ColorCollectionGoalTest, CountersAreTintedAndShowWhatRemains) {
    Start(TwoColourField(GoalRecord("ColorCollectionGoal", {{"count", 2}, {"count_0", 5}, {"count_1", 0}})));
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    // The goal has no subscribed counters until Panel is called, so this must come before the
    // chips whose effect on the text is checked.
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 2u);
    auto* yellow = dynamic_cast<TargetCounterColor*>(counters[0]);
    auto* green = dynamic_cast<TargetCounterColor*>(counters[1]);
    ASSERT_TRUE(yellow && green);
    EXPECT_EQ(yellow->color(), ItemColor::Yellow);
    EXPECT_EQ(yellow->mode.get(), goal);
    EXPECT_EQ(yellow->text, "5");
    EXPECT_FALSE(yellow->complete);
    const auto* tint = yellow->node()->Find("Icon")->GetPart<TintState>();
    EXPECT_EQ(tint->color, RealColors::Get(ItemColor::Yellow));
    EXPECT_TRUE(green->complete) << "a colour with nothing to collect starts complete";
    EXPECT_FALSE(green->node()->Find("Text")->activeSelf());

    // Two chips take the text from 5 to 3; the next three use up the rest and complete the
    // counter.
    DestroyChips({{0, 3}, {1, 3}});
    EXPECT_EQ(yellow->text, "3");
    DestroyChips({{2, 3}, {3, 3}, {0, 2}});
    EXPECT_TRUE(yellow->complete);
}

TEST_F(ColorCollectionGoalTest, RecordsItCannotBeSetUpFrom) {
    // An empty goal list still gives a running session with its colour mask, against which the
    // records below are set up by hand.
    Start(TwoColourField(""));
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> parameters;
        bool fails;
    };
    // The mask has four colours, so a count of 4 is the largest that can be set up and 5 must
    // throw. Each index below `count` needs its own `count_i`.
    const Case cases[] = {
        {"more colours than the level has", {{"count", 5}, {"count_0", 1}, {"count_1", 1}, {"count_2", 1}, {"count_3", 1}, {"count_4", 1}}, true},
        {"a colour's count is missing", {{"count", 2}, {"count_0", 1}}, true},
        {"no count", {{"count_0", 1}}, true},
        {"every colour of the level", {{"count", 4}, {"count_0", 1}, {"count_1", 1}, {"count_2", 1}, {"count_3", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new goal, so a set-up that threw half way cannot influence the next
        // one.
        auto* goal = Content::Emit<ColorCollectionGoal>("ColorCollectionGoal");
        LevelGoalInfo record(goal);
        for (const auto& [name, value] : c.parameters) record.Parameter(name).SetInt(value);
        if (c.fails) EXPECT_THROW(goal->SetInfo(record, session.get()), GoalSetupError);
        else EXPECT_NO_THROW(goal->SetInfo(record, session.get()));
    }
}

TEST_F(ColorCollectionGoalTest, AFlyingEffectCountsOnArrivalAndABurstCollectsNoMoreThanRemains) {
    Start(TwoColourField(GoalRecord("FlyingColorGoal", {{"count", 1}, {"count_0", 2}})));
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 1u);

    DestroyChips({{0, 3}});
    // The list keeps an entry for every effect played, and a handle turns false once its effect
    // has removed itself. Its size therefore counts flights started, and the handle tells whether
    // one is still under way.
    auto& flights = GoalTestEffect::played_list();
    ASSERT_EQ(flights.size(), 1u);
    ASSERT_TRUE(flights[0]) << "still flying";
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 2) << "the count waits for the effect";
    EXPECT_EQ(flights[0]->target.get(), counters[0]->nodeTarget.get());
    EXPECT_EQ(flights[0]->itemColor, ItemColor::Yellow);
    EXPECT_EQ(flights[0]->tint, ItemColor::Yellow);
    EXPECT_EQ(flights[0]->node()->parent(), field->sceneFolder.get());
    // The Fly prototype lands on its tenth update after being played, so ten frames are enough
    // however many had passed before the chip was gone.
    Frames(10);
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 1);
    EXPECT_EQ(counters[0]->text, "1");

    // Three at once while one remains: one flies, the others are not counted.
    DestroyChips({{1, 3}, {2, 3}, {3, 3}});
    Frames(10);
    // One flight from the first chip and one from the burst of three make 2; a flight for each
    // chip would have made 4.
    EXPECT_EQ(flights.size(), 2u);
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 0);
    EXPECT_TRUE(counters[0]->complete);
}

TEST_F(ColorCollectionGoalTest, WithoutACounterToFlyToItCountsAtOnce) {
    Start(TwoColourField(GoalRecord("FlyingColorGoal", {{"count", 1}, {"count_0", 2}})));
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    // Panel is deliberately not called, so the goal has no counter to send the effect to. The
    // count drops from 2 to 1 with no frames run for a flight.
    DestroyChips({{0, 3}});
    EXPECT_TRUE(GoalTestEffect::played_list().empty());
    EXPECT_EQ(goal->Remaining(ItemColor::Yellow), 1);
}

TEST_F(ColorCollectionGoalTest, AssessesWantedDestroyableColours) {
    LevelSpec spec = GoalLevel();
    // One slot for each outcome: yellow with 5 wanted, green with 0 wanted, red outside the goal's
    // two colours, and a box, which has no colour.
    spec.slots = SlotText(0, 0, kYellow) + SlotText(1, 0, kGreen) + SlotText(2, 0, kRed) + SlotText(3, 0, -1, {"Box"});
    spec.goals = GoalRecord("ColorCollectionGoal", {{"count", 2}, {"count_0", 5}, {"count_1", 0}});
    Start(spec);
    auto* goal = GoalAt<ColorCollectionGoal>(0);
    EXPECT_EQ(goal->GetAssess(At(0, 0)), 1) << "wanted: the chip's destroy reward";
    EXPECT_EQ(goal->GetAssess(At(1, 0)), 0) << "a colour with nothing left to collect";
    EXPECT_EQ(goal->GetAssess(At(2, 0)), 0) << "a colour the goal does not show";
    EXPECT_EQ(goal->GetAssess(At(3, 0)), 0) << "no colour";
    EXPECT_EQ(goal->GetAssess(nullptr), 0);
}

}  // namespace
}  // namespace cascade::testing
