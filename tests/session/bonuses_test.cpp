// The completion bonuses that turn the moves left into bombs and air strikes, one run at a time on a
// small field. The rule is the stub rule and the session is not playing, so nothing falls: what a
// blast clears stays empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bombs/simple_bomb.h"
#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "core/object_tag.h"
#include "platform/render/sprite.h"
#include "platform/scene/routine_host.h"
#include "rules/match_three_swap_rule.h"
#include "session/bonuses.h"
#include "support/field_fixture.h"

namespace cascade::testing {
namespace {

// The prototypes come in groups that differ in one setting each. "Bombs" sends a "Flight" for each
// bomb and "BombsAtOnce" leaves nodeEffect out, while "NoBombKinds" has no bombTypes to choose
// from. The three air strikes differ in bombsCount alone. The "Icon" node under "Flight" has to
// keep its name and its Sprite, because the flight test looks it up to read the tint.
constexpr const char* kBonusContent = R"x(<content>
  <prototype name="Slot"><part class="Slot"/></prototype>
  <prototype name="SimpleChip"><part class="SimpleChip"/></prototype>
  <prototype name="Ice"><part class="TestIce"/></prototype>
  <prototype name="SimpleBomb"><part class="SimpleBomb"/></prototype>
  <prototype name="Flight">
    <part class="CollectionEffect" speed="(4,4)"/>
    <node name="Icon"><part class="Sprite"/><part class="ItemColorTint"/></node>
  </prototype>
  <prototype name="Rocket"><part class="RocketEffect" speed="(30,30)"/></prototype>
  <prototype name="Bombs">
    <part class="BombsBonus" bombsCount="10" nodeEffect="Flight"><bombTypes><item>SimpleBomb</item></bombTypes></part>
  </prototype>
  <prototype name="BombsAtOnce">
    <part class="BombsBonus" bombsCount="10"><bombTypes><item>SimpleBomb</item></bombTypes></part>
  </prototype>
  <prototype name="NoBombKinds"><part class="BombsBonus" bombsCount="10" nodeEffect="Flight"/></prototype>
  <prototype name="Airstrike1"><part class="AirstrikeBonus" bombsCount="1" rocketEffect="Rocket"/></prototype>
  <prototype name="Airstrike3"><part class="AirstrikeBonus" bombsCount="3" rocketEffect="Rocket"/></prototype>
  <prototype name="Airstrike10"><part class="AirstrikeBonus" bombsCount="10" rocketEffect="Rocket"/></prototype>
  <prototype name="StubRule"><part class="StubRule"/></prototype>
  <prototype name="SwapRule"><part class="MatchThreeSwapRule"/></prototype>
  <prototype name="AutoPlay"><part class="AutoPlayBonus"/></prototype>
</content>)x";

// Rows top first: R G B Y plain chips, I an ice blocker with nothing under it, . no slot.
std::string RowsText(const std::vector<std::string>& rows, const char* rule = "StubRule") {
    const int h = static_cast<int>(rows.size());
    int w = 0;
    std::string slots;
    for (int y = 0; y < h; ++y) {
        // The text lists the top row first while y counts up from the bottom, so the index is
        // turned round: with two rows, y = 0 reads rows[1] and y = 1 reads rows[0].
        const std::string& row = rows[static_cast<std::size_t>(h - 1 - y)];
        // The longest row sets the field's width; a shorter row just gives fewer slots.
        w = std::max(w, static_cast<int>(row.size()));
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const std::string colours = "RGBY";
            const char c = row[static_cast<std::size_t>(x)];
            if (const auto at = colours.find(c); at != std::string::npos) slots += ChipSlot(x, y, static_cast<int>(at));
            else if (c == 'I') slots += SlotText(x, y, PieceText("Ice", 1));
        }
    }
    LevelSpec spec;
    spec.type = rule;
    return LevelText(spec.WithSize("(" + std::to_string(w) + ", " + std::to_string(h) + ")").WithSlots(slots));
}

// Shared ground for the bonus tests: it builds a field from rows, sets the moves to spend, makes a
// bonus by prototype name and counts the bombs that go off. Each test gets a fresh fixture, so the
// count starts at zero.
class BonusFixture : public FieldFixture {
protected:
    BonusFixture() : FieldFixture(kBonusContent, 3, "bonus-test.xml") {
        // Every bomb that goes off starts its destruction here.
        Project::onSlotContentPrepareToDestroy().AddListener([this](ISlotContent* piece) {
            // The event hands over slot content of whatever kind, so the cast keeps chips cleared
            // by a blast out of the count.
            if (dynamic_cast<IBomb*>(piece)) ++bombsSetOff;
        });
    }

