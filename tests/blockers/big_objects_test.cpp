// Big objects: a shell over 2 x 2 cells sending pearls, a gummy bear over 2 x 3 cells under dirt.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blockers/big_objects.h"
#include "blockers/blocker_fixture.h"
#include "blockers/dirt.h"
#include "bombs/special_chips.h"
#include "session/goals/gummy_bear_goal.h"
#include "session/level_check.h"

namespace cascade::testing {
namespace {

// Writes one big object: its anchor cell and a single piece with a type number. BlockerRowsText()
// wraps this text in the bigObjects element of the level.
std::string Big(const std::string& name, int type, int2 anchor) {
    return "<bigObject position=\"" + anchor.ToString() + "\"><c name=\"" + name + "\" type=\"" + std::to_string(type) + "\"/></bigObject>";
}

int Pearls() { return ILiveContent::Count<Pearl>(); }

// A shell over (1,1)..(2,2) in a 4 x 4 field of plain chips.
class ShellTest : public BlockerFixture {
protected:
    void SetUp() override {
        // The four '_' letters are slots with nothing in them. Rows count up from the bottom, so
        // {1, 1} is the lower left of the four.
        BuildRows({"RGBY", "G__R", "B__G", "YRGB"}, {}, Big("Shell", 1, {1, 1}));
        shell = dynamic_cast<Shell*>(At(1, 1)->block.get());
        ASSERT_NE(shell, nullptr);
    }
    Shell* shell = nullptr;
};

TEST_F(ShellTest, ItCoversItsSquareAndIsHitFromTheCellsAlongItsSides) {
    std::vector<int2> covered;
    for (Slot* s : shell->GetSlots()) covered.push_back(s->position);
    // The order is part of the check: the covered cells come row by row from the anchor.
    EXPECT_EQ(covered, (std::vector<int2>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    for (const int2& c : covered) EXPECT_EQ(At(c.x, c.y)->block.get(), shell);
    std::vector<int2> hitters;
    for (const Handle<Slot>& h : shell->hitterSlots) hitters.push_back(h->position);
    // Sorting by row and then column fixes which cells count as hitters but not the order in which
    // the shell stores them. Two cells on each of the four sides make eight.
    std::sort(hitters.begin(), hitters.end(), [](int2 a, int2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(hitters, (std::vector<int2>{{1, 0}, {2, 0}, {0, 1}, {3, 1}, {0, 2}, {3, 2}, {1, 3}, {2, 3}}))
        << "the eight cells along the sides, never the corners";
}

// The cells are hit as one group for one reason; pearls is the number alive once the field has
// settled.
struct PearlCase {
    const char* name;
    std::vector<int2> cells;
    HitReason reason;
    int pearls;
};

class ShellPearlTest : public BlockerCases<PearlCase> {};

TEST_P(ShellPearlTest, EachHitSendsOnePearl) {
    const PearlCase& c = GetParam();
    BuildRows({"RGBY", "G__R", "B__G", "YRGB"}, {}, Big("Shell", 1, {1, 1}));
    std::vector<Slot*> slots;
    for (const int2& cell : c.cells) slots.push_back(At(cell.x, cell.y));
    // One context with the reason and the whole group serves all the hits, as in Match(), but the
    // reason can be chosen here.
    const HitContext context(c.reason, slots);
    for (Slot* s : slots) s->Hit(context);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Pearls(), c.pearls);
    EXPECT_NE(At(1, 1)->block.get(), nullptr) << "a shell stays for the whole level";
}

// The first two cases hit the same cells. Of these, (1,0) and (2,0) lie along the shell's side and
// (0,0) only touches its corner, so a match sends two pearls, while a bomb beside the shell sends
// none. In the third case the blast lands on three covered cells, and each sends one.
INSTANTIATE_TEST_SUITE_P(
    Hits, ShellPearlTest,
    ::testing::Values(PearlCase{"a match with two chips beside it", {{0, 0}, {1, 0}, {2, 0}}, HitReason::Matching, 2},
                      PearlCase{"the same chips blown by a bomb", {{0, 0}, {1, 0}, {2, 0}}, HitReason::BombExplosion, 0},
                      PearlCase{"a blast over three of its cells", {{1, 1}, {2, 1}, {1, 2}}, HitReason::BombExplosion, 3}),
    [](const auto& info) {
        std::string out;
        // googletest allows only letters, digits and underscores in these names, and they must
        // differ after the replacement too. The cast is needed because std::isalnum is undefined
        // for negative char values.
        for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return out;
    });

TEST_F(BlockerFixture, AShellWithNoPlainChipLeftSendsNothing) {
    // The two stones are the only chips on the field, and neither is a plain one a pearl could go
    // for. The hit therefore returns 0 and both stones must still stand.
    BuildRows({"s__", "s__"}, {}, Big("Shell", 1, {1, 0}));
    auto* shell = dynamic_cast<Shell*>(At(1, 0)->block.get());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(At(1, 0)->Hit(HitContext(HitReason::BombExplosion)), 0);
    EXPECT_FALSE(shell->SendPearl());
    EXPECT_EQ(Pearls(), 0);
    // The shell's cells read 'x' because Chips() looks at a slot's chip and not at its block.
    EXPECT_EQ(Chips(), (std::vector<std::string>{"sxx", "sxx"}));
}

TEST_F(BlockerFixture, ABigObjectThatDoesNotFitIsLeftOut) {
    // From (1,1) the shell would also need column 2 and row 2, which a 2 x 2 field does not have.
    // The loop below makes sure that no slot was given the block before the shell was turned down.
    BuildRows({"RG", "BY"}, {}, Big("Shell", 1, {1, 1}));
    EXPECT_EQ(ILiveContent::Count<Shell>(), 0);
    for (Slot* s : Slot::all()) EXPECT_EQ(s->block.get(), nullptr);
}

// A gummy bear over (0,0)..(1,2) with dirt on one of its cells.
class GummyBearTest : public BlockerFixture {
protected:
    void SetUp() override {
        // The 'd' opens the bottom row, so the dirt lies on (0,0), the bear's anchor. The size of
        // 2 x 3 comes from the prototype.
        BuildRows({"RRGB", "GBRG", "dBGR"}, {}, Big("GummyBear", 2, {0, 0}), GoalRecord("GummyBearGoal", {}));
        // The bear is a modifier and not the slot's block, so chips lie on the cells it covers.
        bear = At(0, 0)->GetModifier<GummyBear>();
        ASSERT_NE(bear, nullptr);
        // Compares addresses without reading the piece. The count is what lets the tests tell one
        // release from two.
        Project::onSlotContentDestroyed().AddListener([this](ISlotContent* p) {
            if (p == bear) ++freed;
        });
    }
    GummyBear* bear = nullptr;
    int freed = 0;
};

TEST_F(GummyBearTest, ItCoversSixCellsColumnByColumn) {
    std::vector<int2> covered;
    for (Slot* s : bear->GetSlots()) covered.push_back(s->position);
    EXPECT_EQ(covered, (std::vector<int2>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    EXPECT_TRUE(bear->Covered());
}

TEST_F(GummyBearTest, HitsWhileDirtCoversACellDoNothingAndTheNextOneAfterFreesIt) {
    EXPECT_EQ(bear->Hit(HitContext(HitReason::BombExplosion)), 0);
    EXPECT_EQ(At(1, 1)->Hit(HitContext(HitReason::BombExplosion)), 1) << "the chip on the cell, not the bear";
    EXPECT_FALSE(bear->destroying());
    // A match from the clean cell beside the dirt cleans it, and the same match then frees the bear.
    Match({{0, 0}, {1, 0}, {2, 0}});
    // Read before any frame has run, so the release has to begin within the match itself.
    EXPECT_TRUE(bear->destroying());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(session->IsCompleteTarget()) << "the last bear completes the goal";
}

TEST_F(GummyBearTest, TwoCoveredCellsHitInOneStepFreeItOnce) {
    // Removes the dirt directly: a match across it would free the bear at once, as the test above
    // shows, and leave nothing for the blast.
    Piece<Dirt>(0, 0)->StartDestroying();
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(bear->Covered());
    const HitContext blast(HitReason::BombExplosion, std::vector<Slot*>{At(0, 1), At(1, 1)});
    std::vector<int> results;
    for (ISlotContent* piece : At(0, 1)->Content())
        if (piece == bear) results.push_back(piece->Hit(blast));
    for (ISlotContent* piece : At(1, 1)->Content())
        if (piece == bear) results.push_back(piece->Hit(blast));
    // Both slots list the same bear, so it is hit twice by one blast. The first hit frees it and
    // returns 10; the second must return 0.
    EXPECT_EQ(results, (std::vector<int>{10, 0}));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(freed, 1) << "counted once";
    // The bear was listed by six slots, and each of them has to let go of it.
    for (Slot* s : Slot::all()) EXPECT_EQ(s->GetModifier<GummyBear>(), nullptr) << s->position;
}

}  // namespace
}  // namespace cascade::testing

namespace cascade::testing {
namespace {

// The level check names a big object that covers a cell without a slot.
struct BigCheckCase {
    const char* name;
    int2 anchor;
    // True when all four cells under the shell have a slot.
    bool fits;
};

class BigObjectCheckTest : public BlockerCases<BigCheckCase> {};

TEST_P(BigObjectCheckTest, TheLevelCheckNamesACoveredCellWithoutASlot) {
    const BigCheckCase& c = GetParam();
    const std::string text = BlockerRowsText({"RGB.", "GBRG", "RGBY"}, {}, Big("Shell", 1, c.anchor));
    // Only the design is loaded and no field is built, so the problem has to be found from the
    // level data alone.
    const LevelDesign design = LevelDesign::LoadFromText(text, "big object check");
    bool named = false;
    // The problem is recognised by a phrase in its message, so rewording that message breaks this
    // test.
    for (const LevelProblem& p : CheckLevelDesign(design))
        if (p.error() && p.message.find("has no slot") != std::string::npos) named = true;
    EXPECT_EQ(named, !c.fits);
}

// The '.' that ends the top row is cell (3,2). A shell at (2,1) covers (2,1), (3,1), (2,2) and
// (3,2), so it meets the hole. At (0,2) it would need row 3, and three rows end at 2.
INSTANTIATE_TEST_SUITE_P(Anchors, BigObjectCheckTest,
                         ::testing::Values(BigCheckCase{"inside", {0, 0}, true}, BigCheckCase{"onto the hole", {2, 1}, false},
                                           BigCheckCase{"over the top", {0, 2}, false}),
                         [](const auto& info) {
                             std::string out;
                             for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return out;
                         });

}  // namespace
}  // namespace cascade::testing
