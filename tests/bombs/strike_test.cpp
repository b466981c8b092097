// Strikes: node bombs and rockets send them, they hold the field still until their work is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bombs/bomb_fixture.h"
#include "bombs/node_bomb.h"
#include "bombs/rocket_chip.h"
#include "bombs/strike_effect.h"

namespace cascade::testing {
namespace {

int LiveStrikes() { return ILiveContent::Count<StrikeEffect>(); }

// Counts simple chips only, so a coloured bomb adds nothing to its colour. A colour with no chip
// gets no key: operator[] on the result then reads 0, while at() would throw.
std::map<ItemColor, int> ChipColors() {
    std::map<ItemColor, int> out;
    for (Slot* s : Slot::all())
        if (IChip* c = s->chip(); c && dynamic_cast<SimpleChip*>(c)) ++out[c->colored()->color()];
    return out;
}

StrikeEffect* EmitStrike(Vector3 from) {
    return dynamic_cast<StrikeEffect*>(IEffect::Emit(Content::GetPrefab("Strike"), from));
}

// Strike effects on their own ----------------------------------------------------------------------

struct LockerCase {
    const char* name;
    bool gravityLocker;
};

class StrikeLockerTest : public BombCases<LockerCase> {};

TEST_P(StrikeLockerTest, AStrikeHoldsGravityFromItsLaunchUntilItArrivesOnlyWhenItIsALocker) {
    BuildRows({"RG"});
    StrikeEffect* strike = EmitStrike(At(0, 0)->node()->position());
    ASSERT_NE(strike, nullptr);
    strike->gravityLocker = GetParam().gravityLocker;
    strike->SetTarget(At(1, 0)->node()->position());
    int reached = 0;
    bool heldOnArrival = false;
    // The lock is sampled inside the callback because it is already released when the frame that
    // delivers the arrival returns; a check after the loop would come too late.
    strike->onReach = [&] {
        ++reached;
        heldOnArrival = ISlotContent::AnyGravityLocker();
    };
    strike->Play();
    // The strike destroys itself, after which the raw pointer would dangle, while the handle reads
    // as empty and can still be asked.
    const Handle<StrikeEffect> alive(strike);
    EXPECT_EQ(ISlotContent::AnyGravityLocker(), GetParam().gravityLocker);
    // The cap of 120 frames ends the loop when the strike never arrives; the arrival count is then
    // 0 instead of 1 and fails the test.
    for (int frame = 0; frame < 120 && reached == 0; ++frame) {
        EXPECT_EQ(ISlotContent::AnyGravityLocker(), GetParam().gravityLocker) << "frame " << frame;
        Frames(1);
    }
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(heldOnArrival, GetParam().gravityLocker);
    EXPECT_FALSE(ISlotContent::AnyGravityLocker()) << "gravity is free once the work is done";
    Frames(2);
    EXPECT_FALSE(alive) << "a complete strike removes itself";
}

INSTANTIATE_TEST_SUITE_P(Kinds, StrikeLockerTest,
                         ::testing::Values(LockerCase{"locker", true}, LockerCase{"not a locker", false}),
                         CaseName<LockerCase>);

TEST_F(BombFixture, AStrikeHoldsGravityUntilItsArrivalRoutineEnds) {
    BuildRows({"RG"});
    StrikeEffect* strike = EmitStrike(At(0, 0)->node()->position());
    ASSERT_NE(strike, nullptr);
    strike->SetTarget(At(1, 0)->node());
    bool started = false;
    bool ended = false;
    // The flags come in as pointer parameters, which the coroutine copies into its own frame.
    // Captures would stay in the lambda object, and the routine would depend on that object
    // outliving it.
    const auto work = [](bool* s, bool* e) -> Routine {
        *s = true;
        co_yield WaitSeconds{0.3};
        *e = true;
    };
    strike->onReachRoutine = [&] { return work(&started, &ended); };
    strike->Play();
    ASSERT_TRUE(scene.RunUntil([&] { return started; }, 120, clock));
    // The flag is read before each frame, so the lock is required whenever a frame starts with the
    // routine unfinished. The extra frame after the loop lets the strike release it.
    while (!ended) {
        EXPECT_TRUE(ISlotContent::AnyGravityLocker()) << "held while the arrival routine runs";
        Frames(1);
    }
    Frames(1);
    EXPECT_FALSE(ISlotContent::AnyGravityLocker());
}

TEST_F(BombFixture, AStrikeWhoseTargetDisappearsFliesToWhereTheTargetWas) {
    BuildRows({"RGB"});
    StrikeEffect* strike = EmitStrike(At(0, 0)->node()->position());
    ASSERT_NE(strike, nullptr);
    Node* target = scene.CreateNode("Target");
    target->SetPosition(At(1, 0)->node()->position());
    // Given a node instead of a point, the aim can move after launch. The target starts at column
    // 1, moves to column 2 in flight, and one frame later is destroyed; the strike must arrive at
    // column 2.
    strike->SetTarget(target);
    Vector3 arrivedAt;
    bool reached = false;
    strike->onReach = [&] {
        reached = true;
        arrivedAt = strike->node()->position();
    };
    strike->Play();
    Frames(3);
    target->SetPosition(At(2, 0)->node()->position());
    Frames(1);
    target->Destroy();
    ASSERT_TRUE(scene.RunUntil([&] { return reached; }, 120, clock));
    EXPECT_EQ(arrivedAt, At(2, 0)->node()->position());
}

// Node bombs -----------------------------------------------------------------------------------------

TEST_F(BombFixture, AColourNodeBombStrikesEveryChipOfItsColourAndHoldsGravityMeanwhile) {
    // Rows are listed from the top, so the last string is y = 0 and N stands at (2, 1). The blue
    // chips are at (1, 3), (0, 2), (3, 2) and (1, 0).
    BuildRows({"RBGY", "BYRB", "GRNG", "YBGR"});
    const int blue = ChipColors()[ItemColor::Blue];
    ASSERT_EQ(blue, 4);
    const auto before = ChipColors();
    ChipAt(2, 1)->Hit(HitContext{});
    int mostStrikes = 0;
    bool heldWhileFlying = true;
    // The highest count seen is kept, since live strikes come and go between frames. The loop
    // stops once some have been seen and none is left, or after 600 frames at the latest.
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        const int strikes = LiveStrikes();
        mostStrikes = std::max(mostStrikes, strikes);
        if (strikes > 0 && !ISlotContent::AnyGravityLocker()) heldWhileFlying = false;
        if (mostStrikes > 0 && strikes == 0) break;
    }
    EXPECT_EQ(mostStrikes, blue) << "one strike per blue chip";
    EXPECT_TRUE(heldWhileFlying);
    ASSERT_TRUE(Settle());
    auto after = ChipColors();
    EXPECT_EQ(after[ItemColor::Blue], 0);
    for (ItemColor c : {ItemColor::Red, ItemColor::Green, ItemColor::Yellow}) EXPECT_EQ(after[c], before.at(c));
}

TEST_F(BombFixture, ANodeBombWithoutAColourStrikesOneLevelColourWhenABlastSetsItOff) {
    // The blast of S (top left) clears its corner, n included; n then strikes one colour.
    BuildRows({"SnGYRB", "BYRBGY", "GRGYRG", "YBGRBG", "RGBYRG"});
    const std::vector<int2> blast = {{0, 4}, {1, 4}, {0, 3}, {1, 3}};
    std::map<int2, ItemColor> outside;
    // Colours are noted before the hit, since an emptied slot could no longer tell which chip it
    // held. The blast cells are left out because they are cleared whatever their colour.
    for (Slot* s : Slot::all())
        if (std::find(blast.begin(), blast.end(), s->position) == blast.end()) outside[s->position] = s->color();
    ChipAt(0, 4)->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    std::vector<ItemColor> struck;
    // Red, green, blue and yellow each have chips outside the blast, so a count of 0 must come
    // from the strike and not from the blast alone.
    for (ItemColor c : SessionInfo::current()->Colors())
        if (ChipColors()[c] == 0) struck.push_back(c);
    ASSERT_EQ(struck.size(), 1u) << "exactly one level colour is struck";
    // The comparison works in both directions: cells of the struck colour must be empty, and cells
    // of the other colours must still hold a chip.
    for (const auto& [cell, color] : outside)
        EXPECT_EQ(ChipAt(cell.x, cell.y) == nullptr, color == struck.front()) << cell.ToString();
}

TEST_F(BombFixture, NodeBombWithNodeBombStrikesEverySlotWithDestroyableContent) {
    BuildRows({"RBGY", "nYRB", "GRNG", "YBGR"});
    auto* first = PieceAt<NodeBomb>(0, 2);
    auto* second = PieceAt<NodeBomb>(2, 1);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(RunToEnd(Host(), first->Mixing(second)));
    // Of the 16 cells, (0, 2) and (2, 1) hold the bombs, which leaves 14 strikes. They are still
    // alive when the mixing routine ends, so they have to be counted before Settle.
    EXPECT_EQ(LiveStrikes(), 4 * 4 - 2) << "one strike at every slot but the two bombs'";
    std::vector<Handle<StrikeEffect>> strikes;
    for (StrikeEffect* strike : ILiveContent::GetAll<StrikeEffect>()) strikes.emplace_back(strike);
    for (const auto& strike : strikes) EXPECT_NE(strike->target.get(), nullptr);
    ASSERT_TRUE(Settle());
    // The partner is a bomb, so every struck chip became one and went off in turn.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            if (x != 0 || y != 2) {
                // Only (0, 2), the cell of the first bomb, is exempt; the partner's cell (2, 1)
                // must be empty as well.
                EXPECT_EQ(ChipAt(x, y), nullptr) << x << "," << y;
            }
}

