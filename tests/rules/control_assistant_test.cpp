/*
 * Drives the control routine with a hand-moved pointer and checks which gestures become swaps or
 * clicks, and which slot lies under a point. MakeControl swaps the input manager's sources for
 * lambdas over a Pointer, so a test only edits that struct and runs frames. The routine polls the
 * sources, and a swipe it accepts goes to the swap rule, where the SwapBegin sound and the spent
 * move show how far it came. The board has to be built before Centre, ChipAt or the routine is
 * used.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "rule_fixture.h"

namespace cascade::testing {

namespace {

// A pointer the test moves by hand.
struct Pointer {
    // True only in the frame the touch starts; the tests clear it after one frame while press
    // stays set.
    bool began = false;
    bool press = false;
    bool overUI = false;
    Vector2 point;
};

// The world's input manager, reading the pointer.
ControlAssistant* MakeControl(GameWorld& world, Pointer& pointer) {
    // The lambdas hold the Pointer by reference, so a later assignment to it is seen without
    // installing them again. It has to outlive every frame that polls them.
    ControlAssistant* control = &world.control();
    control->isBegan = [&pointer] { return pointer.began; };
    control->isPress = [&pointer] { return pointer.press; };
    control->getPoint = [&pointer] { return pointer.point; };
    control->IsOverUI = [&pointer] { return pointer.overUI; };
    return control;
}

// Reads the slot's node, so the point stays right wherever the field lies. The slot must exist,
// since the result of HasSlot is not checked.
Vector2 Centre(int x, int y) { return Slot::HasSlot(x, y)->node()->position().xy(); }

}  // namespace

// One gesture and how far it gets. With reachesRule true and swaps false, the rule was asked,
// tried the swap and took it back, so the sound is heard but no move is spent.
struct SwipeCase {
    const char* name;
    int idleFrames;  // frames of play before the touch begins
    Vector2 drag;
    bool overUI = false;
    bool paused = false;
    ControlAssistant::ControlMode mode = ControlAssistant::ControlMode::Regular;
    bool reachesRule = true;  // a swap is asked for
    bool swaps = false;       // and it stands
};
using SwipeTest = RuleCases<SwipeCase>;

// Presses on the yellow chip, drags in two steps and lets go. With slots 0.7 apart the threshold
// is 0.35: a drag of 0.5 stands at 0.25 after the first step and passes only on the second, while
// a drag of 0.3 never does.
TEST_P(SwipeTest, DrivesTheSwapFromThePointer) {
    const SwipeCase& c = GetParam();
    // Swiping (1,0) up lines up the bottom row; swiping it right matches nothing.
    BuildRows({"GRG",
               "RYR"});
    Pointer pointer;
    ControlAssistant* control = MakeControl(world, pointer);
    control->ChangeMode(c.mode);
    swap->StartRoutine(control->ControlRoutine(swap));
    IChip* yellow = ChipAt(1, 0);
    const int moves = session->GetMovesCount();

    // At 60 frames a second, 20 frames are about 0.33 s and clear the 0.2 s wait, while 3 frames
    // are 0.05 s and do not.
    Frames(c.idleFrames);
    if (c.paused) scene.time().timeScale = 0.0f;
    pointer = {true, true, c.overUI, Centre(1, 0)};
    Frames(1);
    pointer.began = false;
    pointer.overUI = false;  // the drag leaves the interface for the field
    pointer.point = Centre(1, 0) + c.drag * 0.5f;
    Frames(1);
    pointer.point = Centre(1, 0) + c.drag;
    Frames(1);
    pointer.press = false;
    // Time runs again only after the release, so a touch made during the pause would show up here
    // if it had been kept for later.
    scene.time().timeScale = 1.0f;
    // Half a second, longer than the 0.2 s a swap takes, so the chips have settled before the
    // checks.
    Frames(30);

    EXPECT_EQ(Sounds("SwapBegin"), c.reachesRule ? 1u : 0u);
    EXPECT_EQ(ChipAt(1, 1) == yellow, c.swaps);
    EXPECT_EQ(session->GetMovesCount(), c.swaps ? moves - 1 : moves);
}

INSTANTIATE_TEST_SUITE_P(
    Control, SwipeTest,
    ::testing::Values(
        SwipeCase{"swipe up", 20, {0.0f, 0.5f}, false, false, ControlAssistant::ControlMode::Regular, true, true},
        SwipeCase{"diagonal closer to up", 20, {0.2f, 0.45f}, false, false, ControlAssistant::ControlMode::Regular, true,
                  true},
        SwipeCase{"swipe right matches nothing", 20, {0.5f, 0.05f}, false, false,
                  ControlAssistant::ControlMode::Regular, true, false},
        SwipeCase{"shorter than half a slot", 20, {0.0f, 0.3f}, false, false, ControlAssistant::ControlMode::Regular,
                  false, false},
        SwipeCase{"touch within the first 0.2 s of play", 3, {0.0f, 0.5f}, false, false,
                  ControlAssistant::ControlMode::Regular, false, false},
        SwipeCase{"touch beginning over the interface", 20, {0.0f, 0.5f}, true, false,
                  ControlAssistant::ControlMode::Regular, false, false},
        SwipeCase{"game paused", 20, {0.0f, 0.5f}, false, true, ControlAssistant::ControlMode::Regular, false, false},
        SwipeCase{"autopilot ignores the pointer", 20, {0.0f, 0.5f}, false, false,
                  ControlAssistant::ControlMode::Autopilot, false, false},
        SwipeCase{"click mode does not swipe", 20, {0.0f, 0.5f}, false, false, ControlAssistant::ControlMode::Click,
                  false, false}),
    CaseName<SwipeCase>);

using ControlTest = RuleFixture;

// The 0.2 s wait must start over when play resumes. The first 20 frames use up the opening wait,
// so only the pause can be what blocks this swipe.
TEST_F(ControlTest, InputWaitsAgainAfterAPause) {
    BuildRows({"GRG",
               "RYR"});
    Pointer pointer;
    ControlAssistant* control = MakeControl(world, pointer);
    swap->StartRoutine(control->ControlRoutine(swap));
    Frames(20);
    scene.time().timeScale = 0.0f;
    Frames(5);
    scene.time().timeScale = 1.0f;
    // With the two frames of the gesture this makes 5 frames, about 0.08 s since the pause ended.
    Frames(3);  // play resumed less than 0.2 s ago
    pointer = {true, true, false, Centre(1, 0)};
    Frames(1);
    pointer.began = false;
    pointer.point = Centre(1, 0) + Vector2{0.0f, 0.5f};
    Frames(1);
    pointer.press = false;
    Frames(30);
    EXPECT_EQ(Sounds("SwapBegin"), 0u);
}

// Three taps give two reports: the slot that was hit, then null for a point outside the field. The
// tap over the interface must not add a null of its own.
TEST_F(ControlTest, ClickModeReportsTheSlotOrNone) {
    BuildRows({"GRG",
               "RYR"});
    Pointer pointer;
    ControlAssistant* control = MakeControl(world, pointer);
    control->ChangeMode(ControlAssistant::ControlMode::Click);
    std::vector<Slot*> clicks;
    control->onClick.AddListener([&](Slot* s) { clicks.push_back(s); });
    swap->StartRoutine(control->ControlRoutine(swap));
    Frames(20);

    auto tap = [&](Vector2 point, bool overUI) {
        pointer = {true, true, overUI, point};
        Frames(1);
        // Clears every flag at once, which the routine sees as the release.
        pointer = {};
        Frames(1);
    };
    tap(Centre(2, 1), false);
    tap({5.0f, 5.0f}, false);
    tap(Centre(0, 0), true);
    EXPECT_EQ(clicks, (std::vector<Slot*>{At(2, 1), nullptr})) << "a tap over the interface is no click";
    EXPECT_EQ(control->hit.get(), nullptr);
}

// A point and the cell expected under it; nullopt stands for no slot, be it a hole or a place
// outside the field.
struct PointCase {
    const char* name;
    Vector2 point;
    std::optional<int2> slot;
};
using SlotAtPointTest = RuleCases<PointCase>;

// The cell is the floor of the coordinate divided by 0.7: 0.69 gives column 0 and 0.71 column 1.
// At -0.01 the column must be -1, as rounding towards zero would wrongly find slot (0,0).
TEST_P(SlotAtPointTest, FindsTheSlotWhoseSquareHoldsThePoint) {
    const PointCase& c = GetParam();
    BuildRows({"R.",
               "RR"});
    Slot* expected = c.slot ? At(c.slot->x, c.slot->y) : nullptr;
    EXPECT_EQ(ControlAssistant::SlotAtPoint(c.point), expected);
}

// Slots are 0.7 apart, centred at (x + 0.5, y + 0.5) × 0.7.
INSTANTIATE_TEST_SUITE_P(Control, SlotAtPointTest,
                         ::testing::Values(PointCase{"centre", {0.35f, 0.35f}, int2{0, 0}},
                                           PointCase{"near the right edge", {0.69f, 0.1f}, int2{0, 0}},
                                           PointCase{"just past it", {0.71f, 0.1f}, int2{1, 0}},
                                           PointCase{"upper slot", {0.2f, 1.2f}, int2{0, 1}},
                                           PointCase{"a hole in the field", {1.05f, 1.05f}, std::nullopt},
                                           PointCase{"left of the field", {-0.01f, 0.2f}, std::nullopt},
                                           PointCase{"right of the field", {1.41f, 0.2f}, std::nullopt}),
                         CaseName<PointCase>);

// Every slot node is shifted by (2, 1), so the lookup has to start from where the slots stand now.
// The point (2.71, 1.1) is (0.71, 0.1) within the field, which is column 1.
TEST_F(ControlTest, TheSlotUnderAPointFollowsAFieldThatMoved) {
    BuildRows({"R.",
               "RR"});
    for (Slot* s : Slot::all()) s->node()->SetPosition(s->node()->position() + Vector3{2.0f, 1.0f, 0.0f});
    EXPECT_EQ(ControlAssistant::SlotAtPoint({2.35f, 1.35f}), At(0, 0));
    EXPECT_EQ(ControlAssistant::SlotAtPoint({2.71f, 1.1f}), At(1, 0));
    EXPECT_EQ(ControlAssistant::SlotAtPoint({0.35f, 0.35f}), nullptr) << "where the field was";
    EXPECT_EQ(ControlAssistant::SlotAtPoint({3.05f, 2.05f}), nullptr) << "the hole moved with it";
}

// Leaves out MakeControl so that the built-in sources are the ones called. They must be callable
// before a platform sets its own, and IsControl follows the session rather than the pointer.
TEST_F(ControlTest, DefaultSourcesReportNoInput) {
    BuildRows({"GRG",
               "RYR"});
    ControlAssistant* control = &world.control();
    EXPECT_FALSE(control->isBegan());
    EXPECT_FALSE(control->isPress());
    EXPECT_FALSE(control->IsOverUI());
    EXPECT_TRUE(control->IsControl());
    session->isPlaying = false;
    EXPECT_FALSE(control->IsControl());
}

}  // namespace cascade::testing
