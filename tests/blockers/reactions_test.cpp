// The end-of-move reactions on fields of blockers: ice and lava spreading, water swallowing, rivers
// carrying, ingredients collected, life buoys refilled; and teleports moving chips while the field
// falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "blockers/blocker_fixture.h"
#include "blockers/ice.h"
#include "blockers/ingredient.h"
#include "blockers/river.h"
#include "blockers/soda_goal_reaction.h"
#include "blockers/stone_chip.h"
#include "blockers/teleport.h"
#include "bombs/special_chips.h"
#include "session/goals/ingredients_goal.h"

namespace cascade::testing {
namespace {

// Draws small fields from text rows, runs one reaction on them by hand or lets a few frames of
// gravity pass, and compares the chips, counts and events with what is expected. Rows are written
// top first while y counts upwards, so the last row is y = 0. A test builds the field, sets any
// flag or mode the rule would have set, runs the reaction, and settles the field where chips have
// to come to rest before it is read. Parameterised cases carry readable descriptions, which are
// turned into identifiers here because GoogleTest accepts only letters, digits and underscores in
// them.
std::string Name(const std::string& text) {
    std::string out;
    for (char ch : text) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

// Pieces already on their way out are skipped, so a count taken while one is still being removed
// shows only what will remain.
int IceCount() { return ILiveContent::Count<Ice>([](const Ice* i) { return !i->destroying(); }); }
int LavaCount() { return ILiveContent::Count<LavaChip>([](const LavaChip* l) { return !l->destroying(); }); }

// Ice and lava grow onto one neighbouring chip, unless one of them broke since the last look.
struct SpreadCase {
    const char* name;
    std::vector<std::string> rows;
    // Copied into the crushed flag before the reaction runs, standing in for a real break during
    // the move.
    bool brokenThisMove;
    // Pieces the reaction should add to those the rows already hold: one ice in the rows and a
    // value of 1 mean two afterwards.
    int grown;
};

class SpreadTest : public BlockerCases<SpreadCase> {};

// The return value is checked along with the count: growth must give a result, and no growth must
// give none. The flag has to end up cleared in every case, even where it was never set.
TEST_P(SpreadTest, IceGrowsOnlyAfterAMoveInWhichNoneBroke) {
    const SpreadCase& c = GetParam();
    BuildRows(c.rows);
    const int before = IceCount();
    Blockers::Flags().iceCrushed = c.brokenThisMove;
    IceReaction reaction;
    const auto result = React(reaction.React());
    EXPECT_EQ(IceCount(), before + c.grown);
    EXPECT_EQ(result.has_value(), c.grown > 0);
    EXPECT_FALSE(Blockers::Flags().iceCrushed) << "the flag is cleared, so ice grows after the next move";
}

TEST_P(SpreadTest, LavaGrowsOnlyAfterAMoveInWhichNoneBroke) {
    const SpreadCase& c = GetParam();
    std::vector<std::string> rows = c.rows;
    // The table is written for ice; swapping the letters runs the same fields with lava.
    for (std::string& row : rows)
        for (char& ch : row)
            if (ch == 'I') ch = 'l';
    BuildRows(rows);
    const int before = LavaCount();
    Blockers::Flags().lavaCrushed = c.brokenThisMove;
    LavaChipReaction reaction;
    React(reaction.React());
    EXPECT_EQ(LavaCount(), before + c.grown);
    EXPECT_FALSE(Blockers::Flags().lavaCrushed);
}

// In the last case the piece at (1, 1) has blockers to the left, to the right and above, and an
// empty cell below. Growth needs a neighbouring chip, so an empty cell does not help it.
INSTANTIATE_TEST_SUITE_P(Fields, SpreadTest,
                         ::testing::Values(SpreadCase{"beside chips", {"RGB", "GIR", "BRG"}, false, 1},
                                           SpreadCase{"after one broke", {"RGB", "GIR", "BRG"}, true, 0},
                                           SpreadCase{"walled in by blockers and holes", {"_U_", "UIU", "._."}, false, 0}),
                         [](const auto& info) { return Name(info.param.name); });

// Here the flag is raised by the game and not by the test: the reds at (1, 0) to (3, 0) are
// matched, and the lava at (0, 0) touches the end of that run and breaks.
TEST_F(BlockerFixture, LavaBrokenInAMoveSetsTheFlagSoItDoesNotGrow) {
    BuildRows({"GBGB", "lRRR"});
    Match({{1, 0}, {2, 0}, {3, 0}});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LavaCount(), 0);
    EXPECT_TRUE(Blockers::Flags().lavaCrushed);
}

TEST_F(BlockerFixture, GrownLavaReplacesTheChipWithoutDestroyingIt) {
    BuildRows({"lR"});
    int destroyed = 0;
    Project::onSlotContentDestroyed().AddListener([&destroyed](ISlotContent*) { ++destroyed; });
    int prepared = 0;
    // Both stages of destruction are watched, since a listener to either one would otherwise take
    // the covered chip for a destroyed one. The test expects the sum of the two counters to stay
    // at zero.
    Project::onSlotContentPrepareToDestroy().AddListener([&prepared](ISlotContent*) { ++prepared; });
    LavaChipReaction reaction;
    EXPECT_EQ(React(reaction.React()), ReactionResult::Gravity);
    EXPECT_EQ(Chips(), (std::vector<std::string>{"ll"}));
    EXPECT_EQ(destroyed + prepared, 0) << "the chip lava grows onto raises no destruction event";
}

// Water swallows every chip standing on it, without points or events; a blocker keeps it out.
TEST_F(BlockerFixture, WaterSwallowsChipsButNotUnderABlocker) {
    // Water lies at (0, 1), (1, 1) and (1, 0), with ice over the last. The two upper chips vanish,
    // shown as x, and the iced one at (1, 0) is kept.
    BuildRows({"wwR", "RwR"}, {{{1, 0}, PieceText("Ice", 1)}});
    const int score = session->GetScore();
    int destroyed = 0;
    Project::onSlotContentDestroyed().AddListener([&destroyed](ISlotContent*) { ++destroyed; });
    WaterReaction reaction;
    EXPECT_EQ(React(reaction.React()), ReactionResult::Gravity);
    EXPECT_EQ(Chips(), (std::vector<std::string>{"xxR", "RRR"})) << "the chip under the ice stays";
    EXPECT_EQ(session->GetScore(), score);
    EXPECT_EQ(destroyed, 0);
    // The iced water cell still holds its chip, yet it must not count as work to do: a result here
    // would ask for another fall with nothing changed.
    WaterReaction again;
    EXPECT_EQ(React(again.React()), std::nullopt) << "nothing left to swallow";
}

// Rivers carry chips one cell along closed loops only.
struct RiverCase {
    const char* name;
    std::vector<std::string> rows;
    // Chips expected once the field has settled, written top row first like the rows above.
    std::vector<std::string> after;
    std::vector<Extra> extras = {};
};

class RiverTest : public BlockerCases<RiverCase> {};

TEST_P(RiverTest, ChipsMoveOneCellAlongLoops) {
    const RiverCase& c = GetParam();
    BuildRows(c.rows, c.extras);
    RiverReaction reaction;
    React(reaction.React());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Chips(), c.after);
}

// In the square loop yellow goes from (0, 1) to (0, 0), red to (1, 0), green to (1, 1) and blue to
// (0, 1), which reads BG over YR. In the third case the green chip at (0, 0) points into the loop,
// but nothing flows back to its cell, so it stays put. In the last, ice on one cell holds all four
// chips, not just its own.
INSTANTIATE_TEST_SUITE_P(
    Fields, RiverTest,
    ::testing::Values(
        // v (yellow) at (0,1) flows down, > (red) at (0,0) right, ^ (green) at (1,0) up, < (blue) at (1,1) left.
        RiverCase{"a square loop turns", {"v<", ">^"}, {"BG", "YR"}},
        RiverCase{"a straight run to a plain cell stays", {">>>R"}, {"RRRR"}},
        RiverCase{"a tail onto a loop leaves the tail", {"v<", ">^", "^."}, {"BG", "YR", "G."}},
        RiverCase{"a blocker on a river cell stops its loop", {"v<", ">^"}, {"YB", "RG"}, {{{1, 1}, PieceText("Ice", 1)}}}),
    [](const auto& info) { return Name(info.param.name); });

TEST_F(BlockerFixture, ARiverCarriesAChipOverAWall) {
    BuildRows({"v<", ">^"});
    // A wall between the two lower cells cuts their links.
    At(0, 0)->SetNearSlot(Side::Right, nullptr);
    // The link is cut from both sides, so neither cell knows the other as a neighbour. The
    // expected rows are still those of the open loop, so a river has to find its next cell without
    // these links.
    At(1, 0)->SetNearSlot(Side::Left, nullptr);
    RiverReaction reaction;
    React(reaction.React());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Chips(), (std::vector<std::string>{"BG", "YR"})) << "the red chip crossed the wall";
}