TEST_F(BombFixture, NodeBombWithSimpleBombTurnsEveryChipOfTheColourIntoThatBombAndSetsItOff) {
    BuildRows({"BRGYRG", "GYRGYR", "RGYSNB", "YRGYRG", "GYRGYB"});
    auto* node = PieceAt<NodeBomb>(4, 2);
    IChip* simple = ChipAt(3, 2);
    ASSERT_TRUE(node && simple);
    std::vector<Slot*> blueSlots;
    for (Slot* s : Slot::all())
        if (s->color() == ItemColor::Blue && dynamic_cast<SimpleChip*>(s->chip())) blueSlots.push_back(s);
    ASSERT_EQ(blueSlots.size(), 3u);
    int blueBombsGone = 0;
    // The listener is added before the mixing starts, so that no destruction is missed. It goes by
    // name and colour because the pieces that go off are new bombs, not the chips noted above.
    Project::onSlotContentDestroyed().AddListener([&](ISlotContent* piece) {
        if (piece->name() == "SimpleBomb" && piece->colored()->color() == ItemColor::Blue) ++blueBombsGone;
    });
    ASSERT_TRUE(RunToEnd(Host(), node->Mixing(simple)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(blueBombsGone, 3) << "each blue chip became a blue simple bomb and went off";
}

TEST_F(BombFixture, AGrayNodeBombStrikesItsTargetColourWhileReadingAsColourless) {
    BuildRows({"RGBY", "GqGR", "YGBR"});
    auto* gray = PieceAt<NodeGrayBomb>(1, 1);
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->targetCol, ItemColor::Green);
    EXPECT_EQ(At(1, 1)->color(), ItemColor::Unknown);
    gray->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipColors()[ItemColor::Green], 0);
    EXPECT_EQ(ChipColors()[ItemColor::Red], 3);
}

