// The bombs of the shipped content: each prototype reads, builds into a field and goes off in its
// pattern with its own effects; the shipped swap rule leaves the bombs its shapes name, pairs every
// two of its bombs in its table of mixes, and each mix runs in place of the two chips.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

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

// A field of the shipped swap rule from rows of letters, top row first: R G B Y plain chips of
// those colours, '.' no slot; with `playing`, the session plays and the rule waits for a move.
class ShippedRuleFixture : public WorldFixture {
protected:
    ShippedRuleFixture() : WorldFixture(GameWorld::Options().WithName("ShippedRule").WithSeed(3)) {}

    // `pieces` names the piece of a cell (x, y) for cells that hold no plain chip.
    void Build(const std::vector<std::string>& rows, const std::map<std::pair<int, int>, std::string>& pieces = {}) {
        const int h = static_cast<int>(rows.size());
        const int w = static_cast<int>(rows.front().size());
        std::string slots;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char c = rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)];
                if (const auto it = pieces.find({x, y}); it != pieces.end()) slots += SlotText(x, y, PieceText(it->second, 0, 0));
                else if (c != '.') slots += ChipSlot(x, y, static_cast<int>(std::string("RGBY").find(c)));
            }
        LevelSpec spec;
        spec.type = "MatchThreeSwapRule";
        const LevelDesign design = LevelDesign::LoadFromText(
            LevelText(spec.WithSize(fmt::format("({}, {})", w, h)).WithSlots(slots)), "test level");
        session = std::make_shared<SessionInfo>(design);
        SessionInfo::SetCurrent(session);
        swap = dynamic_cast<MatchThreeSwapRule*>(session->rule.get());
        ASSERT_NE(swap, nullptr);
        LevelRule::SetCurrent(swap);
        auto* builder = scene.CreateNode("Builder")->AddPart<RoutineHost>();
        ASSERT_TRUE(RunFramesToEnd(*builder, field->CreateField()));
        session->isPlaying = true;
        swap->mode = PlayingMode::Wait;
    }
    int ChipsLeft() const {
        int n = 0;
        for (Slot* s : Slot::all()) n += s->chip() ? 1 : 0;
        return n;
    }
    IChip* ChipAt(int x, int y) const { return At(x, y) ? At(x, y)->chip() : nullptr; }
    bool Quiet() {
        return scene.RunUntil(
            [] {
                return ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return p->destroying(); }).empty() &&
                       !ISlotContent::AnyGravityLocker();
            },
            900, clock);
    }

    std::shared_ptr<SessionInfo> session;
    MatchThreeSwapRule* swap = nullptr;
};

struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    const char* bomb;  // "" for none
};

class ShippedShapeTest : public ShippedRuleFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShippedShapeTest, TheShapeLeavesTheBombPlayersExpect) {
    const ShapeCase& c = GetParam();
    Build(c.rows);
    const std::vector<Solution> solutions = swap->FindSolutions();
    ASSERT_FALSE(solutions.empty());
    ASSERT_TRUE(RunToEnd(*swap, swap->MatchSolutions(solutions)));
    std::vector<std::string> born;
    for (ISlotContent* p : ILiveContent::GetAll<ISlotContent>([](const ISlotContent* p) { return !p->destroying(); }))
        if (dynamic_cast<IBomb*>(p)) born.push_back(p->node()->name());
    if (std::string(c.bomb).empty()) {
        EXPECT_TRUE(born.empty());
        return;
    }
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born.front(), c.bomb);
}

INSTANTIATE_TEST_SUITE_P(
    Content, ShippedShapeTest,
    ::testing::Values(ShapeCase{"three in a row", {"BYB", "RRR"}, ""},
                      ShapeCase{"four in a row", {"BYBY", "RRRR"}, "HorizontalBomb"},
                      ShapeCase{"four in a column", {"RB", "RY", "RB", "RY"}, "VerticalBomb"},
                      ShapeCase{"five in a row", {"BYBYB", "RRRRR"}, "NodeBomb"},
                      ShapeCase{"five in a column", {"RB", "RY", "RB", "RY", "RB"}, "NodeBomb"},
                      ShapeCase{"L shape", {"RBY", "RYB", "RRR"}, "SimpleBomb"},
                      ShapeCase{"T shape", {"RRR", "BRY", "YRB"}, "SimpleBomb"},
                      ShapeCase{"square", {"RRB", "RRY"}, "RocketChip"}),
    CaseName<ShapeCase>);