// Teleports: a chip resting on one goes to its target while the field falls, either way round.
struct TeleportCase {
    const char* name;
    std::vector<std::string> rows;
    int2 from;
    int2 to;
    // When false, the chip must still be on the teleport after the frames have run.
    bool moves;
};

class TeleportTest : public BlockerCases<TeleportCase> {};

TEST_P(TeleportTest, AChipOnATeleportGoesToItsTarget) {
    const TeleportCase& c = GetParam();
    BuildRows(c.rows, {{c.from, fmt::format(R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="{}"/></c>)x", c.to.ToString())}});
    IChip* chip = ChipAt(c.from.x, c.from.y);
    ASSERT_NE(chip, nullptr);
    ASSERT_NE(Piece<Teleport>(c.from.x, c.from.y), nullptr);
    // Teleports work during the fall, so the session is marked as playing and the rule put into
    // gravity by hand before frames run.
    session->isPlaying = true;
    rule->mode = PlayingMode::Gravity;
    Frames(2);
    // Pointers are compared, not colours: the very same chip must arrive, and it must no longer be
    // found at the start.
    EXPECT_EQ(ChipAt(c.to.x, c.to.y) == chip, c.moves);
    EXPECT_EQ(ChipAt(c.from.x, c.from.y) == chip, !c.moves);
}

INSTANTIATE_TEST_SUITE_P(Links, TeleportTest,
                         ::testing::Values(TeleportCase{"to a higher cell", {"_.", "Bt"}, {1, 0}, {0, 1}, true},
                                           TeleportCase{"to a lower cell", {"t.", "B_"}, {0, 1}, {1, 0}, true},
                                           TeleportCase{"into a full cell", {"RG", "Bt"}, {1, 0}, {0, 1}, false},
                                           TeleportCase{"into a blocked cell", {"UG", "Bt"}, {1, 0}, {0, 1}, false}),
                         [](const auto& info) { return Name(info.param.name); });

// The chip starts at (1, 0), is sent to (0, 1), and stands there on a teleport leading back to (1,
// 0). Were it passed on again it would bounce for ever and the fall would not end.
TEST_F(BlockerFixture, TwoTeleportsLeadingToEachOtherPassAChipOnce) {
    const auto to = [](const char* cell) {
        return fmt::format(R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="{}"/></c>)x", cell);
    };
    BuildRows({"_.", "Bt"}, {{{1, 0}, to("(0, 1)")}, {{0, 1}, to("(1, 0)")}});
    IChip* chip = ChipAt(1, 0);
    session->isPlaying = true;
    rule->mode = PlayingMode::Gravity;
    // Far more frames than the two a single passage needs, so that a return trip would show.
    Frames(60);
    EXPECT_EQ(ChipAt(0, 1), chip) << "it went through once and stays";
    EXPECT_FALSE(chip->falling) << "so the field can settle";
}

struct LostTeleportCase {
    const char* name;
    const char* teleport;
};

class LostTeleportTest : public BlockerCases<LostTeleportCase> {};

// The teleport is dropped while the field is being built, so no frame has to run. The count over
// the whole field shows that it was not merely moved to another cell.
TEST_P(LostTeleportTest, ATeleportWithNowhereToLeadLeavesTheField) {
    BuildRows({".G", "Bt"}, {{{1, 0}, GetParam().teleport}});
    EXPECT_EQ(Piece<Teleport>(1, 0), nullptr);
    EXPECT_EQ(ILiveContent::Count<Teleport>(), 0);
    EXPECT_NE(ChipAt(1, 0), nullptr) << "the chip on it stays";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LostTeleportTest,
    ::testing::Values(LostTeleportCase{"into a hole", R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="(0, 1)"/></c>)x"},
                      LostTeleportCase{"onto itself", R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="(1, 0)"/></c>)x"},
                      LostTeleportCase{"without a target", R"x(<c name="Teleport" type="2"/>)x"}),
    [](const auto& info) { return Name(info.param.name); });

// Ingredients: collected on holders, the field falls, and the reaction looks again.
TEST_F(BlockerFixture, IngredientsOnHoldersAreCollectedAndTheReactionAsksToRunAgain) {
    // H stands for an ingredient already on a holder, i for one without. Only the first can be
    // collected in the first run, which takes the goal from 2 to 1.
    BuildRows({"iR", "HR"}, {}, "", GoalRecord("IngredientsGoal", {{"target", 2}, {"active", 2}}));
    int collected = 0;
    Project::onSlotContentDestroyed().AddListener([&collected](ISlotContent* p) {
        if (dynamic_cast<IngredientChip*>(p)) ++collected;
    });
    IngredientReaction reaction;
    EXPECT_EQ(React(reaction.React()), ReactionResult::GravityAndRepeate);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(IngredientsGoal::targetCount(), 1) << "the goal counts the collected ingredient";
    // The second ingredient falls onto the holder; the rerun collects it, the third run finds none.
    At(0, 0)->SetChip(ChipAt(0, 1));
    IngredientReaction rerun;
    EXPECT_EQ(React(rerun.React()), ReactionResult::GravityAndRepeate);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(collected, 2);
    // With no ingredient left the reaction gives no result, and that is what ends the repetition.
    IngredientReaction last;
    EXPECT_EQ(React(last.React()), std::nullopt);
}

TEST_F(BlockerFixture, IngredientsFallThroughATeleportToTheirHolder) {
    // The column at x = 1 ends in a teleport (over an undead blocker) into the top of column x = 0,
    // whose bottom cell is a holder.
    const std::string teleport = R"x(<c name="Teleport" type="2"><p name="target" value="0" coord="(0, 2)"/></c>)x";
    // The ingredient falls from (1, 2) to (1, 1), passes to (0, 2), and drops through (0, 1) to
    // the holder at (0, 0). The blocker at (1, 0) keeps it from falling past the teleport.
    BuildRows({"_i", "__", "_U"}, {{{1, 1}, teleport}, {{0, 0}, PieceText("IngredientHolder", 2)}});
    session->isPlaying = true;
    rule->mode = PlayingMode::Gravity;
    // Reaching the cell is not enough; the wait also asks that the chip has stopped falling. The
    // limit of 600 frames ends the wait if it never arrives.
    scene.RunUntil([&] { return dynamic_cast<IngredientChip*>(ChipAt(0, 0)) && !ChipAt(0, 0)->falling; }, 600, clock);
    ASSERT_NE(dynamic_cast<IngredientChip*>(ChipAt(0, 0)), nullptr) << Chips()[0] << "/" << Chips()[1] << "/" << Chips()[2];
    rule->mode = PlayingMode::Reaction;
    IngredientReaction reaction;
    EXPECT_EQ(React(reaction.React()), ReactionResult::GravityAndRepeate);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ILiveContent::Count<IngredientChip>([](const IngredientChip* i) { return !i->destroying(); }), 0);
}

// Flood levels keep two life buoys in play.
TEST_F(BlockerFixture, TheSodaReactionAddsTwoBuoysOnlyWhenNoneIsLeft) {
    BuildRows({"RGBY", "GBYR"});
    SodaGoalReaction reaction;
    // The reaction is run by hand even though it calls itself unsuitable: whether a session wants
    // it and what it does when run are separate questions.
    EXPECT_FALSE(reaction.IsSuitable()) << "no flood goal in this session";
    React(reaction.React());
    EXPECT_EQ(ILiveContent::Count<LifeBuoyChip>(), 2);
    SodaGoalReaction again;
    React(again.React());
    // A second run that ignored the buoys in play would bring the total to 4.
    EXPECT_EQ(ILiveContent::Count<LifeBuoyChip>(), 2) << "buoys in play: none added";
}

}  // namespace
}  // namespace cascade::testing
