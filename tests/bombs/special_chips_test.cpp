// The special chips: dynamite counting down to the end of the level, the pearl matching every colour,
// the life buoy of the flood goal; and a saved field of bombs resuming as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bombs/bomb_fixture.h"
#include "bombs/dynamite.h"
#include "bombs/node_bomb.h"
#include "bombs/special_chips.h"
#include "level/level_assistant.h"
#include "rules/match_three_swap_rule.h"
#include "session/goals/flood_goal.h"

namespace cascade::testing {
namespace {

// Steps the reaction frame by frame to its end; its result, if it gave one.
std::optional<ReactionResult> React(BombFixture& fixture, Scene& scene, Routine routine, const std::function<void()>& frame) {
    // A later value replaces an earlier one, and a reaction that gives none leaves this empty,
    // which the countdown cases compare with std::nullopt.
    std::optional<ReactionResult> result;
    // The routine steps before the frame runs, so each step sees the scene time left by the frame
    // before. The cap of 600 steps keeps a reaction that never ends from hanging the test.
    for (int i = 0; i < 600 && routine.Step(scene.time()); ++i) {
        if (auto value = routine.TakeValue<ReactionResult>()) result = value;
        frame();
    }
    (void)fixture;
    return result;
}

struct CountdownCase {
    const char* name;
    // Counter set before the reaction, and the one expected after a single run of it.
    int layer;
    int layerAfter;
    bool explodes;
};

class DynamiteCountdownTest : public BombCases<CountdownCase> {};

TEST_P(DynamiteCountdownTest, EachMoveLowersTheCounterAndTheLastMoveEndsTheLevel) {
    const CountdownCase& c = GetParam();
    BuildRows({"RDG"});
    auto* dynamite = PieceAt<Dynamite>(1, 0);
    ASSERT_NE(dynamite, nullptr);
    // Overrides whatever counter the built piece has, so the case alone decides how far it is from
    // zero.
    dynamite->SetLayer(c.layer);
    const int moves = session->GetMovesCount();
    // With one move or fewer left, running out of moves would say little about the explosion
    // burning them.
    ASSERT_GT(moves, 1);
    DynamiteReaction reaction;
    const auto result = React(*this, scene, reaction.React(), [&] { Frames(1); });
    EXPECT_EQ(dynamite->layer(), c.layerAfter);
    if (c.explodes) {
        EXPECT_EQ(result, ReactionResult::Gravity);
        EXPECT_TRUE(session->OutOfLimit()) << "every remaining move is burned";
        EXPECT_EQ(ChipAt(1, 0), dynamite) << "exploding removes no piece";
    } else {
        // Above zero the reaction only lowers the counter: it yields no result and spends no move
        // itself.
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(session->GetMovesCount(), moves);
    }
}

// The boundary lies between 1 and 2: 1 drops to 0 and explodes, 2 drops to 1 and stays.
INSTANTIATE_TEST_SUITE_P(Counters, DynamiteCountdownTest,
                         ::testing::Values(CountdownCase{"last move", 1, 0, true},
                                           CountdownCase{"two moves left", 2, 1, false},
                                           CountdownCase{"many moves left", 9, 8, false}),
                         CaseName<CountdownCase>);

TEST_F(BombFixture, AnyHitDefusesADynamiteForTenPoints) {
    BuildRows({"RDG"});
    auto* dynamite = PieceAt<Dynamite>(1, 0);
    ASSERT_NE(dynamite, nullptr);
    // A counter well above zero shows that the hit defuses the piece whatever is left on it.
    dynamite->SetLayer(7);
    const int score = session->GetScore();
    EXPECT_EQ(At(1, 0)->Hit(HitContext{}), 1);
    // The cell and the score are read only once the field has settled, after the hit has run its
    // course.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ChipAt(1, 0), nullptr);
    EXPECT_EQ(session->GetScore(), score + 10);
}

TEST_F(BombFixture, ADynamiteMadeInPlayDrawsItsCounterFromItsRange) {
    BuildRows({"RGB"});
    // No colour and no counter are given here, so both checks below look at what the piece
    // received while being added.
    auto* made = dynamic_cast<Dynamite*>(field->Add(Content::GetPrefab<ISlotContent>("Dynamite"), At(1, 0), ItemColor::Unknown));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->randomLayerRange.IsInRange(made->layer())) << made->layer();
    EXPECT_TRUE(ItemColorUtils::IsPhysicalColor(made->color()));
}

struct PearlCase {
    const char* name;
    const char* row;
    bool matches;
};

class PearlMatchTest : public BombCases<PearlCase> {};

TEST_P(PearlMatchTest, APearlCompletesALineOfAnyColour) {
    // The row is one cell high, so a match can only run across it.
    BuildRows({GetParam().row}, "", "SwapRule");
    EXPECT_EQ(rule->IsThereAnySolutions(), GetParam().matches);
}

// In "RRPG" the pearl stands in as the third red. In "RGPB" both runs of three, R G P and G P B,
// hold two different plain colours, so the pearl cannot complete either.
INSTANTIATE_TEST_SUITE_P(Rows, PearlMatchTest,
                         ::testing::Values(PearlCase{"red pair then pearl", "RRPG", true},
                                           PearlCase{"pearl between greens", "GPGB", true},
                                           PearlCase{"pearl then blue pair", "PBBY", true},
                                           PearlCase{"yellow pair then pearl", "YYPB", true},
                                           PearlCase{"two colours beside a pearl", "RGPB", false}),
                         CaseName<PearlCase>);

TEST_F(BombFixture, APearlStaysUniversal) {
    BuildRows({"PR"});
    auto* pearl = PieceAt<Pearl>(0, 0);
    ASSERT_NE(pearl, nullptr);
    ISlotContent::Repaint(pearl, ItemColor::Red);
    EXPECT_EQ(pearl->color(), ItemColor::Universal);
    // Asks the slot for its colour rather than the chip, so the universal colour has to come
    // through the slot too.
    for (ItemColor c : ItemColorUtils::physiscalColors) EXPECT_TRUE(ItemColorUtils::IsMatchWith(At(0, 0)->color(), c));
}

TEST_F(BombFixture, ALifeBuoyBelongsToTheFloodGoalOnly) {
    BuildRows({"LR"});
    const auto* buoy = PieceAt<LifeBuoyChip>(0, 0);
    ASSERT_NE(buoy, nullptr);
    FloodGoal flood;
    ILevelGoal other;
    EXPECT_TRUE(buoy->IsCompatibleWithGoal(&flood));
    EXPECT_FALSE(buoy->IsCompatibleWithGoal(&other));
    // Having no goal at all counts as incompatible, the same as having a different one.
    EXPECT_FALSE(buoy->IsCompatibleWithGoal(nullptr));
}

// Save and resume --------------------------------------------------------------------------------

// Every slot's chip with its colour and, for the kinds that keep them, target colour and counter.
std::string BombFieldText() {
    std::string out;
    for (Slot* slot : Slot::all()) {
        // The position is written even for a slot without a chip, so a piece lost on resuming
        // changes the text. Comparing two texts also relies on the slots being listed in the same
        // order.
        out += slot->position.ToString();
        if (IChip* chip = slot->chip()) {
            out += chip->name();
            if (const IColored* c = chip->colored()) out += fmt::format(":{}", static_cast<int>(c->color()));
            if (const auto* gray = dynamic_cast<const NodeGrayBomb*>(chip)) out += fmt::format(" target {}", static_cast<int>(gray->targetCol));
            if (const auto* dynamite = dynamic_cast<const Dynamite*>(chip)) out += fmt::format(" layer {}", dynamite->layer());
        }
        out += ";";
    }
    return out;
}

TEST_F(BombFixture, ASavedSessionWithBombsResumesWithTheSameBombsColoursAndCounters) {
    // Rows are given top first, so "SkNq" is y = 2 and "LngR" is y = 0: the dynamite is at (0, 1)
    // and the gray node bomb at (3, 2).
    BuildRows({"SkNq", "D>oP", "LngR"});
    PieceAt<Dynamite>(0, 1)->SetLayer(6);
    // Repainting this bomb changes its target and not its own colour: the text below expects
    // colour 100 with target 3.
    ISlotContent::Repaint(PieceAt<NodeGrayBomb>(3, 2), ItemColor::Yellow);
    ISlotContent::Repaint(ChipAt(0, 2), ItemColor::Green);
    ISlotContent::Repaint(ChipAt(1, 2), ItemColor::Blue);
    const std::string saved = BombFieldText();
    // These four checks prove that the changed values reached the text; without them two texts
    // that both lacked a value would compare equal.
    ASSERT_NE(saved.find("NodeGrayBomb:100 target 3"), std::string::npos) << saved;
    ASSERT_NE(saved.find("Dynamite:0 layer 6"), std::string::npos) << saved;
    ASSERT_NE(saved.find("SimpleBomb:1;"), std::string::npos) << saved;
    ASSERT_NE(saved.find("RocketChip:2;"), std::string::npos) << saved;

    // The design is listed before the session is read back from text, as a clone independent of
    // the session about to be replaced.
    world.levels().designs.push_back(std::make_shared<LevelDesign>(session->design().Clone()));
    const std::string text = session->ToXml();
    // The old field goes before the new one is built, so the final text describes rebuilt pieces
    // and not survivors.
    field->RemoveField();
    Frames(1);
    std::shared_ptr<SessionInfo> resumed = SessionInfo::FromXml(text);
    ASSERT_NE(resumed, nullptr);
    SessionInfo::SetCurrent(resumed);
    // The rule is passed as a raw pointer owned by the resumed session, so the fixture takes over
    // that session next to keep the rule alive beyond this test's local pointer.
    LevelRule::SetCurrent(resumed->rule.get());
    session = resumed;
    ASSERT_TRUE(RunFramesToEnd(Host(), field->CreateField()));
    EXPECT_EQ(BombFieldText(), saved);
}

}  // namespace
}  // namespace cascade::testing

namespace cascade::testing {
namespace {

// A pearl swapped with a chip its line needs: the swap matches, though both chips were carried and
// their own motion saw them move.
TEST_F(BombFixture, APearlSwappedIntoALineThatNeedsTheOtherChipMatches) {
    // The bottom row R P S becomes P R S after the swap. With two rows, no column is long enough
    // for a line of three, so the line has to run across.
    BuildRows({"GBY", "RPS"}, "", "SwapRule");
    auto* swap = dynamic_cast<MatchThreeSwapRule*>(rule);
    ASSERT_NE(swap, nullptr);
    session->isPlaying = true;
    const int swaps = session->swapEvent;
    ASSERT_TRUE(RunToEnd(Host(), swap->SwapByPlayerRoutine(At(0, 0), At(1, 0))));
    EXPECT_NE(session->swapEvent, swaps) << "the swap was taken";
    // The pearl started in this cell, so finding it here again would mean the swap was undone. An
    // emptied cell passes as well, since casting null gives null.
    EXPECT_EQ(dynamic_cast<Pearl*>(ChipAt(1, 0)), nullptr) << "the pearl did not swing back";
}

}  // namespace
}  // namespace cascade::testing
