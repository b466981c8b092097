// The level rule's mode pipeline on a shipped level, played headless.
#include <gtest/gtest.h>

#include <vector>

#include "content/capabilities.h"
#include "content/slot_piece.h"
#include "core/content.h"
#include "level/level_assistant.h"
#include "platform/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/prefs/preferences.h"
#include "platform/random.h"
#include "rules/control_assistant.h"
#include "rules/level_rule.h"
#include "rules/match_three_swap_rule.h"
#include "rules/rule_services.h"
#include "session/complete_bonus.h"
#include "session/game_world.h"
#include "session/level_goal.h"
#include "session/project.h"
#include "session/session_assistant.h"
#include "session/session_info.h"
#include "support/level_text.h"

namespace cascade {
namespace {

// A goal that is complete and failed at once.
class CompleteAndFailedGoal : public ILevelGoal {
    CASCADE_PART(CompleteAndFailedGoal)
public:
    // Both answers hold from the first check on, so the result depends purely on which one the
    // rule lets win.
    bool IsComplete() override { return true; }
    bool IsFailed() override { return true; }
};

// A goal reached before the first move, so the completion bonus gets every move.
class ReachedGoal : public ILevelGoal {
    CASCADE_PART(ReachedGoal)
public:
    bool IsComplete() override { return true; }
    bool IsFailed() override { return false; }
};

}  // namespace

// The registrations stand in namespace cascade itself, which is why the unnamed namespace is
// closed before them and reopened after. The classes stay reachable because this is the same
// translation unit.
CASCADE_REGISTER_PART(CompleteAndFailedGoal, ILevelGoal, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(ReachedGoal, ILevelGoal, CASCADE_NO_FIELDS)

namespace {

// Owns one world and the session played in it. The world is declared first because the scene and
// session members are initialised from it, and it is destroyed last for the same reason; keep that
// order.
class RuleFlow : public ::testing::Test {
protected:

    // Starts level 1 (with `edit` applied to its design) and runs until the player may move.
    void StartAndWait(const std::function<void(LevelDesign&)>& edit = nullptr, bool untilWait = true) {
        // A failed ASSERT here returns from this helper alone, not from the test that called it,
        // so callers still check what they go on to use.
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        // Edits go to a clone, which leaves the selected design as it was loaded.
        LevelDesign design = LevelDesign::selected()->Clone();
        if (edit) edit(design);
        session = std::make_shared<SessionInfo>(design);
        sessions->StartSession(session, 0);
        // The listener is added after the session starts, so a mode announced inside StartSession
        // itself is not recorded.
        Project::onPlayingModeChanged().AddListener([this](PlayingMode m) { modes.push_back(m); });
        // Without the wait the recorded modes are kept from the start, for tests whose session may
        // end before the player ever gets a move.
        if (!untilWait) return;
        ASSERT_TRUE(scene.RunUntil([&] { return session->rule && session->rule->GetMode() == PlayingMode::Wait; },
                                   60 * 60, clock));
        // Dropping the opening modes means a test sees just the changes it causes itself.
        modes.clear();
    }
    // Null when the session has no rule or has one of another type. Loops that run to the end of a
    // session test for null first, but the session pointer itself must be set.
    MatchThreeSwapRule* rule() const { return dynamic_cast<MatchThreeSwapRule*>(session->rule.get()); }

    GameWorld world{GameWorld::Options().WithName("RuleFlow").WithSeed(21)};
    Scene& scene = world.scene();
    FixedClock clock;
    SessionAssistant* sessions = &world.sessions();
    std::shared_ptr<SessionInfo> session;
    std::vector<PlayingMode> modes;
};

TEST_F(RuleFlow, MatchingThatMatchesNothingGoesStraightToReaction) {
    StartAndWait();
    ASSERT_NE(rule(), nullptr);
    // A switch is accepted only in Wait, which is where StartAndWait leaves the rule.
    rule()->SetMode(PlayingMode::Matching);
    // SetMode takes effect at once, so this condition is not already met by the Wait the rule has
    // just left.
    scene.RunUntil([&] { return rule()->GetMode() == PlayingMode::Wait; }, 600, clock);
    // This stops the test before the indexing below could read past the end.
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[0], PlayingMode::Matching);
    EXPECT_EQ(modes[1], PlayingMode::Matching) << "the pipeline takes up the mode the rule was switched to";
    EXPECT_EQ(modes[2], PlayingMode::Reaction) << "no Gravity phase when nothing matched";
}

TEST_F(RuleFlow, ASwapThatMatchesNothingNeverLeavesWait) {
    StartAndWait();
    // Find two neighbouring chips whose exchange makes no match.
    Slot* a = nullptr;
    Slot* b = nullptr;
    for (Slot* s : Slot::all()) {
        // Looking only to the right visits each horizontal pair once; slots without a right
        // neighbour, or pairs lacking a chip, are skipped.
        Slot* n = s->nearSlot(Side::Right);
        if (!n || !s->chip() || !n->chip()) continue;
        Move probe{s->position, n->position, {}, 0};
        // The exchange is tried on the field itself, and the same call after the check puts the
        // chips back. Dropping the second call would leave the field altered for the real swap.
        rule()->AnalizSwap(probe);
        // Either chip may complete a match in its new place, so both ends are examined.
        const bool matches = rule()->MatchAnaliz(s) || rule()->MatchAnaliz(n);
        rule()->AnalizSwap(probe);
        if (!matches) {
            a = s;
            b = n;
            break;
        }
    }
    // Both pointers are set together, so checking one covers the other.
    ASSERT_NE(a, nullptr);
    const int moves = session->GetMovesCount();
    rule()->StartRoutine(rule()->SwapByPlayerRoutine(a, b));
    // A refused swap gives no mode change to wait for, so a fixed second's worth of 60 frames lets
    // the routine play out.
    scene.RunFrames(60, clock);
    EXPECT_TRUE(modes.empty()) << "the rule stayed in Wait";
    EXPECT_EQ(rule()->GetMode(), PlayingMode::Wait);
    EXPECT_EQ(session->GetMovesCount(), moves) << "a refused swap costs no move";
}

TEST_F(RuleFlow, GoalsCompleteAndFailedAtTheSameCheckLose) {
    Node* prototype = world.content().AddPrototype(std::make_unique<Node>("BothGoal"));
    prototype->AddPart<CompleteAndFailedGoal>();
    // The part has to be on the node and the content initialised before GetPrefab looks the goal
    // up by name, so keep these steps in this order.
    world.content().Initialize();
    StartAndWait([&](LevelDesign& design) {
        design.goals.clear();
        design.goals.emplace_back(Content::GetPrefab<ILevelGoal>("BothGoal"));
    }, false);
    // The run ends when the rule is gone or reports that its session has stopped, whichever is
    // seen first.
    scene.RunUntil([&] { return !rule() || !rule()->sessionRunning(); }, 60 * 60, clock);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), PlayingMode::YouLose);
    // A Bonus entry would mean the rule had treated the level as won before it settled on the
    // loss.
    EXPECT_EQ(std::count(modes.begin(), modes.end(), PlayingMode::Bonus), 0);
}

