/*
 * Checks the match-three rule step by step on small boards written as text, top row first. A swap
 * routine exchanges two chips and either takes them back or sets the mode to Matching; the test
 * then runs the matching phase itself, or hands FindSolutions to MatchSolutions. The results show
 * in the slots, in matchDate (one more per match step) and in matchTrick (one more per solution
 * matched). Since refill is not part of these steps, matched cells stay empty and can be checked.
 * The rest covers finding moves, opening colours, combo scores and hints.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include "platform/random.h"
#include "rule_fixture.h"

namespace cascade::testing {

namespace {

using SwapRuleTest = RuleFixture;

// Combinations refer to a bomb by its prototype, which this finds by name.
IChip* Prototype(const char* name) { return Content::GetPrefab<IChip>(name); }

// The cells as a set, for tests that do not care about order. Handles without a piece and pieces
// without a slot are passed over.
std::set<int2> CellsOf(const Solution& s) {
    std::set<int2> cells;
    for (const auto& h : s.contents)
        if (h && h->slot) cells.insert(h->slot->position);
    return cells;
}

}  // namespace

// ---- the swap ----

TEST_F(SwapRuleTest, MoveThatMatchesNothingIsRefusedAndCostsNothing) {
    // The swap turns the bottom row from RYR into YRR and leaves GBG above, so there is no line of
    // three and the chips must go back.
    BuildRows({"GBG",
               "RYR"});
    IChip* red = ChipAt(0, 0);
    IChip* yellow = ChipAt(1, 0);
    int successes = 0;
    Project::onSwapSuccess().AddListener([&] { ++successes; });
    const int moves = session->GetMovesCount();

    ASSERT_TRUE(RunToEnd(swap->SwapByPlayerRoutine(At(0, 0), At(1, 0))));

    EXPECT_EQ(ChipAt(0, 0), red);
    EXPECT_EQ(ChipAt(1, 0), yellow);
    EXPECT_EQ(red->slot.get(), At(0, 0));
    EXPECT_EQ(red->node()->localPosition(), Vector3::zero()) << "the chips stand back at their slots";
    EXPECT_EQ(yellow->node()->localPosition(), Vector3::zero());
    EXPECT_EQ(session->GetMovesCount(), moves);
    EXPECT_EQ(session->swapEvent, 0);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(swap->GetMode(), PlayingMode::Wait);
    EXPECT_FALSE(swap->swaping);
    // Both sounds are expected: the swap really starts and is then taken back, unlike the refusals
    // below, which stay silent.
    EXPECT_EQ(Sounds("SwapBegin"), 1u);
    EXPECT_EQ(Sounds("SwapFailed"), 1u);
}

// The setup breaks one condition of a swap that would otherwise succeed, so the refusal can only
// come from that condition. The swap starts at (1,0), and other is its second slot.
struct SwapRefusalCase {
    const char* name;
    std::function<void(MatchThreeSwapRule&, SessionInfo&)> setup;
    int2 other;
};
using SwapRefusalTest = RuleCases<SwapRefusalCase>;

TEST_P(SwapRefusalTest, IsIgnoredWithoutASound) {
    const SwapRefusalCase& c = GetParam();
    BuildRows({"GRG",
               "RYR"});
    IChip* yellow = ChipAt(1, 0);
    c.setup(*swap, *session);
    // Read after the setup, because one case sets the moves to 0.
    const int moves = session->GetMovesCount();
    ASSERT_TRUE(RunToEnd(swap->SwapByPlayerRoutine(At(1, 0), At(c.other.x, c.other.y))));
    EXPECT_EQ(ChipAt(1, 0), yellow);
    EXPECT_EQ(session->GetMovesCount(), moves);
    EXPECT_EQ(Sounds("SwapBegin"), 0u);
    EXPECT_EQ(Sounds("SwapFailed"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Swap, SwapRefusalTest,
    ::testing::Values(
        SwapRefusalCase{"session not playing", [](auto&, SessionInfo& s) { s.isPlaying = false; }, {1, 1}},
        SwapRefusalCase{"no move left", [](auto&, SessionInfo& s) { s.SetMove(0); }, {1, 1}},
        SwapRefusalCase{"a swap is running", [](MatchThreeSwapRule& r, auto&) { r.swaping = true; }, {1, 1}},
        SwapRefusalCase{"a tutorial allows other cells only",
                        [](auto&, auto&) { Slot::interactive() = std::vector<int2>{{2, 1}}; }, {1, 1}},
        SwapRefusalCase{"a chip is falling", [](auto&, auto&) { Slot::HasSlot(1, 0)->chip()->falling = true; },
                        {1, 1}},
        SwapRefusalCase{"the same slot twice", [](auto&, auto&) {}, {1, 0}},
        SwapRefusalCase{"an empty slot while one-chip swaps are off", [](MatchThreeSwapRule& r, auto&) {
                            // The chip is hidden and also taken out of the slot, which leaves
                            // (1,1) really empty. With one-chip swaps off, both slots need a chip.
                            r.oneChipsSwaps = false;
                            Slot::HasSlot(1, 1)->chip()->Hide();
                            Slot::HasSlot(1, 1)->SetChip(nullptr);
                        }, {1, 1}}),
    CaseName<SwapRefusalCase>);

// The red chip comes down from (1,1) and completes RRR in the bottom row. The swap itself only
// spends the move and sets the mode; the line is still there when it ends.
TEST_F(SwapRuleTest, SuccessfulSwapSpendsAMoveAndStartsMatching) {
    BuildRows({"GRG",
               "RYR"});
    IChip* yellow = ChipAt(1, 0);
    IChip* red = ChipAt(1, 1);
    int successes = 0;
    Project::onSwapSuccess().AddListener([&] { ++successes; });
    const int moves = session->GetMovesCount();

    ASSERT_TRUE(RunToEnd(swap->SwapByPlayerRoutine(At(1, 0), At(1, 1))));

    EXPECT_EQ(ChipAt(1, 0), red);
    EXPECT_EQ(ChipAt(1, 1), yellow);
    EXPECT_EQ(red->node()->localPosition(), Vector3::zero());
    // A falling chip is not counted in a line, so a flag left set here would hide the match the
    // swap has just made.
    EXPECT_FALSE(red->falling) << "a swapped chip is at rest and can be matched at once";
    EXPECT_EQ(session->GetMovesCount(), moves - 1);
    EXPECT_EQ(session->swapEvent, 1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(swap->GetMode(), PlayingMode::Matching);
    // The order is kept, first the slot the swap started from and then its target.
    ASSERT_EQ(MatchThreeSwapRule::lastSwaped().size(), 2u);
    EXPECT_EQ(MatchThreeSwapRule::lastSwaped()[0].get(), At(1, 0));
    EXPECT_EQ(MatchThreeSwapRule::lastSwaped()[1].get(), At(1, 1));
    EXPECT_EQ(Sounds("SwapFailed"), 0u);
}

// With swapOnlyInWaitMode off, a swap may come while the mode is already Matching. It then has to
// match its own line within the swap, so the bottom row is empty although the test runs no
// matching phase.
TEST_F(SwapRuleTest, SwapOutsideWaitResolvesItsOwnSolutionsAtOnce) {
    BuildRows({"GRG",
               "RYR"});
    swap->swapOnlyInWaitMode = false;
    swap->mode = PlayingMode::Matching;
    swap->SwapByPlayer(At(1, 0), Side::Top);
    Frames(30);
    EXPECT_EQ(swap->GetMode(), PlayingMode::Matching);
    EXPECT_EQ(swap->matchTrick, 1) << "the row the swap made is matched at once";
    for (int x = 0; x < 3; ++x) EXPECT_EQ(NameAt(x, 0), "") << "column " << x;
    EXPECT_EQ(NameAt(1, 1), "SimpleChip");

    swap->swapOnlyInWaitMode = true;
    const int moves = session->GetMovesCount();
    swap->SwapByPlayer(At(0, 1), Side::Right);
    Frames(30);
    EXPECT_EQ(session->GetMovesCount(), moves) << "only Wait accepts swaps with this setting";
}

// The routine is started rather than run to its end, so the chips can be looked at halfway. The
// yellow chip moves up and bows to the right, the red one moves down and bows to the left.
TEST_F(SwapRuleTest, ChipsPassEachOtherOnOppositeSidesDuringTheSwap) {
    BuildRows({"GRG",
               "RYR"});
    IChip* yellow = ChipAt(1, 0);
    IChip* red = ChipAt(1, 1);
    const float column = At(1, 0)->node()->position().x;
    swap->StartRoutine(swap->SwapByPlayerRoutine(At(1, 0), At(1, 1)));
    // At 60 frames a second the swap takes 12 frames. Halfway both chips are at about the same
    // height, so only the sideways bow keeps them apart.
    Frames(6);  // half of the 0.2 s swap
    EXPECT_GT(yellow->node()->position().x, column + 0.05f) << "a vertical swap bows the chips sideways";
    EXPECT_LT(red->node()->position().x, column - 0.05f);
    EXPECT_GT(yellow->node()->position().y, At(1, 0)->node()->position().y);
    EXPECT_LT(red->node()->position().y, At(1, 1)->node()->position().y);
}

// The field mixes is the number of TestMix objects the swap should create.
struct MixCase {
    const char* name;
    std::vector<std::string> rows;
    int mixes;
};
using BombMixSwapTest = RuleCases<MixCase>;

// Swapping two bombs uses up both, counts as one match and costs one move. This holds even where
// the pair has no mix prototype: then no object appears, yet the chips still go.
TEST_P(BombMixSwapTest, HidesBothChipsAndWaitsForTheMix) {
    const MixCase& c = GetParam();
    BuildRows(c.rows);
    const int date = swap->matchDate;
    const int moves = session->GetMovesCount();
    ASSERT_TRUE(RunToEnd(swap->SwapByPlayerRoutine(At(0, 0), At(1, 0))));
    EXPECT_EQ(TestMix::made(), c.mixes);
    // Checked as soon as the routine returns, so a swap that ended while its mix was still running
    // would fail here.
    EXPECT_EQ(ILiveContent::Count<TestMix>(), 0) << "the swap ends only once the mix is gone";
    EXPECT_EQ(NameAt(0, 0), "");
    EXPECT_EQ(NameAt(1, 0), "");
    EXPECT_EQ(ChipAt(0, 0), nullptr) << "both chips leave their slots";
    EXPECT_EQ(swap->matchDate, date + 1);
    EXPECT_TRUE(swap->mixTrick);
    EXPECT_EQ(swap->matchTrick, 1);
    EXPECT_EQ(session->GetMovesCount(), moves - 1);
}

INSTANTIATE_TEST_SUITE_P(Swap, BombMixSwapTest,
                         ::testing::Values(MixCase{"a mix object runs", {"rc"}, 1},
                                           MixCase{"the pair matches in either order", {"cr"}, 1},
                                           MixCase{"a row without a mix prototype", {"*+"}, 0}),
                         CaseName<MixCase>);

// ---- bombs from matches ----

struct LineOfFiveCase {
    // The swap from one slot to the other completes five reds in the bottom row, and bomb is the
    // slot in that row where the result belongs.
    const char* name;
    std::vector<std::string> rows;
    int2 from, to;
    int2 bomb;
};
using LineOfFiveTest = RuleCases<LineOfFiveCase>;

// In the first case the blue chip at (4,0) changes places with the red one above, so RRRRB becomes
// RRRRR. The bomb goes to the swapped slot inside the line, whichever slot the swap started from.
// Without a swap, a line of five leaves it in the middle, as the shape cases below show.
TEST_P(LineOfFiveTest, LeavesItsBombInTheSwappedSlot) {
    const LineOfFiveCase& c = GetParam();
    BuildRows(c.rows);
    ASSERT_TRUE(RunToEnd(swap->SwapByPlayerRoutine(Slot::HasSlot(c.from), Slot::HasSlot(c.to))));
    ASSERT_EQ(swap->GetMode(), PlayingMode::Matching);
    // The swap only set the mode, so the matching phase is run by hand here. Gravity is not run,
    // which is why the other four cells are still empty below.
    ASSERT_TRUE(RunToEnd(swap->SessionModes(PlayingMode::Matching)));
    EXPECT_EQ(NameAt(c.bomb.x, c.bomb.y), "ColorBomb");
    EXPECT_EQ(ColorAt(c.bomb.x, c.bomb.y), ItemColor::Red);
    ASSERT_NE(ChipAt(c.bomb.x, c.bomb.y), nullptr);
    // The new bomb carries the date of the current step, which sets it apart from the chips that
    // were there before.
    EXPECT_EQ(ChipAt(c.bomb.x, c.bomb.y)->birthDate, swap->matchDate) << "the step that made it cannot hit it";
    EXPECT_EQ(BornThisStep().size(), 1u);
    for (int x = 0; x < 5; ++x)
        if (x != c.bomb.x) {
            EXPECT_EQ(NameAt(x, 0), "") << "column " << x;
        }
    EXPECT_TRUE(std::none_of(MatchThreeSwapRule::lastSwaped().begin(), MatchThreeSwapRule::lastSwaped().end(),
                             [&](const Handle<Slot>& s) { return s.get() == Slot::HasSlot(c.bomb); }))
        << "the bomb slot leaves the swapped pair";
}

INSTANTIATE_TEST_SUITE_P(
    Swap, LineOfFiveTest,
    ::testing::Values(LineOfFiveCase{"swapped in at the right end", {"GBGBR", "RRRRB"}, {4, 0}, {4, 1}, {4, 0}},
                      LineOfFiveCase{"swapped in at the left end", {"RBGBG", "BRRRR"}, {0, 0}, {0, 1}, {0, 0}},
                      LineOfFiveCase{"swapped in at the middle", {"GBRYG", "RRBRR"}, {2, 0}, {2, 1}, {2, 0}},
                      LineOfFiveCase{"swapped in from above", {"RBGBG", "BRRRR"}, {0, 1}, {0, 0}, {0, 0}}),
    CaseName<LineOfFiveCase>);

// For an empty bomb name the cell is not looked at.
struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    const char* bomb;  // "" for none
    int2 at;
};
using ShapeBombTest = RuleCases<ShapeCase>;

// The combinations are tried in list order and the first that fits wins. Five in a row also has at
// least 4 horizontal pieces, but Lined comes before Horizontal, so it leaves a ColorBomb and not a
// RowBomb.
TEST_P(ShapeBombTest, LeavesTheBombOfTheFirstFittingCombination) {
    const ShapeCase& c = GetParam();
    BuildRows(c.rows);
    ASSERT_TRUE(RunToEnd(swap->MatchSolutions(swap->FindSolutions())));
    const auto born = BornThisStep();
    // Made into a std::string so that the text is compared and not the address of the literal.
    if (std::string(c.bomb).empty()) {
        EXPECT_TRUE(born.empty());
        return;
    }
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born[0]->name(), c.bomb);
    // The slot is checked before it is used: the bomb has to be placed in a slot, not merely
    // created.
    ASSERT_NE(born[0]->slot.get(), nullptr);
    EXPECT_EQ(born[0]->slot->position, c.at);
    EXPECT_EQ(ChipAt(c.at.x, c.at.y), born[0]);
    EXPECT_EQ(ColorAt(c.at.x, c.at.y), ItemColor::Red);
}

// The content's list: Cross ≥ 5 → CrossingBomb, Lined ≥ 5 → ColorBomb, Square ≥ 4 → SquareBomb,
// Horizontal ≥ 4 → RowBomb, Vertical ≥ 4 → ColumnBomb. Nothing was swapped.
INSTANTIATE_TEST_SUITE_P(
    Match, ShapeBombTest,
    ::testing::Values(ShapeCase{"line of three", {"RRR"}, "", {}},
                      ShapeCase{"line of four in a row", {"RRRR"}, "RowBomb", {2, 0}},
                      ShapeCase{"line of four in a column", {"R", "R", "R", "R"}, "ColumnBomb", {0, 2}},
                      ShapeCase{"line of five", {"RRRRR"}, "ColorBomb", {2, 0}},
                      ShapeCase{"L shape at its corner", {"R..", "R..", "RRR"}, "CrossingBomb", {0, 0}},
                      ShapeCase{"T shape at its crossing", {"RRR", ".R.", ".R."}, "CrossingBomb", {1, 2}},
                      ShapeCase{"square", {"RR", "RR"}, "SquareBomb", {0, 0}}),
    CaseName<ShapeCase>);

// In these rows a small letter is a bomb of that colour and a capital one a plain chip.
struct BombOnlyCase {
    const char* name;
    std::vector<std::string> rows;
    bool leavesBomb;
    int2 at;
};
using BombOnlyTest = RuleCases<BombOnlyCase>;

// The new bomb takes the place of a plain chip. RRR puts it in the middle, but Rrr puts it at
// (0,0), where the only plain chip is; rrr offers no place, so no bomb is made, although the line
// still matches.
TEST_P(BombOnlyTest, SolutionOfBombsOnlyLeavesNoBomb) {
    const BombOnlyCase& c = GetParam();
    BuildRows(c.rows);
    // Every shape leaves a bomb under this list, so only the missing plain chip can stop it.
    swap->combinations = {{Prototype("SquareBomb"), Combination::Type::Any, 3}};
    ASSERT_TRUE(RunToEnd(swap->MatchSolutions(swap->FindSolutions())));
    const auto born = BornThisStep();
    ASSERT_EQ(born.size(), c.leavesBomb ? 1u : 0u);
    if (c.leavesBomb) {
        EXPECT_EQ(born[0]->slot->position, c.at);
    }
    EXPECT_EQ(swap->matchTrick, 1) << "the bombs still match";
}

// The case of plain chips is the control: it shows that the replaced list does leave a bomb for a
// line of three.
INSTANTIATE_TEST_SUITE_P(Match, BombOnlyTest,
                         ::testing::Values(BombOnlyCase{"plain chips", {"RRR"}, true, {1, 0}},
                                           BombOnlyCase{"bombs only", {"rrr"}, false, {}},
                                           BombOnlyCase{"one plain chip among bombs", {"rRr"}, true, {1, 0}},
                                           BombOnlyCase{"plain chip at the edge", {"Rrr"}, true, {0, 0}}),
                         CaseName<BombOnlyCase>);

// ---- finding matches ----

TEST_F(SwapRuleTest, SquaresMatchOnlyWhileEnabled) {
    // The red block is only two wide and two high, so no line of three can stand in for the
    // square.
    BuildRows({"RRG",
               "RRB"});
    swap->squares = true;
    const auto s = swap->MatchAnaliz(At(0, 0));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->square);
    EXPECT_FALSE(s->horizontal);
    EXPECT_FALSE(s->vertical);
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(CellsOf(*s), (std::set<int2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(swap->IsThereAnySolutions());

    // The same field without squares must give nothing, both for one anchor and for the check of
    // the whole field.
    swap->squares = false;
    EXPECT_FALSE(swap->MatchAnaliz(At(0, 0)));
    EXPECT_FALSE(swap->IsThereAnySolutions());
}

// From the anchor (1,1) the pieces follow to the right, left, up and down, each arm from near to
// far. The anchor is listed once although it belongs to both lines, so 1 + 1 + 1 + 2 + 1 makes six
// pieces.
TEST_F(SwapRuleTest, SolutionListsAnchorThenArmsOutward) {
    BuildRows({".R.",
               ".R.",
               "RRR",
               ".R."});
    const auto s = swap->MatchAnaliz(At(1, 1));
    ASSERT_TRUE(s);
    const std::vector<int2> expected = {{1, 1}, {2, 1}, {0, 1}, {1, 2}, {1, 3}, {1, 0}};
    std::vector<int2> cells;
    for (const auto& h : s->contents) cells.push_back(h->slot->position);
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(s->potential, 6);
    EXPECT_EQ(s->color, ItemColor::Red);
    EXPECT_EQ(s->position(), (int2{1, 1}));
    EXPECT_TRUE(s->horizontal);
    EXPECT_TRUE(s->vertical);
}

// With the chip at (2,0) falling, the line from (0,0) stops after two pieces and is too short.
// With (3,0) being destroyed instead, three pieces are left and still match.
TEST_F(SwapRuleTest, PiecesThatCannotMatchBreakALine) {
    BuildRows({"RRRR"});
    ChipAt(2, 0)->falling = true;
    const auto s = swap->MatchAnaliz(At(0, 0));
    EXPECT_FALSE(s) << "a falling chip is not part of a line yet";
    // Set back first, so that the second check depends on the piece being destroyed alone.
    ChipAt(2, 0)->falling = false;
    ChipAt(3, 0)->StartDestroying();
    const auto t = swap->MatchAnaliz(At(0, 0));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 3) << "a piece being destroyed ends the line";
}

// The universal chip stands at (2,0), where a red arm and a blue arm meet.
struct UniversalCase {
    const char* name;
    std::vector<std::string> rows;
    ItemColor color;
};
using UniversalAnchorTest = RuleCases<UniversalCase>;

// The anchor is tried with each colour. In the first case red gives a row of three, while blue
// gives a row of three and a column of three that share the anchor, so 3 + 3 - 1 = 5 and blue
// wins.
TEST_P(UniversalAnchorTest, TakesTheLargerSolution) {
    const UniversalCase& c = GetParam();
    BuildRows(c.rows);
    ASSERT_EQ(ColorAt(2, 0), ItemColor::Universal);
    const auto s = swap->MatchAnaliz(At(2, 0));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->color, c.color);
    EXPECT_EQ(s->count, 5);
    // Trying out colours must leave no trace on the chip itself.
    EXPECT_EQ(ColorAt(2, 0), ItemColor::Universal) << "the anchor keeps its colour";
}

INSTANTIATE_TEST_SUITE_P(Match, UniversalAnchorTest,
                         ::testing::Values(UniversalCase{"blue is larger", {"..B", "..B", "RRUBB"}, ItemColor::Blue},
                                           UniversalCase{"red is larger", {"..R", "..R", "RRUBB"}, ItemColor::Red}),
                         CaseName<UniversalCase>);

// The five-piece solution anchored at (1,0) takes its cells first. The lines of three anchored at
// other cells of the T share cells with it and must be dropped, while the blue column shares none
// and is matched in the same step.
TEST_F(SwapRuleTest, MatchSolutionsResolvesTheBestSolutionsThatDoNotOverlap) {
    // A red T (five pieces, overlapping every red line inside it) and a separate blue line.
    BuildRows({"GRGYB",
               "YRYGB",
               "RRRYB"});
    // Otherwise the T would leave a bomb, and its cell would not be empty as the loop below
    // expects.
    swap->combinations.clear();  // no bomb takes the place of a matched chip
    const auto solutions = swap->FindSolutions();
    ASSERT_GT(solutions.size(), 2u) << "every anchor of the T reports its own solution";
    const int date = swap->matchDate;
    ASSERT_TRUE(RunToEnd(swap->MatchSolutions(solutions)));
    EXPECT_EQ(swap->matchDate, date + 1) << "one match step";
    EXPECT_EQ(swap->matchTrick, 2) << "the T and the blue line, nothing else";
    const std::set<int2> matched = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}, {4, 0}, {4, 1}, {4, 2}};
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            const bool hit = matched.count({x, y}) > 0;
            EXPECT_EQ(NameAt(x, y).empty(), hit) << "cell " << x << "," << y;
        }
}

// The solution is found, but MatchSolutions must end without starting a match step. Its date
// therefore stays the same, and so do the chips.
TEST_F(SwapRuleTest, MatchSolutionsDoesNothingWhileTheSessionIsNotPlaying) {
    BuildRows({"RRR"});
    session->isPlaying = false;
    const int date = swap->matchDate;
    ASSERT_TRUE(RunToEnd(swap->MatchSolutions(swap->FindSolutions())));
    EXPECT_EQ(swap->matchDate, date);
    EXPECT_EQ(NameAt(1, 0), "SimpleChip");
}

// ---- moves ----

struct MovesCase {
    // The two slots in the order the rule reports them, and the weight of the move.
    struct Expected {
        int2 from, to;
        int potencial;
    };
    const char* name;
    std::vector<std::string> rows;
    std::vector<Expected> moves;
};
using FindMovesTest = RuleCases<MovesCase>;

// The moves are compared one by one, so their order counts too. IsThereAnyMoves is a separate
// question and has to agree with the list being empty or not.
TEST_P(FindMovesTest, OffersSwapsThatMatchOrMixAndNeverSameColours) {
    const MovesCase& c = GetParam();
    BuildRows(c.rows);
    const auto moves = swap->FindMoves();
    ASSERT_EQ(moves.size(), c.moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(moves[i].from, c.moves[i].from);
        EXPECT_EQ(moves[i].to, c.moves[i].to);
        EXPECT_EQ(moves[i].potencial, c.moves[i].potencial);
        EXPECT_FALSE(moves[i].solution.contents.empty());
    }
    EXPECT_EQ(swap->IsThereAnyMoves(), !c.moves.empty());
}

// A move weighs the sum of what it matches on both sides: in the last case BBB below and RRR above
// give 3 + 3 = 6. A mix weighs 1000, far above these lines, and is offered even when both bombs
// have the same colour.
INSTANTIATE_TEST_SUITE_P(
    Moves, FindMovesTest,
    ::testing::Values(
        // Exchanging two reds of the ready line would "match" again; it is no move.
        MovesCase{"same colours only", {"GBG", "RRR"}, {}},
        MovesCase{"one move", {"YBY", "GRG", "RBR"}, {{{1, 0}, {1, 1}, 3}}},
        MovesCase{"a bomb mix of one colour", {"rc"}, {{{0, 0}, {1, 0}, 1000}}},
        MovesCase{"both sides match", {"RRBG", "BBRY"}, {{{2, 0}, {2, 1}, 6}}}),
    CaseName<MovesCase>);

// FindMoves tries exchanges on the real field, so it has to put back each chip, the chip's link to
// its slot and its position.
TEST_F(SwapRuleTest, FindMovesLeavesTheFieldAsItWas) {
    BuildRows({"YBY",
               "GRG",
               "RBR"});
    // A chip still on its way to its slot (as after a shuffle) keeps its offset through the trials.
    const Vector3 offset{0.1f, 0.2f, 0.0f};
    // This chip belongs to the only possible move, so it surely takes part in a trial. Setting
    // positions to zero afterwards instead of restoring them would lose the offset.
    ChipAt(1, 1)->node()->SetLocalPosition(offset);
    std::vector<IChip*> before;
    for (Slot* s : Slot::all()) before.push_back(s->chip());
    ASSERT_EQ(swap->FindMoves().size(), 1u);
    std::size_t i = 0;
    for (Slot* s : Slot::all()) {
        EXPECT_EQ(s->chip(), before[i++]);
        EXPECT_EQ(s->chip()->slot.get(), s);
        EXPECT_EQ(s->chip()->node()->localPosition(), s == At(1, 1) ? offset : Vector3::zero());
    }
    // Clears the offset set by the test, so that a falling chip in the next frames could only come
    // from the trials.
    ChipAt(1, 1)->node()->SetLocalPosition(Vector3::zero());
    Frames(3);
    for (Slot* s : Slot::all()) EXPECT_FALSE(s->chip()->falling) << "a trial exchange moves nothing";
}

// Both sides of this swap match. The weight adds them, 4 + 3 = 7, but the move keeps only one
// solution, and that must be the red line of four.
TEST_F(SwapRuleTest, MoveKeepsTheLargerSolutionOfItsTwoSlots) {
    // Swapping (2,0) and (2,1): blue makes a line of three below, red a line of four above.
    BuildRows({"RRBR",
               "BBRG"});
    const auto moves = swap->FindMoves();
    // Looked up by its slots, since the test makes no claim about other moves on this field.
    const auto it = std::find_if(moves.begin(), moves.end(),
                                 [](const Move& m) { return m.from == int2{2, 0} && m.to == int2{2, 1}; });
    ASSERT_NE(it, moves.end());
    EXPECT_EQ(it->potencial, 7);
    EXPECT_EQ(it->solution.color, ItemColor::Red);
    EXPECT_EQ(it->solution.count, 4);
}

// ---- opening colours ----

struct ColorCase {
    // The colours to choose from, the neighbours already coloured, and the pass that asks.
    const char* name;
    LevelRule::GenerationType type;
    std::vector<ItemColor> colors;
    std::map<Side, ItemColor> nears;
    // Exactly the result for the all-unknown and final passes; the colours a random pick comes from
    // for the even and odd passes.
    std::vector<ItemColor> expected;
};
// Needs no level or session: the neighbours are handed over as a map, so a bare rule is enough.
class ColorGenerationTest : public ::testing::TestWithParam<ColorCase> {};

// Two passes return the full list of allowed colours, which is compared with its order. The others
// return one random pick, so those are gathered into a set.
TEST_P(ColorGenerationTest, ChoosesColoursThatMakeNoLine) {
    Scene game;  // the generators belong to a running game
    using GT = LevelRule::GenerationType;
    const ColorCase& c = GetParam();
    // A fixed seed makes the picks repeatable from run to run.
    Random::engine().Seed(3);
    MatchThreeSwapRule rule;
    if (c.type == GT::AllUnkonwn || c.type == GT::EvenFinal) {
        EXPECT_EQ(rule.ColorGeneration(c.colors, c.nears, c.type), c.expected);
        return;
    }
    std::set<ItemColor> seen;
    // At most two colours are allowed in the random cases, so 60 picks are plenty to see both.
    // Comparing whole sets catches a forbidden colour as well as one that never comes up.
    for (int i = 0; i < 60; ++i) {
        const auto pick = rule.ColorGeneration(c.colors, c.nears, c.type);
        ASSERT_EQ(pick.size(), 1u);
        seen.insert(pick[0]);
    }
    EXPECT_EQ(seen, std::set<ItemColor>(c.expected.begin(), c.expected.end()));
}

namespace {
constexpr ItemColor R = ItemColor::Red, G = ItemColor::Green, B = ItemColor::Blue, U = ItemColor::Universal;
using GT = LevelRule::GenerationType;
}  // namespace

// In the even case red lies both left and right and is refused, while green lies only on top and
// stays, leaving green and blue. A universal chip on top pairs with the green one below and
// refuses green. If every colour is refused, the random passes still pick one, but the final pass
// returns an empty list.
INSTANTIATE_TEST_SUITE_P(
    Opening, ColorGenerationTest,
    ::testing::Values(
        ColorCase{"straight neighbours are refused", GT::AllUnkonwn, {R, G, B}, {{Side::Right, R}, {Side::Top, G}}, {B}},
        ColorCase{"diagonals do not count", GT::AllUnkonwn, {R, G, B}, {{Side::TopRight, R}, {Side::BottomLeft, G}},
                  {R, G, B}},
        ColorCase{"a universal neighbour refuses all", GT::EvenFinal, {R, G}, {{Side::Left, U}}, {}},
        ColorCase{"even refuses only a colour between two of its kind", GT::EvenSlots, {R, G, B},
                  {{Side::Left, R}, {Side::Right, R}, {Side::Top, G}}, {G, B}},
        ColorCase{"odd with a universal end refuses its partner", GT::OddSlots, {R, G, B},
                  {{Side::Top, U}, {Side::Bottom, G}, {Side::Left, B}}, {R, B}},
        ColorCase{"nothing allowed falls back to any colour", GT::OddSlots, {R, G},
                  {{Side::Left, R}, {Side::Right, R}, {Side::Top, G}, {Side::Bottom, G}}, {R, G}}),
    CaseName<ColorCase>);

// Falling back to any colour must not pick from an empty list, so the even pass has to return
// nothing as well.
TEST(ColorGeneration, NoColoursGiveNothing) {
    MatchThreeSwapRule rule;
    EXPECT_TRUE(rule.ColorGeneration({}, {}, LevelRule::GenerationType::EvenSlots).empty());
    EXPECT_TRUE(rule.ColorGeneration({}, {}, LevelRule::GenerationType::AllUnkonwn).empty());
}

// ---- combo feedback and hints ----

struct ComboCase {
    // The score is the sum of all bonuses expected for that number of matches.
    const char* name;
    int trick;
    int score;
};
using ComboTest = RuleCases<ComboCase>;

// The first match earns nothing, and each further one adds the next bonus: three matches give 1 +
// 10 = 11 and five give 1 + 10 + 100 + 1000 = 1111. RGB has no line, so nothing else adds to the
// score.
TEST_P(ComboTest, GravityAddsTheScoreOfEveryComboPassed) {
    const ComboCase& c = GetParam();
    BuildRows({"RGB"});
    const int before = session->GetScore();
    swap->matchTrick = c.trick;
    ASSERT_TRUE(RunToEnd(swap->SessionModes(PlayingMode::Gravity)));
    EXPECT_EQ(session->GetScore() - before, c.score);
    // Starts the count again, so the next chain is not paid for these matches.
    EXPECT_EQ(swap->matchTrick, 0);
}

// Bonuses of the test content: combo 1, 2combo 10, 3combo 100, 4combo 1000; no 5combo or 6combo.
INSTANTIATE_TEST_SUITE_P(Feedback, ComboTest,
                         ::testing::Values(ComboCase{"no match", 0, 0}, ComboCase{"one match", 1, 0},
                                           ComboCase{"two matches", 2, 1}, ComboCase{"three matches", 3, 11},
                                           ComboCase{"five matches", 5, 1111},
                                           ComboCase{"nine matches, missing bonuses skipped", 9, 1111}),
                         CaseName<ComboCase>);

// The setup runs after the delay is set to 0.5 s, which lets a case overwrite it.
struct HintCase {
    const char* name;
    std::function<void(SessionInfo&, MatchThreeSwapRule&)> setup;
    bool shown;
};
using HintTest = RuleCases<HintCase>;

// The delay is 30 frames. After 20 nothing may flash, and after 40 the three pieces of the only
// move do. The listeners are counted in total, so none may be left from an earlier test.
TEST_P(HintTest, FlashesTheSolutionOfAMoveAfterTheDelay) {
    const HintCase& c = GetParam();
    BuildRows({"YBY", "GRG", "RBR"});
    swap->hint_delay = 0.5f;
    c.setup(*session, *swap);
    ASSERT_TRUE(RunToEnd(swap->SessionModes(PlayingMode::Wait)));
    Frames(20);
    EXPECT_EQ(Project::onSwapSuccess().listenerCount(), 0u) << "nothing before the delay";
    Frames(20);
    // Each flashing piece listens for the next successful swap to stop.
    EXPECT_EQ(Project::onSwapSuccess().listenerCount(), c.shown ? 3u : 0u);
}

// An empty list of allowed cells is still a restriction, unlike having no list. A delay of 0 turns
// hints off instead of showing them at once.
INSTANTIATE_TEST_SUITE_P(
    Hint, HintTest,
    ::testing::Values(HintCase{"idle for the delay", [](SessionInfo&, MatchThreeSwapRule&) {}, true},
                      HintCase{"hints off", [](SessionInfo& s, MatchThreeSwapRule&) { s.settings.showHints = false; },
                               false},
                      HintCase{"a tutorial restricts input",
                               [](SessionInfo&, MatchThreeSwapRule&) { Slot::interactive() = std::vector<int2>{}; }, false},
                      HintCase{"hints disabled by the delay", [](SessionInfo&, MatchThreeSwapRule& r) { r.hint_delay = 0; },
                               false}),
    CaseName<HintCase>);

// The mode leaves Wait after 10 frames and is back after 20, both before the 30 frames of the
// delay. The old hint must notice the gap and not just look at the mode when its time is up.
TEST_F(SwapRuleTest, HintIsDroppedWhenTheModeLeavesWaitFirst) {
    BuildRows({"YBY", "GRG", "RBR"});
    swap->hint_delay = 0.5f;
    ASSERT_TRUE(RunToEnd(swap->SessionModes(PlayingMode::Wait)));
    Frames(10);
    swap->mode = PlayingMode::Matching;
    Frames(10);
    // Set directly and not through SessionModes, so no new hint is started. Any listener seen
    // after the next 40 frames would belong to the old one.
    swap->mode = PlayingMode::Wait;
    Frames(40);
    EXPECT_EQ(Project::onSwapSuccess().listenerCount(), 0u) << "a new Wait phase brings its own hint";
}

}  // namespace cascade::testing
