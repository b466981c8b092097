// What each blocker and modifier takes from a hit: on its own slot, from a match beside it, from a
// bomb beside it, and from a match that covers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "blockers/blocker_fixture.h"
#include "blockers/dirt.h"
#include "blockers/ingredient.h"
#include "blockers/lock_block.h"
#include "blockers/sandwich.h"
#include "session/project.h"

namespace cascade::testing {
namespace {

// The pieces of a slot that stay, with their layers: "Ice SimpleChip", "LockBlock:2 SimpleChip".
std::string Describe(const Slot* slot) {
    std::string out;
    if (!slot) return out;
    // Pieces being destroyed can still be listed by the slot, so they are skipped. The text keeps
    // the order of Content(), and the expected strings depend on that order.
    for (ISlotContent* piece : slot->Content()) {
        if (piece->destroying()) continue;
        if (!out.empty()) out += ' ';
        out += piece->name();
        if (const ILayered* layered = piece->layered()) out += fmt::format(":{}", layered->layer());
    }
    return out;
}

// How the piece in cell (0,0) is reached: a hit on its slot alone, a match over cells 1 to 3
// beside it, a blast over those same three cells, or a match over cells 0 to 2 that takes it in.
enum class HitKind { OnSlot, Beside, BombBeside, Across };

struct HitCase {
    const char* name;
    const char* row;  // the piece first, three red chips after it
    HitKind kind;
    // What Describe() gives for cell (0,0) once the field has settled; an empty string means that
    // nothing is left there.
    const char* after;
    std::vector<Extra> extras = {};
};

class HitRuleTest : public BlockerCases<HitCase> {};

TEST_P(HitRuleTest, ThePieceTakesWhatItsRuleSays) {
    const HitCase& c = GetParam();
    BuildRows({c.row}, c.extras);
    switch (c.kind) {
        case HitKind::OnSlot:
            // The group is this slot alone, so nothing in the result can come from a neighbour.
            At(0, 0)->HitAndScore(HitContext(HitReason::Matching, At(0, 0)));
            break;
        case HitKind::Beside:
            Match({{1, 0}, {2, 0}, {3, 0}});
            break;
        case HitKind::BombBeside: {
            const std::vector<Slot*> blast{At(1, 0), At(2, 0), At(3, 0)};
            // These are the cells of the Beside case hit for another reason. Cell (0,0) is not
            // among them, so a change there could only have come from next door.
            const HitContext context(HitReason::BombExplosion, blast);
            for (Slot* s : blast) s->Hit(context);
            break;
        }
        case HitKind::Across:
            Match({{0, 0}, {1, 0}, {2, 0}});
            break;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Describe(At(0, 0)), c.after);
}

const std::string kIceOnStone = PieceText("Ice", 1);

// Stone, ice and sandwich give way to a match beside them but not to a bomb there, and ice over a
// stone takes the hit in its place. Lock, undead blocker, dirt and glass ignore a match beside
// them. On its own slot the lock loses a layer and keeps its chip, while glass loses a pane
// together with the chip. Dirt stays when its slot is hit alone and goes when the match also holds
// a clean cell. An ingredient leaves only from a holder.
INSTANTIATE_TEST_SUITE_P(
    Pieces, HitRuleTest,
    ::testing::Values(
        HitCase{"stone on its slot", "sRRR", HitKind::OnSlot, ""},
        HitCase{"stone beside a match", "sRRR", HitKind::Beside, ""},
        HitCase{"stone beside a bomb", "sRRR", HitKind::BombBeside, "StoneChip"},
        HitCase{"stone under ice beside a match", "sRRR", HitKind::Beside, "StoneChip", {{{0, 0}, PieceText("Ice", 1)}}},
        HitCase{"lava beside a match", "lRRR", HitKind::Beside, ""},
        HitCase{"ice on its slot", "IRRR", HitKind::OnSlot, "SimpleChip"},
        HitCase{"ice beside a match", "IRRR", HitKind::Beside, "SimpleChip"},
        HitCase{"ice beside a bomb", "IRRR", HitKind::BombBeside, "Ice SimpleChip"},
        HitCase{"sandwich on its slot", "WRRR", HitKind::OnSlot, "Sandwich:1"},
        HitCase{"sandwich beside a match", "WRRR", HitKind::Beside, "Sandwich:1"},
        HitCase{"sandwich beside a bomb", "WRRR", HitKind::BombBeside, "Sandwich:2"},
        HitCase{"lock on its slot", "KRRR", HitKind::OnSlot, "LockBlock:2 SimpleChip"},
        HitCase{"lock beside a match", "KRRR", HitKind::Beside, "LockBlock:3 SimpleChip"},
        HitCase{"undead blocker on its slot", "URRR", HitKind::OnSlot, "UndeadBlocker"},
        HitCase{"undead blocker beside a match", "URRR", HitKind::Beside, "UndeadBlocker"},
        HitCase{"dirt hit on its slot", "dRRR", HitKind::OnSlot, "Dirt:1"},
        HitCase{"dirt beside a match", "dRRR", HitKind::Beside, "SimpleChip Dirt:1"},
        HitCase{"dirt in a match from a clean cell", "dRRR", HitKind::Across, ""},
        HitCase{"glass on its slot", "QRRR", HitKind::OnSlot, "Glass:1"},
        HitCase{"glass beside a match", "QRRR", HitKind::Beside, "SimpleChip Glass:2"},
        HitCase{"ingredient hit off a holder", "iRRR", HitKind::OnSlot, "IngredientChip"},
        HitCase{"ingredient hit on a holder", "HRRR", HitKind::OnSlot, "IngredientHolder"},
        HitCase{"holder beside a match", "hRRR", HitKind::Beside, "SimpleChip IngredientHolder"}),
    [](const auto& info) {
        std::string out;
        for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return out;
    });

// Dirt: a match cleans a dirt only from a cell of the match that is cleaner than it.
struct DirtCase {
    const char* name;
    const char* row;
    std::vector<int> after;  // the dirt layers of the three cells (0: none)
};

class DirtCleaningTest : public BlockerCases<DirtCase> {};

TEST_P(DirtCleaningTest, AMatchCleansEachDirtOnceFromACleanerCell) {
    BuildRows({GetParam().row});
    Match({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(Settle());
    std::vector<int> layers;
    for (int x = 0; x < 3; ++x) {
        const Dirt* dirt = Piece<Dirt>(x, 0);
        // The dirt may still be listed while it is being destroyed, so that state reads 0 as well.
        layers.push_back(dirt && !dirt->destroying() ? dirt->layer() : 0);
    }
    EXPECT_EQ(layers, GetParam().after);
}

// In each row a dirt loses one layer if the match held a thinner cell at the start, and none
// otherwise. "dDD" goes from 1, 2, 2 to 1, 1, 1: the thin dirt cleans both thick ones but has no
// cleaner cell for itself. "DdR" goes from 2, 1, 0 to 1, 0, 0, never two layers at once.
INSTANTIATE_TEST_SUITE_P(Rows, DirtCleaningTest,
                         ::testing::Values(DirtCase{"one dirt among clean cells", "RdR", {0, 0, 0}},
                                           DirtCase{"two layers beside a clean cell", "RDd", {0, 1, 0}},
                                           DirtCase{"all of two layers", "DDD", {2, 2, 2}},
                                           DirtCase{"all of one layer", "ddd", {1, 1, 1}},
                                           DirtCase{"a thinner dirt cleans the thicker", "dDD", {1, 1, 1}},
                                           DirtCase{"layers falling away", "DdR", {1, 0, 0}}),
                         [](const auto& info) {
                             std::string out;
                             for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return out;
                         });

// Locks: a layer per hit, and under a chain the plain chips of the released chain at once.
struct LockCase {
    const char* name;
    int layer;
    int chainPlainChips;  // -1: no chain, a plain hit
    int after;            // 0: destroyed
};

class LockTest : public BlockerCases<LockCase> {};

TEST_P(LockTest, ALockLosesALayerPerHitOrPerPlainChipOfTheChain) {
    const LockCase& c = GetParam();
    BuildRows({"KRRRR"});
    auto* lock = Piece<LockBlock>(0, 0);
    ASSERT_NE(lock, nullptr);
    // Replaces the three layers that the letter 'K' gives with the count of this case.
    lock->SetLayer(c.layer);
    if (c.chainPlainChips >= 0) {
        // Acts out a chain that starts on the lock: press, then release, then the hit. The release
        // has to come before the hit, because the chain's chips decide how many layers that hit
        // takes.
        At(0, 0)->OnPress();
        std::vector<Slot*> chain{At(0, 0)};
        // The lock's own slot opens the chain but does not count as a plain chip. With
        // chainPlainChips at 3 the chain has four cells and takes 5 layers down to 2; with 4 chips
        // against 2 layers the lock ends at 0.
        for (int x = 1; x <= c.chainPlainChips; ++x) chain.push_back(At(x, 0));
        Project::onReleaseStack().Invoke(chain);
    }
    At(0, 0)->Hit(HitContext(HitReason::Matching));
    ASSERT_TRUE(Settle());
    // Looked up again by cell, since the hit may have destroyed the piece that lock points to.
    const auto* left = Piece<LockBlock>(0, 0);
    EXPECT_EQ(left && !left->destroying() ? left->layer() : 0, c.after);
    EXPECT_EQ(At(0, 0)->gravity, c.after == 0) << "the chip under a lock falls again only once the lock is gone";
}

INSTANTIATE_TEST_SUITE_P(Layers, LockTest,
                         ::testing::Values(LockCase{"plain hit", 3, -1, 2}, LockCase{"last layer", 1, -1, 0},
                                           LockCase{"chain of three plain chips", 5, 3, 2},
                                           LockCase{"chain longer than the layers", 2, 4, 0}),
                         [](const auto& info) {
                             std::string out;
                             for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return out;
                         });

// A bomb on glass: the hit that sets it off and its own blast each reach its cell; the blast reaches
// the glass beside it once.
TEST_F(BlockerFixture, GlassUnderABombGoesWithItAndGlassBesideLosesOnePane) {
    BuildRows({"SQ"});
    // Only the bomb's slot is hit here, so whatever happens at (1,0) comes from the blast. Both
    // cells start with glass of two layers.
    At(0, 0)->HitAndScore(HitContext(HitReason::Matching, At(0, 0)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Describe(At(0, 0)), "") << "two panes: the hit and the blast";
    EXPECT_EQ(Describe(At(1, 0)), "Glass:1") << "the chip beside is blown, its glass loses one pane";
}

TEST_F(BlockerFixture, ALockShowsItsColourAndKeepsItsChipStill) {
    BuildRows({"KR"});
    const auto* lock = Piece<LockBlock>(0, 0);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->color(), ItemColor::Blue);
    // The chip under the lock is red, so Blue can only come from the block.
    EXPECT_EQ(At(0, 0)->color(), ItemColor::Blue) << "a slot's colour is its block's";
    EXPECT_FALSE(At(0, 0)->gravity);
    // Both cells hold a red chip, but the one at (0,0) lies under the lock, so the count is 1 and
    // not 2.
    EXPECT_EQ(LockBlock::PlainChips({At(0, 0), At(1, 0)}), 1) << "the lock's own slot holds no plain chip on top";
}

TEST_F(BlockerFixture, ASandwichDesignedWithTwoLayersKeepsTwoObjectsAndGoesInTwoMatches) {
    // The sandwich is at (0,0) in the bottom left corner, with three chips along the row to its
    // right and three up the column above it. That gives two separate matches that each lie beside
    // it.
    BuildRows({"R...", "R...", "R...", "WRRR"});
    auto* sandwich = Piece<Sandwich>(0, 0);
    ASSERT_NE(sandwich, nullptr);
    Frames(1);
    EXPECT_EQ(sandwich->layer(), 2);
    EXPECT_EQ(sandwich->StandingObjects(), 2);
    EXPECT_TRUE(sandwich->layerObjects[0] && sandwich->layerObjects[1]) << "the innermost objects stay";
    Match({{1, 0}, {2, 0}, {3, 0}});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sandwich->layer(), 1);
    EXPECT_EQ(sandwich->StandingObjects(), 1);
    const int score = session->GetScore();
    // Nothing falls by itself in this fixture, so the column's chips are still at (0,1) to (0,3)
    // after the first match.
    Match({{0, 1}, {0, 2}, {0, 3}});
    ASSERT_TRUE(Settle());
    // Asks the cell and not the sandwich pointer, which must not be read once the piece is
    // destroyed.
    EXPECT_EQ(Piece<Sandwich>(0, 0), nullptr) << "the second match beside it destroys it";
    EXPECT_GE(session->GetScore(), score);
}

}  // namespace
}  // namespace cascade::testing