TEST_F(RuleFlow, TheAutomaticBonusPlaysEveryMoveItIsGiven) {
    // Each automatic swap spends the bonus's move and the swap's own, so n moves give n / 2 swaps.
    for (const int designed : {10, 15}) {
        SCOPED_TRACE(designed);
        GameWorld game(GameWorld::Options().WithName("Bonus").WithSeed(static_cast<std::uint64_t>(designed)));
        Node* prototype = game.content().AddPrototype(std::make_unique<Node>("Reached"));
        prototype->AddPart<ReachedGoal>();
        game.content().Initialize();
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        LevelDesign design = LevelDesign::selected()->Clone();
        design.movesCount = designed;
        design.goals.clear();
        design.goals.emplace_back(Content::GetPrefab<ILevelGoal>("Reached"));
        auto played = std::make_shared<SessionInfo>(design);
        game.sessions().StartSession(played, 0);
        // Read after the start, so the cut to four fifths is included: 10 designed moves give 8
        // and 15 give 12, hence 4 and 6 expected swaps.
        const int moves = played->GetMovesCount();
        std::vector<PlayingMode> seen;
        Project::onPlayingModeChanged().AddListener([&](PlayingMode m) { seen.push_back(m); });
        FixedClock steps;
        ASSERT_TRUE(game.scene().RunUntil([&] { return !played->rule || !played->rule->sessionRunning(); }, 60 * 600, steps));
        EXPECT_EQ(played->swapEvent, moves / 2) << moves << " moves at the bonus";
        // One leftover is tolerated because a swap takes two moves, and an odd count could not be
        // spent completely.
        EXPECT_LE(played->GetMovesCount(), 1);
        EXPECT_GT(played->GetScore(), 0) << "the automatic swaps score";
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), PlayingMode::YouWin);
    }
}

