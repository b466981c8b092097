/*
 * Checks how chips fall through a field of slots, from the choice of the next slot down to the
 * motion in each frame. A strategy looked up through IChipPhysic picks a target, GravityReaction
 * hands the chip over to it, and the chip then travels to the centre of its new slot; the
 * ChipMotion functions hold the arithmetic of sub-steps, speed, direction and push. Fields are
 * drawn as text with the top row first, so the last string is y 0. Order matters for the realistic
 * strategy: it has to be in use before the change to Gravity is announced, because that event
 * recomputes which slots a generator refills.
 */
#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <cmath>
#include <map>
#include <set>

#include "content/content_presentation.h"
#include "physics_fixture.h"
#include "physics/chip_motion.h"
#include "physics/realistic_chip_physic.h"
#include "physics/straight_chip_physic.h"
#include "platform/random.h"

namespace cascade::testing {
namespace {

using Cells = std::set<int2>;

// Every outcome of many GetFallingSlot calls for the chip at `cell` (the strategies draw at random).
Cells Outcomes(IChipPhysic* physic, Slot* slot, int draws = 64) {
    Cells out;
    // A null target adds nothing, so an empty set means the chip stayed put in every draw. With
    // two equally likely targets, the chance that 64 draws miss one of them is 2 in 2^64.
    for (int i = 0; i < draws; ++i)
        if (Slot* target = physic->GetFallingSlot(slot)) out.insert(target->position);
    return out;
}

// Registry ------------------------------------------------------------------------------------

TEST(ChipPhysicRegistry, NamesStrategiesAfterTheirClassesAndDefaultsToStraight) {
    Scene game;  // the generators belong to a running game
    const auto& physics = IChipPhysic::physics();
    ASSERT_EQ(physics.size(), 2u);
    ASSERT_TRUE(physics.contains("Straight"));
    ASSERT_TRUE(physics.contains("Realistic"));
    EXPECT_NE(dynamic_cast<StraightChipPhysic*>(physics.at("Straight")), nullptr);
    EXPECT_NE(dynamic_cast<RealisticChipPhysic*>(physics.at("Realistic")), nullptr);

    // Straight is also the fallback: an empty name and an unknown one both resolve to it, so
    // neither lookup yields null. The reverse lookup accepts null and gives an empty name.
    EXPECT_EQ(IChipPhysic::defaultPhysic(), physics.at("Straight"));
    EXPECT_TRUE(IChipPhysic::defaultPhysic()->isDefault());
    EXPECT_FALSE(physics.at("Realistic")->isDefault());
    EXPECT_EQ(IChipPhysic::Find("Realistic"), physics.at("Realistic"));
    EXPECT_EQ(IChipPhysic::Find(""), physics.at("Straight"));
    EXPECT_EQ(IChipPhysic::Find("Sideways"), physics.at("Straight"));
    EXPECT_EQ(IChipPhysic::GetName(physics.at("Realistic")), "Realistic");
    EXPECT_EQ(IChipPhysic::GetName(nullptr), "");
}

TEST(ChipPhysicRegistry, NameOfTypeDropsTheSuffixAndSpacesCapitals) {
    // ABChipPhysic loses its suffix to become AB, and the second capital then gets a space in
    // front: "A B". A type without the suffix keeps its name, and the bare suffix leaves an empty
    // string.
    const std::pair<const char*, const char*> cases[] = {
        {"StraightChipPhysic", "Straight"},
        {"VeryRealisticChipPhysic", "Very Realistic"},
        {"ABChipPhysic", "A B"},
        {"Plain", "Plain"},
        {"ChipPhysic", ""},
    };
    for (const auto& [type, name] : cases) EXPECT_EQ(IChipPhysic::NameOfType(type), name) << type;
}

// Field fixtures ------------------------------------------------------------------------------

class FallingTest : public PhysicsFixture {};

TEST_F(FallingTest, AvailableForFallingMeansAnEmptyUnblockedSlot) {
    // One slot for each answer: a chip at x 0, a block at x 1, nothing at x 2.
    Build({"o#."});
    EXPECT_FALSE(IChipPhysic::IsAvailableForFalling(nullptr));
    EXPECT_FALSE(IChipPhysic::IsAvailableForFalling(At(0, 0)));
    EXPECT_FALSE(IChipPhysic::IsAvailableForFalling(At(1, 0)));
    EXPECT_TRUE(IChipPhysic::IsAvailableForFalling(At(2, 0)));
}

TEST_F(FallingTest, StraightStrategyPicksEitherOfTwoTargetsEvenly) {
    Build({".o",
           ".."});
    Slot* s = At(1, 1);
    // Both directions start without a target. CulculateFallingSlot resolves them to the
    // neighbours, here (0,1) on the left and (1,0) below.
    s->falling = {{Side::Left, nullptr}, {Side::Bottom, nullptr}};
    s->CulculateFallingSlot();
    IChipPhysic* straight = IChipPhysic::Find("Straight");

    // Each target is expected 1000 times in 2000 draws. The standard deviation of an even pick is
    // about 22, so a margin of 100 hardly ever fails by chance yet still exposes a skewed choice.
    std::map<int2, int> counts;
    for (int i = 0; i < 2000; ++i) ++counts[straight->GetFallingSlot(s)->position];
    EXPECT_NEAR(counts[(int2{0, 1})], 1000, 100);
    EXPECT_NEAR(counts[(int2{1, 0})], 1000, 100);

    // Filling the targets one at a time narrows the choice: first only (1,0) is left, then there
    // is no target and the result is null.
    AddChip(At(0, 1));
    EXPECT_EQ(Outcomes(straight, s), (Cells{{1, 0}}));
    AddChip(At(1, 0));
    EXPECT_EQ(Outcomes(straight, s), Cells{});
}

// Where the chip at (1,1) of a 3x3 field may go, by strategy.
struct TargetCase {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters
    // and digits only.
    const char* name;
    std::vector<std::string> rows;
    // An empty set means the chip must wait.
    Cells realistic;
    Cells straight;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class RealisticTargets : public PhysicsFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(RealisticTargets, ChipAtTheCentreGoesOnlyWhereTheRulesAllow) {
    const TargetCase& c = GetParam();
    Build(c.rows);
    UsePhysic("Realistic");
    // The realistic strategy recomputes its straight slots on this event, so it must come after
    // both Build and UsePhysic; otherwise the refill rules would not reflect the field just drawn.
    Project::onPlayingModeChanged().Invoke(PlayingMode::Gravity);
    Slot* centre = At(1, 1);
    ASSERT_NE(centre->chip(), nullptr);
    EXPECT_EQ(Outcomes(IChipPhysic::Find("Realistic"), centre), c.realistic);
    EXPECT_EQ(Outcomes(IChipPhysic::Find("Straight"), centre), c.straight);
}

// The straight strategy moves only when the slot below is open, which is the first case alone. The
// realistic one tries below first, waits if a falling chip is there, and otherwise looks at each
// diagonal. A chip at the side closes that diagonal. An empty side closes it too if a generator
// refills the diagonal or the chip is wedged between resting chips, but a hole or a block at the
// side lifts both limits. In "G.G", " o.", ".o." the left side is a hole, so (0,0) is open, while
// (2,0) is refilled past an empty side and stays closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealisticTargets,
    ::testing::Values(
        TargetCase{"BelowFreeFallsStraightThoughDiagonalsAreFree", {"...", ".o.", "..."}, {{1, 0}}, {{1, 0}}},
        TargetCase{"BelowHoldsAFallingChipSoItWaits", {"...", ".o.", ".f."}, {}, {}},
        TargetCase{"BelowRestsAndNoGeneratorReachesTheDiagonals", {"...", ".o.", ".o."}, {{0, 0}, {2, 0}}, {}},
        TargetCase{"BelowBlockedWithoutChip", {"...", ".o.", ".#."}, {{0, 0}, {2, 0}}, {}},
        TargetCase{"DiagonalsRefilledStraightAndSidesEmpty", {"G.G", ".o.", ".o."}, {}, {}},
        TargetCase{"RefilledDiagonalTakenWhenTheSideIsAHole", {"G.G", " o.", ".o."}, {{0, 0}}, {}},
        TargetCase{"DiagonalTakenWhenTheSideIsBlocked", {"..G", "#o.", ".o."}, {{0, 0}}, {}},
        TargetCase{"SideHoldingAChipClosesThatSide", {"...", "oo.", ".o."}, {{2, 0}}, {}},
        TargetCase{"WedgedBetweenRestingChipsDoesNotPassAnEmptySide", {".o.", ".o.", ".o."}, {}, {}},
        TargetCase{"WedgedButTheSideIsMissing", {".o.", " o.", ".o."}, {{0, 0}}, {}},
        TargetCase{"ChipAboveStillFallingDoesNotWedge", {".f.", ".o.", ".o."}, {{0, 0}, {2, 0}}, {}},
        TargetCase{"BothDiagonalsOccupied", {"...", ".o.", "ooo"}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FallingTest, StraightSlotsAreThoseAGeneratorReachesThroughUnblockedFallingLinks) {
    Build({"GG#",
           ". G",
           "#..",
           "...",
           "G.."});
    UsePhysic("Realistic");
    auto* realistic = dynamic_cast<RealisticChipPhysic*>(IChipPhysic::Find("Realistic"));
    Project::onPlayingModeChanged().Invoke(PlayingMode::Gravity);

    // Column 0 stops at the block, column 1 crosses its hole, column 2 starts below its blocked top.
    Cells straight;
    // Slot (0,0) belongs to the result although the block at (0,2) cuts column 0, because it has a
    // generator of its own; (0,1) between them is reached by none.
    for (const Handle<Slot>& s : realistic->straightSlots) straight.insert(s->position);
    EXPECT_EQ(straight, (Cells{{0, 4}, {0, 3}, {1, 4}, {1, 2}, {1, 1}, {1, 0}, {2, 3}, {2, 2}, {2, 1}, {2, 0}, {0, 0}}));
    // The set would hide duplicates, so equal sizes show that each of the 11 slots was stored
    // once.
    EXPECT_EQ(straight.size(), realistic->straightSlots.size());
    // The search has run to its end: nothing waits in opened, and closed has as many entries as
    // the result.
    EXPECT_TRUE(realistic->opened.empty());
    EXPECT_EQ(realistic->closed.size(), realistic->straightSlots.size());

    // Other modes leave the result alone.
    At(2, 3)->GetModifier<SlotGenerator>()->node()->Destroy();
    Frames(1);
    Project::onPlayingModeChanged().Invoke(PlayingMode::Matching);
    EXPECT_TRUE(realistic->IsStraightSlot(At(2, 2)));
    // The generator at (2,3) was the only source for (2,2). Its loss goes unnoticed through
    // Matching and takes effect only when Gravity is announced again.
    Project::onPlayingModeChanged().Invoke(PlayingMode::Gravity);
    EXPECT_FALSE(realistic->IsStraightSlot(At(2, 2)));
}

TEST_F(FallingTest, RealisticListensOnceHoweverOftenItIsInitialized) {
    Build({"."});
    // Other listeners may already be registered, so the test compares against this count instead
    // of a fixed number.
    const std::size_t before = Project::onPlayingModeChanged().listenerCount();
    UsePhysic("Realistic");
    UsePhysic("Realistic");
    EXPECT_EQ(Project::onPlayingModeChanged().listenerCount(), before + 1);
    // Clearing drops the strategy's own listener as well. The next UsePhysic must subscribe again,
    // so the guard against double listening cannot be a flag that is set once and then trusted.
    Project::ClearDelegates();
    UsePhysic("Realistic");
    EXPECT_EQ(Project::onPlayingModeChanged().listenerCount(), 1u);
}

TEST_F(FallingTest, RealisticChipSlidesAroundAnObstacleUnlessAGeneratorRefillsTheSlot) {
    struct Case {
        std::vector<std::string> rows;
        int2 rest;
    };
    const Case cases[] = {
        {{"o..", "#..", "..."}, {1, 0}},  // slides right past the block, then falls
        {{"oG.", "#..", "..."}, {0, 2}},  // the generator's column refills (1,1): stays
    };
    for (const Case& c : cases) {
        Build(c.rows);
        UsePhysic("Realistic");
        Project::onPlayingModeChanged().Invoke(PlayingMode::Gravity);
        IChip* chip = At(0, 2)->chip();
        RunUntilResting(600);
        // Extra frames after the first rest would reveal a chip that starts to move again.
        Frames(30);
        EXPECT_EQ(chip->slot->position, c.rest);
        EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
        // The next case builds its field in the same fixture, so the old content is killed and
        // given a frame to go first.
        ILiveContent::KillEverything();
        Frames(1);
    }
}

// Passing on ------------------------------------------------------------------------------------

TEST_F(FallingTest, GravityReactionPassesTheChipOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        // Runs after Build and spoils at most one condition, so a refused hand-off points to that
        // condition alone.
        std::function<void(FallingTest&, IChip&)> change;
        bool moves;
    };
    // The distance limit lies between 0.69 and 0.71 and applies to each axis separately: the
    // offset (0.69, -0.69) is about 0.98 long and still passes, while 0.71 on a single axis does
    // not.
    const Case cases[] = {
        {"all hold", [](FallingTest&, IChip&) {}, true},
        {"gravity cleared", [](FallingTest& t, IChip&) { t.At(0, 1)->gravity = false; }, false},
        {"not playing", [](FallingTest& t, IChip&) { t.session->isPlaying = false; }, false},
        {"mode Wait", [](FallingTest& t, IChip&) { t.rule->mode = PlayingMode::Wait; }, false},
        {"mode Shuffle", [](FallingTest& t, IChip&) { t.rule->mode = PlayingMode::Shuffle; }, false},
        {"blocked", [](FallingTest& t, IChip&) { t.AddBlock(t.At(0, 1)); }, false},
        {"gravity locker", [](FallingTest& t, IChip&) { ISlotContent::gravityLockers().emplace_back(t.At(0, 1)->GetModifier<SlotGenerator>()); }, false},
        {"near enough", [](FallingTest&, IChip& c) { c.node()->SetLocalPosition({0.69f, -0.69f, 0}); }, true},
        {"too far on y", [](FallingTest&, IChip& c) { c.node()->SetLocalPosition({0, 0.71f, 0}); }, false},
        {"too far on x", [](FallingTest&, IChip& c) { c.node()->SetLocalPosition({-0.71f, 0, 0}); }, false},
        {"no falling direction", [](FallingTest& t, IChip&) { t.At(0, 1)->falling.clear(); }, false},
        {"target taken", [](FallingTest& t, IChip&) { t.AddChip(t.At(0, 0)); }, false},
        {"no session", [](FallingTest&, IChip&) { SessionInfo::SetCurrent(nullptr); }, false},
    };
    for (const Case& c : cases) {
        // The Wait and Shuffle cases leave the rule's mode changed, so each pass sets it back.
        rule->mode = PlayingMode::Gravity;
        Build({"g", "."});
        IChip* chip = At(0, 1)->chip();
        // A new chip starts with toLand set. Clearing it here lets the later check prove that a
        // successful hand-off, and nothing else, sets it again.
        chip->toLand = false;
        c.change(*this, *chip);
        EXPECT_EQ(At(0, 1)->GravityReaction(), c.moves) << c.name;
        EXPECT_EQ(chip->slot.get(), c.moves ? At(0, 0) : At(0, 1)) << c.name;
        EXPECT_EQ(chip->toLand, c.moves) << c.name;
        // A hand-off has to update three links together: the new slot's chip, the old slot's chip
        // and the parent of the chip's node. The chip's own slot was compared above.
        if (c.moves) {
            EXPECT_EQ(At(0, 0)->chip(), chip);
            EXPECT_EQ(At(0, 1)->chip(), nullptr);
            EXPECT_EQ(chip->node()->parent(), At(0, 0)->node());
        }
        // The locker list is shared by the whole game, so an entry left from this case would hold
        // the chips of the next one.
        ISlotContent::gravityLockers().clear();
        ILiveContent::KillEverything();
        Frames(1);
    }
}

TEST_F(FallingTest, ChipCrossesAHoleIntoTheSlotBeyondItWithoutJumping) {
    Build({"o",
           " ",
           ".",
           "."});
    IChip* chip = At(0, 3)->chip();
    std::vector<int2> visited{chip->slot->position};
    float lastY = chip->node()->position().y;
    float largestStep = 0.0f;
    bool rested = false;
    for (int frame = 0; frame < 600 && !rested; ++frame) {
        Frames(1);
        if (chip->slot->position != visited.back()) visited.push_back(chip->slot->position);
        // World position is needed here, since the local one jumps when the chip's node moves
        // under a new slot.
        const float y = chip->node()->position().y;
        EXPECT_LE(y, lastY + 1e-6f);
        largestStep = std::max(largestStep, lastY - y);
        lastY = y;
        rested = AllResting();
    }
    ASSERT_TRUE(rested);
    // The hole at (0,2) never appears as a slot on the way: the chip belongs to (0,3) until it
    // belongs to (0,1).
    EXPECT_EQ(visited, (std::vector<int2>{{0, 3}, {0, 1}, {0, 0}}));
    // Even the frame that hands the chip across the two-slot gap may move it no further than top
    // speed times the frame time.
    EXPECT_LE(largestStep, project->chip_max_velocity * kFrame + 1e-5f);
    EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
    EXPECT_EQ(chip->velocity, 0.0f);
    EXPECT_FLOAT_EQ(chip->node()->position().y, Slot::WorldPositionOf({0, 0}).y);
}

TEST_F(FallingTest, GravityLockersHoldEveryHandOffAndChipsInFlightLandWhereTheyAre) {
    Build({"o", ".", ".", ".", "."});
    IChip* chip = At(0, 4)->chip();
    ISlotContent* locker = Content::Emit<ISlotContent>(blockPrototype);  // stands for a running destruction
    ISlotContent::gravityLockers().emplace_back(locker);

    Frames(60);
    EXPECT_EQ(chip->slot.get(), At(0, 4));
    EXPECT_FALSE(chip->falling);

    // Released, it starts; locked again mid-flight, it settles in the slot it has reached.
    ISlotContent::gravityLockers().clear();
    // Four frames are enough for the hand-off but not for the arrival: the chip already belongs to
    // (0,3) while it is still off that slot's centre.
    Frames(4);
    ASSERT_EQ(chip->slot.get(), At(0, 3));
    ASSERT_NE(chip->node()->localPosition(), Vector3::zero());
    ISlotContent::gravityLockers().emplace_back(locker);
    // The count so far is kept so that the check below covers just the landing caused by the new
    // lock.
    const int landsBefore = static_cast<CountingChip*>(chip)->lands;
    Frames(120);
    EXPECT_EQ(chip->slot.get(), At(0, 3));
    EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
    EXPECT_FALSE(chip->falling);
    EXPECT_EQ(chip->velocity, 0.0f);
    EXPECT_EQ(static_cast<CountingChip*>(chip)->lands, landsBefore + 1);

    // A locker that no longer exists holds nothing.
    locker->Kill();
    // The test does not clear the list this time; the locker's death alone has to release the
    // chip.
    Frames(1);
    ASSERT_TRUE(RunUntilResting(600));
    EXPECT_EQ(chip->slot.get(), At(0, 0));
}

// Motion ------------------------------------------------------------------------------------------

TEST(ChipMotionArithmetic, SubStepsCutAFrameAtVelocityOver40AndAt20) {
    struct Case {
        float velocity;
        float dt;
        // Shares of the velocity, in order, not distances.
        std::vector<float> steps;
    };
    // Each share is the smallest of 20, the velocity still left, and velocity * 0.025 / dt. For 8
    // at 0.1 s the last is 2, which gives four steps; for 50 at 0.01 s it is 125, so the cap of 20
    // decides and leaves 20, 20, 10. At exactly 0.025 s one step is expected, so rounding must not
    // add a tiny second one.
    const Case cases[] = {
        {10.0f, 1.0f / 60.0f, {10.0f}},        // 60 fps: one sub-step
        {17.0f, 0.025f, {17.0f}},              // 40 fps: still one
        {10.0f, 0.04f, {6.25f, 3.75f}},        // 25 fps: 0.625 and 0.375 of velocity
        {17.0f, 0.04f, {10.625f, 6.375f}},
        {30.0f, 1.0f / 60.0f, {20.0f, 10.0f}}, // above 20 the cap splits the frame
        {50.0f, 0.01f, {20.0f, 20.0f, 10.0f}},
        {8.0f, 0.1f, {2.0f, 2.0f, 2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        const std::vector<float> steps = ChipMotion::SubSteps(c.velocity, c.dt);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.velocity << " at " << c.dt;
        float sum = 0.0f;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i], c.steps[i], 1e-4f) << c.velocity << " at " << c.dt << " step " << i;
            sum += steps[i];
        }
        // Splitting must not change the distance covered in the frame, so the shares add up to the
        // full velocity.
        EXPECT_NEAR(sum, c.velocity, 1e-4f);
    }
}

TEST(ChipMotionArithmetic, VelocityStartsAccelaratesAndIsCapped) {
    // From rest the start velocity counts first: 4 + 20 * 0.5 = 14. A moving chip only adds
    // acceleration, 14 + 20 * 0.1 = 16, and the next step would give 18 but stops at the maximum
    // of 17.
    EXPECT_FLOAT_EQ(ChipMotion::Accelerate(0.0f, 0.5f, 4.0f, 20.0f, 17.0f), 14.0f);
    EXPECT_FLOAT_EQ(ChipMotion::Accelerate(14.0f, 0.1f, 4.0f, 20.0f, 17.0f), 16.0f);
    EXPECT_FLOAT_EQ(ChipMotion::Accelerate(16.0f, 0.1f, 4.0f, 20.0f, 17.0f), 17.0f);
}

TEST(ChipMotionArithmetic, DirectionIsDiagonalOrStraightFarFromTheCentreAndAimedNearIt) {
    const float d = 1.0f / std::sqrt(2.0f);
    struct Case {
        Vector3 local;
        Vector3 direction;
    };
    // Each axis is handled by itself before the vector is normalised: far from the centre it
    // counts as a full 1 towards it, near the centre as the remaining offset. So (-0.3, 0.05)
    // becomes (1, -0.05) divided by its length, sqrt(1.0025), and (0.06, -0.08) points straight at
    // the centre. At the centre itself the result is zero, not a division by zero.
    const Case cases[] = {
        {{0.0f, 0.7f, 0}, {0.0f, -1.0f, 0}},
        {{0.7f, 0.7f, 0}, {-d, -d, 0}},
        {{-0.3f, 0.05f, 0}, {1.0f / std::sqrt(1.0025f), -0.05f / std::sqrt(1.0025f), 0}},
        {{0.06f, -0.08f, 0}, {-0.6f, 0.8f, 0}},
        {{0.0f, 0.0f, 0}, {0.0f, 0.0f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 got = ChipMotion::FallDirection(c.local);
        EXPECT_NEAR(got.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(got.y, c.direction.y, 1e-5f);
    }
}

TEST(ChipMotionArithmetic, PushIsCappedAtMaxImpulsAndClearedNearTheCentreWhenSlow) {
    Vector3 local;
    Vector3 impuls{30.0f, 40.0f, 0.0f};
    // A time step of zero isolates the cap: the push is 50 long and is scaled to 6 with its
    // direction kept, giving (3.6, 4.8).
    ChipMotion::PushStep(local, impuls, 0.0f, IChip::maxImpuls, IChip::minImpuls);
    EXPECT_NEAR(impuls.x, 3.6f, 1e-5f);
    EXPECT_NEAR(impuls.y, 4.8f, 1e-5f);

    // One frame of the spring, worked by hand: throw, pull back, damp.
    struct Step {
        Vector3 local, impuls;
        float dt;
        Vector3 localAfter, impulsAfter;
    };
    // The position moves first and shrinks afterwards: 6 * 0.1 = 0.6, times 1 - 0.1, is 0.54; the
    // other order would leave 0.6. In the second row there is no push, and the offset alone
    // creates one back towards the centre. In the third, 8 is first capped to 6, so (0.1 + 0.6) *
    // 0.9 = 0.63.
    const Step steps[] = {
        {{0, 0, 0}, {6, 0, 0}, 0.1f, {0.54f, 0, 0}, {0.216f, 0, 0}},
        {{0.2f, 0, 0}, {0, 0, 0}, 0.05f, {0.19f, 0, 0}, {-0.5985f, 0, 0}},
        {{0, 0.1f, 0}, {0, 8, 0}, 0.1f, {0, 0.63f, 0}, {0, -0.108f, 0}},
    };
    for (const Step& s : steps) {
        Vector3 l = s.local;
        Vector3 i = s.impuls;
        ChipMotion::PushStep(l, i, s.dt, IChip::maxImpuls, IChip::minImpuls);
        EXPECT_NEAR(l.x, s.localAfter.x, 1e-5f);
        EXPECT_NEAR(l.y, s.localAfter.y, 1e-5f);
        EXPECT_NEAR(i.x, s.impulsAfter.x, 1e-5f);
        EXPECT_NEAR(i.y, s.impulsAfter.y, 1e-5f);
    }

    struct Case {
        Vector3 local;
        Vector3 impuls;
        bool cleared;
    };
    // Clearing needs the chip to be both near and slow. Low speed alone is not enough, because a
    // swinging chip is also slow at its farthest point and would be left hanging there.
    const Case cases[] = {
        {{0.01f, 0, 0}, {0.1f, 0, 0}, true},
        {{0.01f, 0, 0}, {2.0f, 0, 0}, false},  // still fast
        {{0.5f, 0, 0}, {0.0f, 0.01f, 0}, false},  // still far
    };
    for (const Case& c : cases) {
        Vector3 l = c.local;
        Vector3 i = c.impuls;
        ChipMotion::PushStep(l, i, 1.0f / 60.0f, IChip::maxImpuls, IChip::minImpuls);
        EXPECT_EQ(i == Vector3::zero(), c.cleared);
    }
}

// The parameter is the frame time in seconds.
class FallingRate : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FallingRate, EachFrameTravelsVelocityTimesDt) {
    const float dt = GetParam();
    Build({"o", ".", ".", ".", ".", ".", ".", ".", ".", ".", ".", "."});
    IChip* chip = At(0, 11)->chip();
    const float bottomY = Slot::WorldPositionOf({0, 0}).y;
    float y = chip->node()->position().y;
    float expectedVelocity = project->chip_start_velosity;
    int checked = 0;
    // Stops two slots above the bottom, so the landing does not disturb the comparison of speed
    // and distance.
    while (y - bottomY > 2.0f * project->slot_offset) {
        Frames(1, dt);
        // Velocity grows before the chip moves, so the first frame already includes one step of
        // acceleration on top of the start velocity.
        expectedVelocity = std::min(expectedVelocity + project->chip_acceleration * dt, project->chip_max_velocity);
        const float now = chip->node()->position().y;
        EXPECT_NEAR(chip->velocity, expectedVelocity, 1e-4f);
        EXPECT_NEAR(y - now, chip->velocity * dt, 1e-4f);
        EXPECT_EQ(chip->node()->position().x, Slot::WorldPositionOf({0, 0}).x);
        EXPECT_TRUE(chip->falling);
        y = now;
        ++checked;
    }
    // Guards against a loop that ended at once and so compared next to nothing.
    EXPECT_GT(checked, 5);
    ASSERT_TRUE(RunUntilResting(600, dt));
    EXPECT_EQ(chip->slot.get(), At(0, 0));
    EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
}

TEST_P(FallingRate, FastChipsFallingFarStillReachEveryCentre) {
    const float dt = GetParam();
    // A long run-up at the coarsest frame rate is where a chip could step over a centre; it would
    // then fail to rest exactly at (0,0).
    std::vector<std::string> column(40, ".");
    column.front() = "o";
    Build(column);
    IChip* chip = At(0, 39)->chip();
    ASSERT_TRUE(RunUntilResting(3000, dt));
    EXPECT_EQ(chip->slot.get(), At(0, 0));
    EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
}

// The frame rate is rounded because 1 / dt in floats need not be whole; the names become At60fps
// and so on.
INSTANTIATE_TEST_SUITE_P(Rates, FallingRate, ::testing::Values(1.0f / 60.0f, 1.0f / 50.0f, 1.0f / 40.0f, 1.0f / 25.0f),
                         [](const auto& info) { return "At" + std::to_string(std::lround(1.0f / info.param)) + "fps"; });

TEST_F(FallingTest, PushedChipSwingsOutAndReturnsExactlyToItsCentre) {
    Build({"o"});
    // Outside Gravity no hand-off interferes, so the push alone moves the chip.
    rule->mode = PlayingMode::Wait;
    IChip* chip = At(0, 0)->chip();
    chip->AddImpuls({6.0f, 0.0f, 0.0f});
    Frames(1);
    // One frame of a push of 6 covers 6 / 60 = 0.1, which the pull then shrinks by the factor 1 -
    // kFrame.
    EXPECT_NEAR(chip->node()->localPosition().x, 0.1f * (1.0f - kFrame), 1e-6f);
    EXPECT_TRUE(chip->falling);
    float farthest = 0.0f;
    bool rested = false;
    for (int frame = 0; frame < 600 && !rested; ++frame) {
        Frames(1);
        farthest = std::max(farthest, chip->node()->localPosition().x);
        rested = AllResting();
    }
    ASSERT_TRUE(rested);
    EXPECT_GT(farthest, 0.05f);
    // Exact equality is meant: the swing has to end by snapping to the centre, not by creeping
    // ever closer to it.
    EXPECT_EQ(chip->node()->localPosition(), Vector3::zero());
    EXPECT_EQ(chip->impuls, Vector3::zero());
    EXPECT_FALSE(chip->falling);
    EXPECT_EQ(chip->slot.get(), At(0, 0));
}

TEST_F(FallingTest, ExplodePushesActiveUnblockedChipsAwayByTheSquaredFalloff) {
    project->explosion_multiplier = 2.0f;
    Build({"ooo",
           "oo#",
           "ooo"});
    AddChip(At(2, 1));  // under the block
    // A radius of 1.3 slots takes in the direct neighbours at distance 1 and leaves out the
    // diagonal ones.
    const float r = 1.3f * project->slot_offset;
    Vector3 centre = Slot::WorldPositionOf({1, 1});
    // The depth offset counts in the distance but must not leak into the push, whose z stays 0
    // below. It also means the middle chip is not at distance zero, and still it gets no push.
    centre.z = 0.1f;
    At(0, 2)->isActiveSlot = false;
    IChip::Explode(centre, r, 3.0f);

    EXPECT_EQ(At(1, 1)->chip()->impuls, Vector3::zero());  // at the centre: no direction
    EXPECT_EQ(At(2, 1)->chip()->impuls, Vector3::zero());  // under a block
    EXPECT_EQ(At(0, 2)->chip()->impuls, Vector3::zero());  // in an inactive slot

    const Vector3 offset = At(0, 1)->chip()->node()->position() - centre;
    // Fade falls from 1 at the centre to 0 at the radius and is applied squared. One slot away,
    // depth aside, it is 0.3 / 1.3, about 0.23, so only about 0.05 of the full strength remains.
    const float fade = (r - offset.Magnitude()) / r;
    const Vector3 left = At(0, 1)->chip()->impuls;
    EXPECT_NEAR(left.x, offset.x * 2.0f * 3.0f * fade * fade, 1e-5f);
    EXPECT_EQ(left.y, 0.0f);
    EXPECT_EQ(left.z, 0.0f);

    // Diagonal neighbours, about 1.41 slots away, are beyond the radius.
    EXPECT_EQ(At(2, 0)->chip()->impuls, Vector3::zero());
    EXPECT_GT(At(1, 2)->chip()->impuls.y, 0.0f);
    EXPECT_LT(At(1, 0)->chip()->impuls.y, 0.0f);
}

TEST_F(FallingTest, NewChipPlaysLandingOnceWhenItFirstComesToRest) {
    // Added to the prototype before any chip is emitted, so that the new chip arrives with the
    // animator.
    chipPrototype->node()->AddPart<ContentAnimator>()->clips.push_back(AnimationClip{"Landing", 10.0f, WrapMode::Once, {}});
    Build({".", ".", "."});
    auto* chip = static_cast<CountingChip*>(AddChip(At(0, 2)));
    EXPECT_TRUE(chip->toLand);
    ASSERT_TRUE(RunUntilResting(600));
    EXPECT_EQ(chip->lands, 1);
    EXPECT_FALSE(chip->toLand);
    auto* animator = chip->node()->GetPart<ContentAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsPlaying("Landing"));
    // A chip that stays at rest must not land a second time.
    Frames(120);
    EXPECT_EQ(chip->lands, 1);
}

TEST_F(FallingTest, OutsideGravityAChipMovedOffCentreReturnsWithoutLandingEffects) {
    Build({"o", "."});
    rule->mode = PlayingMode::Wait;
    auto* chip = static_cast<CountingChip*>(At(0, 1)->chip());
    // Without this the new chip would still owe its first landing, and the count below could not
    // be 0.
    chip->toLand = false;
    chip->node()->SetLocalPosition({0.7f, 0.0f, 0.0f});
    ASSERT_TRUE(RunUntilResting(600));
    EXPECT_EQ(chip->slot.get(), At(0, 1));
    EXPECT_EQ(chip->lands, 0);
    EXPECT_EQ(chip->velocity, 0.0f);
}

TEST_F(FallingTest, ChipWithoutASlotIsRemovedUnlessItIsBeingDestroyed) {
    // The prototype is registered first because a chip is emitted from it below.
    auto* dyingPrototype = AddPrototype<DyingChip>("Dying");
    Build({"..", ".."});
    auto* plain = AddChip(At(0, 0));
    auto* dying = static_cast<DyingChip*>(AddChip(At(1, 0), ItemColor::Red, dyingPrototype));
    dying->dying = true;
    plain->slot = nullptr;
    dying->slot = nullptr;
    // The handles turn false once their chips are gone, whereas the raw pointer to the plain chip
    // must not be used after the next frame.
    Handle<IChip> plainHandle(plain);
    Handle<DyingChip> dyingHandle(dying);
    Frames(1);
    EXPECT_FALSE(plainHandle) << "a chip that lost its slot is removed";
    ASSERT_TRUE(dyingHandle) << "unless it is being destroyed";
    EXPECT_FALSE(dying->isBeingDestroyed());
    // The missing slot is checked again each frame, so the chip goes as soon as its own
    // destruction no longer protects it.
    dying->dying = false;
    Frames(1);
    EXPECT_FALSE(dyingHandle);
}

TEST_F(FallingTest, SessionNotPlayingFreezesChips) {
    Build({"o", "."});
    session->isPlaying = false;
    IChip* chip = At(0, 1)->chip();
    Frames(60);
    EXPECT_EQ(chip->slot.get(), At(0, 1));
    // The frozen chip picks up its fall from the same slot, without a new Build or mode change.
    session->isPlaying = true;
    ASSERT_TRUE(RunUntilResting(600));
    EXPECT_EQ(chip->slot.get(), At(0, 0));
}

}  // namespace
}  // namespace cascade::testing