// Rockets --------------------------------------------------------------------------------------------

const std::string kCollectBlue =
    GoalRecord("ColorCollectionGoal", {{"count", 3}, {"count_0", 0}, {"count_1", 0}, {"count_2", 5}});

TEST_F(BombFixture, ARocketFliesToTheMostUsefulCell) {
    // The only blue chip is at (4, 1), at the far end of the rocket's own row. The two cells
    // expected to clear are that one and the rocket's own, (0, 1).
    BuildRows({"RGYRG", "GYRGY", "kRGYB", "YRGYR"}, kCollectBlue);
    ChipAt(0, 1)->Hit(HitContext{});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"ooooo", "ooooo", "xooox", "ooooo"}));
    EXPECT_TRUE(RocketChip::stack().empty()) << "a rocket that landed leaves the stack";
}

TEST_F(BombFixture, TwoRocketsOfOneStepNeverChooseTheSameCell) {
    BuildRows({"RGYBG", "GYRGY", "kRGYB", "kRGYR"}, kCollectBlue);
    // Both hits share one context that lists both slots, which makes them parts of the same step.
    const HitContext step(HitReason::Matching, std::vector<Slot*>{At(0, 1), At(0, 0)});
    ChipAt(0, 1)->Hit(step);
    ChipAt(0, 0)->Hit(step);
    bool bothChosen = false;
    for (int frame = 0; frame < 60 && !bothChosen; ++frame) {
        Frames(1);
        bothChosen = RocketChip::stack().size() == 2;
    }
    ASSERT_TRUE(bothChosen);
    EXPECT_NE(RocketChip::stack()[0].get(), RocketChip::stack()[1].get());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cleared(), (std::vector<std::string>{"oooxo", "ooooo", "xooox", "xoooo"}))
        << "each rocket takes one of the two blue chips";
}