TEST_F(RuleFlow, TheAutomaticBonusSpendsEveryMoveThoughItsFirstPickIsRefused) {
    // A 6 x 6 field of plain chips whose goal is reached with 8 moves left (10 designed, cut to four
    // fifths). When the bonus begins, the chip of the move it would take first has just been hit, as
    // the last blast of a cascade leaves one: that swap is refused, and the bonus must go on with
    // another move rather than give up on the moves left.
    GameWorld game(GameWorld::Options().WithName("Bonus").WithSeed(5));
    Node* prototype = game.content().AddPrototype(std::make_unique<Node>("Reached"));
    prototype->AddPart<ReachedGoal>();
    game.content().Initialize();
    std::string slots;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) slots += testing::ChipSlot(x, y);
    testing::LevelSpec spec;
    spec.type = "MatchThreeSwapRule";
    LevelDesign design = LevelDesign::LoadFromText(testing::LevelText(
        spec.WithSize("(6, 6)").WithSlots(slots).WithGoals(testing::GoalRecord("Reached", {}))));
    // Set before the session is built from the design; 10 * 4 / 5 gives the 8 moves asserted
    // below.
    design.movesCount = 10;
    design.bonus = Content::GetPrefab<CompleteBonus>("AutoPlayBonus");
    ASSERT_TRUE(design.bonus);
    auto played = std::make_shared<SessionInfo>(design);
    game.sessions().StartSession(played, 0);
    ASSERT_EQ(played->GetMovesCount(), 8);
    auto* swapRule = dynamic_cast<MatchThreeSwapRule*>(played->rule.get());
    ASSERT_NE(swapRule, nullptr);

    // The value -1 marks a bonus that never began, so the later comparison with 8 fails instead of
    // passing by accident.
    int movesAtBonus = -1;
    int swapsAtBonus = -1;
    bool pickHit = false;
    std::vector<PlayingMode> seen;
    // The listener runs inside the announcement of the mode, which lets the test damage the chip
    // just as the bonus begins. It borrows the rule pointer, which is valid while the rule is
    // announcing.
    Project::onPlayingModeChanged().AddListener([&](PlayingMode m) {
        seen.push_back(m);
        if (m != PlayingMode::Bonus) return;
        movesAtBonus = played->GetMovesCount();
        swapsAtBonus = played->swapEvent;
        // This predicts the bonus's first pick: the highest potencial, and the earliest move among
        // equals because the comparison is strict. Potentials of 3, 5, 5 select the second move.
        const std::vector<Move> moves = swapRule->FindMoves();
        const Move* best = nullptr;
        for (const Move& move : moves)
            if (!best || move.potencial > best->potencial) best = &move;
        if (!best) return;
        if (Slot* slot = Slot::HasSlot(best->from); slot && slot->chip()) {
            slot->chip()->StartDestroying();
            // The state is read back rather than assumed, since a chip that did not start
            // destroying would leave the bonus with a pick that works.
            pickHit = slot->chip()->destroying();
        }
    });
    FixedClock steps;
    ASSERT_TRUE(game.scene().RunUntil([&] { return !played->rule || !played->rule->sessionRunning(); },
                                      60 * 600, steps));
    // Without the hit the situation under test never arose, and the checks below would prove
    // nothing.
    ASSERT_TRUE(pickHit) << "the bonus's first pick was hit as it began";
    EXPECT_EQ(movesAtBonus, 8);
    // Eight moves at two a swap make four swaps, counted from the start of the bonus so that
    // earlier ones do not help.
    EXPECT_GE(played->swapEvent - swapsAtBonus, 4) << "two moves a swap: the bonus's and the swap's own";
    EXPECT_EQ(played->GetMovesCount(), 0) << "every move is spent";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), PlayingMode::YouWin);
}

