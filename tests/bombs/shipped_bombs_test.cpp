// The bombs of the shipped content: each prototype reads, builds into a field and goes off in its
// pattern with its own effects; each mix prototype runs when a test-only table lists a pair of bombs.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "bombs/bomb_fixture.h"
#include "bombs/strike_effect.h"
#include "content/chip_mix.h"
#include "rules/match_three_swap_rule.h"
#include "platform/scene/routine_host.h"

namespace cascade::testing {
namespace {

// Colour of the plain chip at a cell of the test field: every colour in a fixed pattern.
int CellColor(int x, int y) { return (x + 2 * y) % 4; }

struct ShippedCase {
    const char* name;
    const char* bomb;
    int color;  // the bomb's colour parameter; -1 for none
    // Cells cleared when the bomb in the centre of a 5x5 field goes off; -1: those of `strikes`.
    int cleared;
    int strikes = -1;  // the colour whose chips a node bomb strikes
};

class ShippedBombTest : public WorldFixture, public ::testing::WithParamInterface<ShippedCase> {
protected:
    ShippedBombTest() : WorldFixture(GameWorld::Options().WithName("ShippedBombs").WithSeed(3)) {}

    void BuildWithBombInTheMiddle(const ShippedCase& c) {
        std::string slots;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                slots += x == 2 && y == 2 ? SlotText(x, y, PieceText(c.bomb, 0, c.color)) : ChipSlot(x, y, CellColor(x, y));
        LevelSpec spec;
        spec.type = "MatchThreeSwapRule";
        const LevelDesign design = LevelDesign::LoadFromText(LevelText(spec.WithSize("(5, 5)").WithSlots(slots)), "test level");
        session = std::make_shared<SessionInfo>(design);
        SessionInfo::SetCurrent(session);
        LevelRule::SetCurrent(session->rule.get());
        auto* builder = scene.CreateNode("Builder")->AddPart<RoutineHost>();
        ASSERT_TRUE(RunFramesToEnd(*builder, field->CreateField()));
    }
    int ChipsLeft() const {
        int n = 0;
        for (Slot* s : Slot::all()) n += s->chip() ? 1 : 0;
        return n;
    }

    std::shared_ptr<SessionInfo> session;
};

TEST_P(ShippedBombTest, TheBombGoesOffInItsPattern) {
    const ShippedCase& c = GetParam();
    BuildWithBombInTheMiddle(c);
    IChip* bomb = At(2, 2)->chip();
    ASSERT_NE(bomb, nullptr);
    ASSERT_EQ(bomb->name(), c.bomb);
    int expected = c.cleared;
    if (expected < 0) {
        expected = 1;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if ((x != 2 || y != 2) && CellColor(x, y) == c.strikes) ++expected;
    }
    bomb->Hit(HitContext{});
    bool quiet = false;
    for (int frame = 0; frame < 900 && !quiet; ++frame) {
        Frames(1);
        const bool destroying =
            !ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return p->destroying(); }).empty();
        quiet = frame > 2 && !destroying && !ISlotContent::AnyGravityLocker();
    }
    ASSERT_TRUE(quiet);
    EXPECT_EQ(25 - ChipsLeft(), expected);
    scene.RunUntil([] { return ILiveContent::Count<IEffect>() == 0; }, 300, clock);
    EXPECT_EQ(ILiveContent::Count<IEffect>(), 0) << "every effect of the blast has gone";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ShippedBombTest,
    ::testing::Values(ShippedCase{"simple", "SimpleBomb", 0, 9}, ShippedCase{"horizontal", "HorizontalBomb", 0, 5},
                      ShippedCase{"vertical", "VerticalBomb", 1, 5}, ShippedCase{"cross", "CrossBomb", 2, 9},
                      ShippedCase{"diagonal", "DiagonalBomb", 3, 9}, ShippedCase{"star", "StarBomb", 0, 17},
                      ShippedCase{"rocket", "RocketChip", 1, 2}, ShippedCase{"colour node", "ColoredNodeBomb", 2, -1, 2},
                      ShippedCase{"gray node", "NodeGrayBomb", 1, -1, 1}, ShippedCase{"gray", "GrayBomb", -1, 9},
                      ShippedCase{"gray cross", "CrossGrayBomb", -1, 9}, ShippedCase{"dynamite", "Dynamite", 0, 1},
                      ShippedCase{"life buoy", "LifeBuoyChip", 3, 1}, ShippedCase{"pearl", "Pearl", -1, 1}),
    CaseName<ShippedCase>);