// Every bomb the swap rule can meet mixes with every other (and with itself), and the colour bombs
// mix with every coloured chip too; every row names a mix object.
TEST_F(ShippedRuleFixture, TheShippedSwapRuleMixesEveryPairOfItsBombs) {
    auto* rule = Content::GetPrefab<MatchThreeSwapRule>("MatchThreeSwapRule");
    ASSERT_NE(rule, nullptr);
    std::vector<IChip*> bombs;
    for (IChip* chip : Content::GetPrefabList<IChip>()) {
        const auto* exclusive = dynamic_cast<const ILevelRuleExclusive*>(chip);
        if (dynamic_cast<IBomb*>(chip) && (!exclusive || exclusive->IsCompatibleWith(rule))) bombs.push_back(chip);
    }
    ASSERT_GE(bombs.size(), 10u);
    for (IChip* a : bombs)
        for (IChip* b : bombs) {
            const BombMix* row = rule->FindMix(a, b);
            ASSERT_NE(row, nullptr) << a->name() << " with " << b->name();
            ASSERT_TRUE(row->mix) << a->name() << " with " << b->name();
            EXPECT_NE(row->mix->GetPart<IChipMix>(), nullptr) << a->name() << " with " << b->name();
        }
    for (const char* node : {"NodeBomb", "ColoredNodeBomb", "NodeGrayBomb"})
        for (const char* chip : {"SimpleChip", "Pearl", "Dynamite"})
            EXPECT_NE(rule->FindMix(Content::GetPrefab<IChip>(node), Content::GetPrefab<IChip>(chip)), nullptr)
                << node << " with " << chip;
    EXPECT_EQ(rule->FindMix(Content::GetPrefab<IChip>("RocketChip"), Content::GetPrefab<IChip>("SimpleChip")), nullptr)
        << "only colour bombs mix with a plain chip";
}

struct ShippedMixCase {
    const char* name;
    const char* first;   // moved from the cell left of the centre of a 7x7 field
    const char* second;  // standing in the centre
    const char* mix;     // the prototype the shipped table names for the pair
    int cleared;         // -1: the two cells and every chip of the centre chip's colour
    bool atLeast = false;
};

class ShippedMixTest : public ShippedRuleFixture, public ::testing::WithParamInterface<ShippedMixCase> {};

TEST_P(ShippedMixTest, TheMixRunsInPlaceOfTheTwoBombs) {
    const ShippedMixCase& c = GetParam();
    std::vector<std::string> rows;
    for (int y = 6; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 7; ++x) row += "RGBY"[CellColor(x, y)];
        rows.push_back(row);
    }
    std::map<std::pair<int, int>, std::string> pieces{{{2, 3}, c.first}};
    if (std::string(c.second) != "SimpleChip") pieces[{3, 3}] = c.second;
    Build(rows, pieces);
    const BombMix* row = swap->FindMix(ChipAt(2, 3), ChipAt(3, 3));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->mix);
    EXPECT_EQ(row->mix->name(), c.mix);

    ASSERT_TRUE(RunToEnd(*swap, swap->SwapByPlayerRoutine(Slot::HasSlot(2, 3), Slot::HasSlot(3, 3))));
    ASSERT_TRUE(Quiet());
    int expected = c.cleared;
    if (expected < 0) {
        expected = 1;  // the colour bomb's own cell
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if ((x != 2 || y != 3) && CellColor(x, y) == CellColor(3, 3)) ++expected;
    }
    if (c.atLeast) EXPECT_GE(49 - ChipsLeft(), expected);
    else EXPECT_EQ(49 - ChipsLeft(), expected);
    EXPECT_EQ(ILiveContent::Count<IChipMix>(), 0);
    scene.RunUntil([] { return ILiveContent::Count<IEffect>() == 0; }, 300, clock);
    EXPECT_EQ(ILiveContent::Count<IEffect>(), 0) << "every effect of the mix has gone";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ShippedMixTest,
    ::testing::Values(ShippedMixCase{"big blast", "SimpleBomb", "SimpleBomb", "BigExplosionMix", 25},
                      ShippedMixCase{"wide cross", "HorizontalBomb", "SimpleBomb", "CrossExplosionMix", 3 * 7 + 3 * 7 - 9},
                      ShippedMixCase{"row and column", "HorizontalBomb", "VerticalBomb", "LineCrossMix", 7 + 7 - 1},
                      ShippedMixCase{"eight rays", "DiagonalBomb", "StarBomb", "StarLinesMix", 4 * 6 + 1},
                      ShippedMixCase{"rocket with rocket", "RocketChip", "RocketChip", "MixableChipMix", 2 + 4},
                      ShippedMixCase{"rocket with a blast", "RocketChip", "SimpleBomb", "MixableChipMix", 2 + 4, true},
                      ShippedMixCase{"colour bomb with a plain chip", "NodeBomb", "SimpleChip", "MixableChipMix", -1},
                      ShippedMixCase{"colour bomb with a plain chip moved onto it", "SimpleChip", "NodeBomb",
                                     "MixableChipMix", 2 + 12, true},
                      ShippedMixCase{"two colour bombs", "NodeBomb", "NodeBomb", "MixableChipMix", 49},
                      ShippedMixCase{"colour bomb with a line bomb", "NodeBomb", "HorizontalBomb", "MixableChipMix",
                                     30, true}),
    CaseName<ShippedMixCase>);

}  // namespace
}  // namespace cascade::testing