TEST_F(RuleFlow, TheBombAndAirStrikeBonusesSpendEveryMoveOnPointsBeforeTheWin) {
    struct Case {
        const char* bonus;
        // Level 1 is given 12 moves here, so a minimum of 10 leaves room for two that place no
        // bomb. Zero switches the check off for the bonus that places none.
        int minBombsSetOff;  // the bombs bonus places one per move while plain chips last
    };
    for (const Case c : {Case{"BombsBonus", 10}, Case{"AirstrikeBonus", 0}}) {
        SCOPED_TRACE(c.bonus);
        GameWorld game(GameWorld::Options().WithName("Bonus").WithSeed(7));
        Node* prototype = game.content().AddPrototype(std::make_unique<Node>("Reached"));
        prototype->AddPart<ReachedGoal>();
        game.content().Initialize();
        ASSERT_EQ(LevelAssistant::SelectDesign(1, true), LevelAssistant::pageLevelSelected);
        LevelDesign design = LevelDesign::selected()->Clone();
        design.movesCount = 15;
        design.bonus = Content::GetPrefab<CompleteBonus>(c.bonus);
        ASSERT_TRUE(design.bonus) << "a shipped prototype";
        design.goals.clear();
        design.goals.emplace_back(Content::GetPrefab<ILevelGoal>("Reached"));
        auto played = std::make_shared<SessionInfo>(design);
        game.sessions().StartSession(played, 0);
        // Fifteen designed moves become 15 * 4 / 5 = 12.
        ASSERT_EQ(played->GetMovesCount(), 12);
        std::vector<PlayingMode> seen;
        Project::onPlayingModeChanged().AddListener([&](PlayingMode m) { seen.push_back(m); });
        int scoreAtTarget = -1;
        // The score at this event is the baseline, so points made before the targets were reached
        // are not credited to the bonus. The initial -1 shows that the event never came.
        Project::onAllTargetsIsReached().AddListener([&] { scoreAtTarget = played->GetScore(); });
        int bombsSetOff = 0;
        Project::onSlotContentPrepareToDestroy().AddListener([&](ISlotContent* piece) {
            // The cast picks bombs out of all the pieces announced and gives null for the others.
            // Counting starts with the session, not with the bonus.
            if (dynamic_cast<IBomb*>(piece)) ++bombsSetOff;
        });
        FixedClock steps;
        ASSERT_TRUE(game.scene().RunUntil([&] { return !played->rule || !played->rule->sessionRunning(); }, 60 * 600, steps));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), PlayingMode::YouWin);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), PlayingMode::Bonus), 1);
        EXPECT_EQ(played->GetMovesCount(), 0) << "every move went into the bonus";
        ASSERT_GE(scoreAtTarget, 0);
        EXPECT_GT(played->GetScore(), scoreAtTarget + 100) << "the bonus scores";
        EXPECT_GE(bombsSetOff, c.minBombsSetOff);
    }
}

TEST_F(RuleFlow, SetModeOutsideWaitIsRefused) {
    StartAndWait();
    // This leaves Wait, so the next switch is the one to be refused.
    rule()->SetMode(PlayingMode::Matching);
    std::vector<std::string> errors;
    const int id = Log::AddCallback([&](LogLevel level, std::string_view m) {
        // Filtering by level keeps ordinary log lines out of the exact comparison below, which
        // accepts one error and no more.
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    rule()->SetMode(PlayingMode::Gravity);
    // The callback holds a reference to a local vector, so it must be gone before this test
    // returns.
    Log::RemoveCallback(id);
    EXPECT_EQ(rule()->GetMode(), PlayingMode::Matching);
    EXPECT_EQ(errors, (std::vector<std::string>{"You can change playing mode only when current mode is Wait"}));
}

TEST_F(RuleFlow, NoMovesLeftAndTheOfferDeclinedLoses) {
    // The question has no interface here: it takes the last answer, "break".
    StartAndWait([](LevelDesign& design) { design.movesCount = 1; }, false);
    // Integer division does this: 1 * 4 / 5 is 0, so the level opens with nothing to spend.
    EXPECT_EQ(session->GetMovesCount(), 0) << "one designed move is cut to none";
    scene.RunUntil([&] { return !rule() || !rule()->sessionRunning(); }, 60 * 60, clock);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), PlayingMode::YouLose);
}

}  // namespace
}  // namespace cascade