    void BuildRows(const std::vector<std::string>& rows, int moves, const char* rule = "StubRule") {
        Build(RowsText(rows, rule));
        // Set after the build, so the case's own number of moves is what the bonus finds in the
        // session.
        session->SetMove(moves);
    }
    template <typename T>
    T* MakeBonus(const char* name) {
        // The prefab is emitted through the base type and cast afterwards. A prototype holding
        // another kind of bonus gives null here, which is why callers assert on the result before
        // using it.
        return dynamic_cast<T*>(Content::Emit<CompleteBonus>(Content::GetPrefab<CompleteBonus>(name)));
    }
    // One run of the bonus, to its end.
    bool RunOnce(CompleteBonus& bonus, int maxFrames = 1200) { return RunToEnd(bonus, bonus.Logic(), maxFrames); }

    int bombsSetOff = 0;
};

// Bombs bonus ------------------------------------------------------------------------------------

struct BombsCase {
    const char* name;
    const char* bonus;
    std::vector<std::string> rows;
    int moves;
    // What IsComplete() answers on the built field before a run. It is already true when the bonus
    // has no bomb kinds, even with three moves in hand.
    bool completeBefore;
    int bombs;      // placed, and so set off
    // Each bomb placed costs one move, so this is moves minus bombs: 3 - 2 = 1 in the first case.
    int movesLeft;
    // Moves left over do not by themselves keep the bonus going: with nothing but ice it ends
    // complete with all three unspent.
    bool completeAfter;
};

class BombsBonusCases : public BonusFixture, public ::testing::WithParamInterface<BombsCase> {};

// One run goes from the first placement to the last explosion, so the results can be read as soon
// as RunOnce returns. The bombs placed are not counted directly: the number set off equals the
// number placed because the last check finds none standing.
TEST_P(BombsBonusCases, PlacesOneBombPerMoveOnPlainChipsAndSetsThemAllOff) {
    const BombsCase& c = GetParam();
    BuildRows(c.rows, c.moves);
    auto* bonus = MakeBonus<BombsBonus>(c.bonus);
    ASSERT_NE(bonus, nullptr);
    // Has to be asked before the run, which spends moves and uses up the plain chips.
    EXPECT_EQ(bonus->IsComplete(), c.completeBefore);
    ASSERT_TRUE(RunOnce(*bonus));
    EXPECT_EQ(bombsSetOff, c.bombs);
    EXPECT_EQ(session->GetMovesCount(), c.movesLeft);
    EXPECT_EQ(bonus->IsComplete(), c.completeAfter);
    EXPECT_TRUE(ILiveContent::GetAll<SimpleBomb>().empty()) << "no bomb is left standing";
}