TEST_F(BombFixture, ARocketNeverTargetsARocketAPieceBeingDestroyedOrOneBornThisStep) {
    // From the left: the rocket that asks, a second rocket, a chip about to be dated to the
    // current match and one about to be destroyed. That leaves (4, 0) as the single candidate.
    BuildRows({"kkRGB"});
    auto* rocket = PieceAt<RocketChip>(0, 0);
    ASSERT_NE(rocket, nullptr);
    ChipAt(2, 0)->birthDate = rule->matchDate;
    ChipAt(3, 0)->StartDestroying();
    const auto targets = rocket->FindTargets(true);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets.front().first, At(4, 0));
    // The cell is entered by hand, as if another rocket had chosen it. No rocket will land there
    // to remove the entry, so the cleaner has to empty the stack.
    RocketChip::stack().emplace_back(At(4, 0));
    EXPECT_TRUE(rocket->FindTargets(true).empty()) << "a chosen cell is taken";
    RocketChip::RocketChipStackCleaner cleaner;
    ASSERT_TRUE(RunToEnd(Host(), cleaner.React()));
    EXPECT_TRUE(RocketChip::stack().empty());
}

struct RocketMixCase {
    const char* name;
    std::vector<std::string> rows;
    // Expected number of strikes: the plain chips in the row, capped at 4. Six chips give 4 and
    // two give 2; a bomb is not a target.
    int strikes;
};

class RocketMixTest : public BombCases<RocketMixCase> {};

TEST_P(RocketMixTest, RocketWithRocketSendsUpToFourStrikesAtPlainChips) {
    const RocketMixCase& c = GetParam();
    BuildRows(c.rows);
    auto* first = PieceAt<RocketChip>(0, 0);
    IChip* second = ChipAt(1, 0);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(RunToEnd(Host(), first->Mixing(second)));
    EXPECT_EQ(LiveStrikes(), c.strikes);
    EXPECT_EQ(static_cast<int>(RocketChip::stack().size()), c.strikes);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(RocketChip::stack().empty());
    int cleared = 0;
    for (const std::string& row : Cleared()) cleared += static_cast<int>(std::count(row.begin(), row.end(), 'x'));
    // The cells of the two mixed rockets are not part of this sum: with six plain chips the field
    // shows four cleared cells, not six.
    EXPECT_EQ(cleared, c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Fields, RocketMixTest,
                         ::testing::Values(RocketMixCase{"six plain chips", {"kkRGBYRG"}, 4},
                                           RocketMixCase{"two plain chips and a bomb", {"kkRGS"}, 2},
                                           RocketMixCase{"no plain chip", {"kkS"}, 0}),
                         CaseName<RocketMixCase>);

}  // namespace
}  // namespace cascade::testing