struct ShippedMixCase {
    const char* name;
    const char* first;   // moved from the cell left of the centre of a 7x7 field
    const char* second;  // standing in the centre
    const char* mix;
    int cleared;
};

class ShippedMixTest : public WorldFixture, public ::testing::WithParamInterface<ShippedMixCase> {
protected:
    ShippedMixTest() : WorldFixture(GameWorld::Options().WithName("ShippedMixes").WithSeed(3)) {}
};

TEST_P(ShippedMixTest, TheMixRunsInPlaceOfTheTwoBombs) {
    const ShippedMixCase& c = GetParam();
    std::string slots;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const char* bomb = y != 3 ? nullptr : x == 2 ? c.first : x == 3 ? c.second : nullptr;
            slots += bomb ? SlotText(x, y, PieceText(bomb, 0, 0)) : ChipSlot(x, y, CellColor(x, y));
        }
    LevelSpec spec;
    spec.type = "MatchThreeSwapRule";
    const LevelDesign design = LevelDesign::LoadFromText(LevelText(spec.WithSize("(7, 7)").WithSlots(slots)), "test level");
    auto session = std::make_shared<SessionInfo>(design);
    SessionInfo::SetCurrent(session);
    auto* swap = dynamic_cast<MatchThreeSwapRule*>(session->rule.get());
    ASSERT_NE(swap, nullptr);
    LevelRule::SetCurrent(swap);
    auto* builder = scene.CreateNode("Builder")->AddPart<RoutineHost>();
    ASSERT_TRUE(RunFramesToEnd(*builder, field->CreateField()));
    swap->bombMixes = {BombMix{Handle<IChip>(Content::GetPrefab<IChip>(c.first)),
                               Handle<IChip>(Content::GetPrefab<IChip>(c.second)), Handle<Node>(Content::GetPrefab(c.mix))}};
    ASSERT_TRUE(swap->bombMixes.front().mix);
    session->isPlaying = true;
    swap->mode = PlayingMode::Wait;

    ASSERT_TRUE(RunToEnd(*swap, swap->SwapByPlayerRoutine(Slot::HasSlot(2, 3), Slot::HasSlot(3, 3))));
    const bool quiet = scene.RunUntil(
        [] {
            return ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return p->destroying(); }).empty() &&
                   !ISlotContent::AnyGravityLocker();
        },
        900, clock);
    ASSERT_TRUE(quiet);
    int left = 0;
    for (Slot* s : Slot::all()) left += s->chip() ? 1 : 0;
    EXPECT_EQ(49 - left, c.cleared);
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    scene.RunUntil([] { return ILiveContent::Count<IEffect>() == 0; }, 300, clock);
    EXPECT_EQ(ILiveContent::Count<IEffect>(), 0) << "every effect of the mix has gone";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ShippedMixTest,
    ::testing::Values(ShippedMixCase{"big blast", "SimpleBomb", "SimpleBomb", "BigExplosionMix", 25},
                      ShippedMixCase{"wide cross", "HorizontalBomb", "SimpleBomb", "CrossExplosionMix", 3 * 7 + 3 * 7 - 9},
                      ShippedMixCase{"rocket with rocket", "RocketChip", "RocketChip", "MixableChipMix", 2 + 4}),
    CaseName<ShippedMixCase>);

}  // namespace
}  // namespace cascade::testing