// The rows cover what limits a run: the plain chips (two in "RIG"), the moves (two for four
// chips), a missing flight effect, and a bonus or field that offers nothing to place. All stay
// below the bombsCount of 10.
INSTANTIATE_TEST_SUITE_P(
    Table, BombsBonusCases,
    ::testing::Values(
        // Ice is no candidate: two bombs for three moves, and the third keeps the bonus going.
        BombsCase{"two_plain_chips_for_three_moves", "Bombs", {"RIG"}, 3, false, 2, 1, false},
        BombsCase{"fewer_moves_than_chips", "Bombs", {"RGBY"}, 2, false, 2, 0, true},
        BombsCase{"no_effect_places_at_once", "BombsAtOnce", {"RGB"}, 3, false, 3, 0, true},
        BombsCase{"no_bomb_kinds", "NoBombKinds", {"RGB"}, 3, true, 0, 3, true},
        // Nothing to turn into a bomb: the run spends nothing, and another run would not either.
        BombsCase{"no_candidate", "Bombs", {"II"}, 3, false, 0, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlightCase {
    const char* name;
    // Whether the scene holds a node tagged "MovesCounter" for the flight to start from.
    bool movesCounter;
};

class BombFlightCases : public BonusFixture, public ::testing::WithParamInterface<FlightCase> {};

// The run is started by hand and stepped frame by frame, because RunOnce would return after the
// landing and hide the order of flight and bomb.
TEST_P(BombFlightCases, ABombAppearsOnlyWhenItsFlightFromTheMovesCounterLands) {
    BuildRows({"RG"}, 1);
    // A point well away from the one-row field, so a flight starting there cannot be mistaken for
    // one using the fallback start.
    const Vector3 counterAt{5.0f, 9.0f, 0.0f};
    if (GetParam().movesCounter) {
        Node* counter = scene.CreateNode("Moves");
        counter->SetPosition(counterAt);
        // The tag must be in place before the bonus starts, since the flight has its start
        // position by the time StartRoutine returns.
        counter->AddPart<ObjectTag>()->SetTag("MovesCounter");
    }
    auto* bonus = MakeBonus<BombsBonus>("Bombs");
    ASSERT_NE(bonus, nullptr);
    bool done = false;
    // Wraps the bonus routine: the co_yield waits for it to end, then the flag is set. The lambda
    // captures nothing and takes the routine by value, so the coroutine keeps what it needs after
    // the call returns; the flag is a reference and must outlive the run.
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    bonus->StartRoutine(drive(bonus->Logic(), done));

    // No frame has been stepped yet: starting the routine already carries it as far as launching
    // the flight.
    std::vector<CollectionEffect*> flights = ILiveContent::GetAll<CollectionEffect>();
    ASSERT_EQ(flights.size(), 1u) << "one move, one flight";
    // A handle rather than a raw pointer, because the flight goes away during the loop below and
    // the handle then tests false.
    const Handle<CollectionEffect> flight(flights.front());
    const Vector3 start = flight->startPosition;
    Slot* target = nullptr;
    // The flight knows its target as a node, so the slot is found by comparing nodes.
    for (Slot* s : Slot::all())
        if (flight->target.get() == s->node()) target = s;
    ASSERT_NE(target, nullptr) << "the flight aims at a slot";
    if (GetParam().movesCounter) {
        EXPECT_EQ(start, counterAt);
    } else {
        EXPECT_GT(start.y, At(0, 0)->node()->position().y) << "headless, it starts above the field";
    }
    const Sprite* icon = flight->node()->Find("Icon")->GetPart<Sprite>();
    // Read now, while the target still holds its plain chip and so the colour the flight was
    // given.
    EXPECT_EQ(icon->color, RealColors::Get(target->color())) << "tinted with the slot's colour";

    bool bombSeen = false;
    // The state is sampled before each frame is stepped, so the first pass sees the field just
    // after launch. The loop ends when the run does or after 600 frames, and the check on done
    // tells the two apart.
    for (int frame = 0; frame < 600 && !done; ++frame) {
        const bool inFlight = flight && !flight->arrived();
        const bool bomb = !ILiveContent::GetAll<SimpleBomb>().empty();
        EXPECT_FALSE(bomb && inFlight) << "frame " << frame << ": the bomb came before its flight";
        if (inFlight) {
            EXPECT_TRUE(dynamic_cast<SimpleChip*>(target->chip())) << "the plain chip waits for the landing";
        }
        // Remembers that a bomb stood at some sample; without it the ordering check would also
        // pass if no bomb ever appeared.
        bombSeen = bombSeen || bomb;
        Frames(1);
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(bombSeen);
    EXPECT_EQ(bombsSetOff, 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, BombFlightCases,
                         ::testing::Values(FlightCase{"from_the_moves_counter", true}, FlightCase{"headless", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Air-strike bonus --------------------------------------------------------------------------------

struct AirstrikeCase {
    const char* name;
    const char* bonus;
    int moves;
    int strikes;
    int movesLeft;
    // True when no moves are left: the cases that end with 6 and 3 moves stay incomplete.
    bool complete;
};

class AirstrikeCases : public BonusFixture, public ::testing::WithParamInterface<AirstrikeCase> {};

// Each strike raises one hit event, so counting events counts strikes.
TEST_P(AirstrikeCases, StrikesAtMostFourPerBombAndOnePerMove) {
    const AirstrikeCase& c = GetParam();
    // Three rows of four make 12 slots, the limit that the case with 15 moves runs into.
    BuildRows({"RGBR", "GBRG", "BRGB"}, c.moves);
    int strikes = 0;
    Project::onHitSolution().AddListener([&](const HitContext&) { ++strikes; });
    auto* bonus = MakeBonus<AirstrikeBonus>(c.bonus);
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(RunOnce(*bonus));
    EXPECT_EQ(strikes, c.strikes);
    EXPECT_EQ(session->GetMovesCount(), c.movesLeft);
    EXPECT_EQ(bonus->IsComplete(), c.complete);
    EXPECT_TRUE(ILiveContent::GetAll<RocketEffect>().empty()) << "the run waits for every strike";
}

// The strikes are the smallest of the moves, four times bombsCount and the 12 slots: min(3, 40,
// 12) = 3, min(10, 4, 12) = 4, min(15, 40, 12) = 12 and min(0, 40, 12) = 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AirstrikeCases,
    ::testing::Values(AirstrikeCase{"fewer_moves_than_strikes", "Airstrike10", 3, 3, 0, true},
                      AirstrikeCase{"more_moves_than_four_per_bomb", "Airstrike1", 10, 4, 6, false},
                      AirstrikeCase{"more_moves_than_slots", "Airstrike10", 15, 12, 3, false},
                      AirstrikeCase{"no_moves", "Airstrike10", 0, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StrikeAreaCase {
    const char* name;
    int2 at;
    int cells;  // the struck slot and its neighbours in all eight directions, where there are slots
};

class StrikeAreaCases : public BonusFixture, public ::testing::WithParamInterface<StrikeAreaCase> {};

// Calls the hit directly, with no rocket or routine, so the area and the cost of one strike are
// seen alone.
TEST_P(StrikeAreaCases, AStrikeHitsItsSlotAndTheEightAroundIt) {
    const StrikeAreaCase& c = GetParam();
    BuildRows({"RGBRG", "GBRGB", "BRGBR", "RGBRG", "GBRGB"}, 1);
    // One list of positions per hit event. They are copied inside the listener, so the checks do
    // not depend on the context or its slots afterwards.
    std::vector<std::vector<int2>> groups;
    Project::onHitSolution().AddListener([&](const HitContext& context) {
        std::vector<int2> cells;
        for (const Slot* s : context.slots()) cells.push_back(s->position);
        groups.push_back(cells);
    });
    ++rule->matchDate;  // a new match step, so the chips of the field can be hit
    AirstrikeBonus::Hit(At(c.at.x, c.at.y));
    ASSERT_EQ(groups.size(), 1u) << "one context for the whole strike";
    // The set drops repeats. Comparing both its size and the list's size with the expected count
    // shows that the area is complete and that no slot was hit twice.
    std::set<std::pair<int, int>> struck;
    for (const int2 p : groups.front()) {
        EXPECT_LE(std::abs(p.x - c.at.x), 1) << p.x << "," << p.y;
        EXPECT_LE(std::abs(p.y - c.at.y), 1) << p.x << "," << p.y;
        struck.insert({p.x, p.y});
    }
    EXPECT_EQ(static_cast<int>(struck.size()), c.cells);
    EXPECT_EQ(static_cast<int>(groups.front().size()), c.cells) << "each slot once";
    // Checked without stepping a frame, while the struck chips are still in their slots and marked
    // as destroying. Chips outside the area must be unmarked.
    for (Slot* s : Slot::all()) {
        const bool inArea = struck.count({s->position.x, s->position.y}) > 0;
        ASSERT_NE(s->chip(), nullptr);
        EXPECT_EQ(s->chip()->destroying(), inArea) << s->position.x << "," << s->position.y;
    }
    EXPECT_EQ(session->GetMovesCount(), 0) << "a strike spends a move";
}

// On the 5 × 5 field the middle has 3 × 3 = 9 cells, the bottom edge keeps 3 × 2 = 6 and the top
// right corner 2 × 2 = 4.
INSTANTIATE_TEST_SUITE_P(Table, StrikeAreaCases,
                         ::testing::Values(StrikeAreaCase{"middle", {2, 2}, 9},
                                           StrikeAreaCase{"edge", {2, 0}, 6},
                                           StrikeAreaCase{"corner", {4, 4}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nine slots, nine moves and a limit of 3 × 4 = 12 strikes, so every slot gets one strike and the
// full order can be checked.
TEST_F(BonusFixture, AirStrikesLandInTheOrderOfXPlusYAndHoldGravityUntilThen) {
    BuildRows({"RGB", "GBR", "BRG"}, 9);
    std::vector<int2> order;
    Project::onHitSolution().AddListener([&](const HitContext& context) {
        // The first slot in the context is taken as the one aimed at; the neighbours follow it.
        if (!context.slots().empty()) order.push_back(context.slots().front()->position);
    });
    auto* bonus = MakeBonus<AirstrikeBonus>("Airstrike3");
    ASSERT_NE(bonus, nullptr);
    bool done = false;
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    bonus->StartRoutine(drive(bonus->Logic(), done));
    int inFlightFrames = 0;
    for (int frame = 0; frame < 600 && !done; ++frame) {
        for (RocketEffect* strike : ILiveContent::GetAll<RocketEffect>()) {
            // A landed strike may still exist for a while but need not hold gravity any longer, so
            // it is passed over.
            if (strike->arrived()) continue;
            ++inFlightFrames;
            bool held = false;
            for (const Handle<ILiveContent>& h : ISlotContent::gravityLockers()) held = held || h.get() == strike;
            EXPECT_TRUE(held) << "frame " << frame << ": a strike in flight holds gravity";
        }
        Frames(1);
    }
    ASSERT_TRUE(done);
    // Guards the check inside the loop, which would pass unnoticed if no strike were ever seen in
    // the air.
    EXPECT_GT(inFlightFrames, 9) << "the strikes were seen flying";
    ASSERT_EQ(order.size(), 9u) << "every slot struck once";
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < order.size(); ++i) {
        cells.insert({order[i].x, order[i].y});
        if (i > 0) {
            // Equal sums may come in either order: (0, 1) and (1, 0) both give 1.
            EXPECT_LE(order[i - 1].x + order[i - 1].y, order[i].x + order[i].y) << "strike " << i;
        }
    }
    EXPECT_EQ(cells.size(), 9u);
    EXPECT_EQ(session->GetMovesCount(), 0);
    EXPECT_GT(session->GetScore(), 0) << "the struck chips score";
    EXPECT_FALSE(ISlotContent::AnyGravityLocker()) << "landed strikes let gravity go";
}

// Two things change under strikes already launched: the first one's slot is removed, then the
// moves drop to zero. The run must still end, with the count at zero and no rocket left.
TEST_F(BonusFixture, AStrikeWhoseSlotIsGoneOrThatFindsNoMoveLeftLandsHarmlessly) {
    BuildRows({"RGB", "GBR"}, 6);
    auto* bonus = MakeBonus<AirstrikeBonus>("Airstrike10");
    ASSERT_NE(bonus, nullptr);
    bool done = false;
    auto drive = [](Routine r, bool& flag) -> Routine {
        co_yield std::move(r);
        flag = true;
    };
    bonus->StartRoutine(drive(bonus->Logic(), done));
    // Strikes go in order of x + y, so this first one is bound for (0, 0), the slot removed next.
    ASSERT_EQ(ILiveContent::Count<RocketEffect>(), 1) << "the first strike is on its way";
    // Its slot goes away, and the moves run out under the strikes still in the air.
    At(0, 0)->Kill();
    // Gives further strikes time to set out before the moves are taken away.
    Frames(4);
    session->SetMove(0);
    ASSERT_TRUE(scene.RunUntil([&] { return done; }, 600, clock));
    EXPECT_EQ(session->GetMovesCount(), 0) << "never below none";
    EXPECT_TRUE(bonus->IsComplete());
    EXPECT_TRUE(ILiveContent::GetAll<RocketEffect>().empty());
}

// Automatic-play bonus ----------------------------------------------------------------------------

TEST_F(BonusFixture, RefusedAutomaticSwapsTryAgainAFrameLaterAndAtLengthSpendTheMoveForItsPoints) {
    // The session is not playing, so the swap rule refuses every swap the bonus asks for.
    BuildRows({"RRGR", "GBYB"}, 2, "SwapRule");
    // Shows that the refusals below do not come from a field without moves.
    ASSERT_FALSE(dynamic_cast<MatchThreeSwapRule*>(rule)->FindMoves().empty()) << "the field has a move";
    auto* bonus = MakeBonus<AutoPlayBonus>("AutoPlay");
    ASSERT_NE(bonus, nullptr);
    int runs = 0;
    // The bound of 1000 runs ends the loop if the bonus never completes; the exact count is
    // checked afterwards.
    while (!bonus->IsComplete() && runs < 1000) {
        // Each run must let at least one frame pass. A refused run that ended in the same frame
        // would let a caller looping until completion spin without the game advancing.
        const std::int64_t frame = scene.time().frameCount;
        ASSERT_TRUE(RunOnce(*bonus));
        ++runs;
        ASSERT_GT(scene.time().frameCount, frame) << "run " << runs << " tried again in the frame it began";
    }
    // With two moves, kMaxRefusals refused runs use up the first move and as many again the
    // second.
    EXPECT_EQ(runs, 2 * AutoPlayBonus::kMaxRefusals) << "each move is spent after a bounded run of refusals";
    EXPECT_EQ(session->GetMovesCount(), 0);
    EXPECT_EQ(session->GetScore(), 2 * 10) << "ten points for each move spent without a swap";
    // No swap went through, so the score comes from the spent moves alone: 2 × 10 = 20.
    EXPECT_EQ(session->swapEvent, 0);
}

}  // namespace
}  // namespace cascade::testing
