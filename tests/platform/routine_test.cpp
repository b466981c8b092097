/*
 * Exercises coroutines hosted by parts and coroutines stepped by hand. In the hosted tests
 * StartRoutine runs the body up to its first wait at once, and each scene frame may then resume
 * it, so counts after n frames include that opening stretch. Progress shows in a step counter or
 * in the fixture's trace of strings. The tests that call Step directly get yielded values and
 * exceptions back themselves instead of leaving them to the scene.
 */
#include "platform/routine/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "test_parts.h"

namespace cascade {
namespace {

using test::HookRecorder;

// Counts its steps, one a frame, for as long as it runs.
Routine CountSteps(int& steps) {
    // There is no way out of this loop, so a count that stops rising means the routine was stopped
    // from outside, not that it finished.
    for (;;) {
        ++steps;
        co_yield NextFrame{};
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // Part is registered as abstract, so a HookRecorder serves as the concrete owner; its hook log
    // plays no role in these tests.
    Part* MakeOwner() { return scene.CreateNode("owner")->AddPart<HookRecorder>(); }
    void Frames(int n) { scene.RunFrames(n, clock); }

    Scene scene;
    FixedClock clock;
    std::vector<std::string> trace;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    int steps = 0;
    MakeOwner()->StartRoutine(CountSteps(steps));
    EXPECT_EQ(steps, 1);
    Frames(3);
    // One step from StartRoutine plus one for each of the three frames.
    EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, NestedThreeDeepRunInOrderAndResumeTheParent) {
    // The lambdas are named locals because a coroutine lambda reads its captures through the
    // closure object, which must still exist when the routine resumes in a later frame.
    auto level3 = [&]() -> Routine {
        trace.push_back("3 start");
        co_yield NextFrame{};
        trace.push_back("3 end");
    };
    auto level2 = [&]() -> Routine {
        trace.push_back("2 start");
        co_yield level3();
        trace.push_back("2 end");
    };
    auto level1 = [&]() -> Routine {
        trace.push_back("1 start");
        co_yield level2();
        trace.push_back("1 end");
    };
    RoutineHandle h = MakeOwner()->StartRoutine(level1());
    EXPECT_EQ(trace, (std::vector<std::string>{"1 start", "2 start", "3 start"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    // The only frame wait is in level3, so a single frame finishes it and carries on through both
    // parents. A parent that resumed a frame later would leave "2 end" or "1 end" out here.
    EXPECT_EQ(trace, (std::vector<std::string>{"1 start", "2 start", "3 start", "3 end", "2 end", "1 end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, TimedWaitsFollowOrIgnoreTheTimeScale) {
    struct Case {
        bool unscaled;
        float timeScale;
        int expectedFrames;  // frames of 1/60 s until the 0.5 s wait ends
    };
    const Case cases[] = {
        {false, 1.0f, 30},
        {false, 0.5f, 60},  // 0.5 s of game time at half speed is 1 s of unscaled time
        {true, 0.5f, 30},   // unscaled waits ignore the scale
        {true, 0.0f, 30},
    };
    for (const Case& c : cases) {
        // A new scene per case starts unscaledTime at zero, which the check after the loop relies
        // on.
        Scene local;
        local.time().timeScale = c.timeScale;
        bool done = false;
        auto wait = [&]() -> Routine {
            if (c.unscaled) co_yield WaitUnscaled{0.5};
            else co_yield WaitSeconds{0.5};
            done = true;
        };
        local.CreateNode("n")->AddPart<HookRecorder>()->StartRoutine(wait());
        int frames = 0;
        // The cap turns a wait that never ends into a failed comparison instead of a hang.
        while (!done && frames < 1000) {
            local.Frame(clock.NextFrameDelta());
            ++frames;
        }
        EXPECT_EQ(frames, c.expectedFrames) << "unscaled=" << c.unscaled << " scale=" << c.timeScale;
        EXPECT_NEAR(local.time().unscaledTime, c.expectedFrames / 60.0, 1e-6);
    }
}

TEST_F(RoutineTest, ConditionWaits) {
    bool open = false;
    // The predicate lowers this each time it is asked, so the count also shows when it is asked.
    // The frame that logs "opened" does not ask; the next gets 1 > 0 and waits, the one after gets
    // 0 > 0 and goes on.
    int busy = 2;
    auto r = [&]() -> Routine {
        co_yield WaitUntil{[&] { return open; }};
        trace.push_back("opened");
        co_yield WaitWhile{[&] { return --busy > 0; }};
        trace.push_back("idle");
    };
    MakeOwner()->StartRoutine(r());
    Frames(5);
    EXPECT_TRUE(trace.empty());
    open = true;
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"opened"}));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"opened"}));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"opened", "idle"}));
}

TEST_F(RoutineTest, DestroyingTheNodeStopsItsRoutinesForGood) {
    int steps = 0;
    Part* owner = MakeOwner();
    RoutineHandle h = owner->StartRoutine(CountSteps(steps));
    Frames(2);
    EXPECT_EQ(steps, 3);
    owner->node()->Destroy();
    // The handle reports the stop right after Destroy, before any frame has run.
    EXPECT_FALSE(h.IsRunning());
    Frames(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(scene.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsItsRoutines) {
    int steps = 0;
    Part* owner = MakeOwner();
    RoutineHandle h = owner->StartRoutine(CountSteps(steps));
    owner->node()->SetActive(false);
    Frames(2);
    owner->node()->SetActive(true);
    Frames(2);
    // The single step is the one from StartRoutine: switching the node back on does not revive a
    // routine that deactivation stopped.
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(h.IsRunning());
    // And an inactive node cannot start one.
    owner->node()->SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(CountSteps(steps)).IsRunning());
}

TEST_F(RoutineTest, StopByHandle) {
    int steps = 0;
    RoutineHandle h = MakeOwner()->StartRoutine(CountSteps(steps));
    h.Stop();
    Frames(3);
    EXPECT_EQ(steps, 1);
}

enum class Mode { Wait, Matching };

TEST_F(RoutineTest, HandDrivenRoutinePassesYieldedValuesThrough) {
    auto pipeline = [&]() -> Routine {
        co_yield NextFrame{};
        co_yield Mode::Matching;
        co_yield std::string("done");
    };
    // The driver steps the inner routine itself and passes every value on.
    std::vector<Mode> modes;
    auto driver = [&]() -> Routine {
        Routine inner = pipeline();
        // The first Step happens inside StartRoutine and yields only a frame wait, so neither
        // TakeValue matches. Frames 1 and 2 bring the mode and the text, and in frame 3 Step
        // returns false and ends the loop.
        while (inner.Step(scene.time())) {
            if (auto mode = inner.TakeValue<Mode>()) modes.push_back(*mode);
            else if (auto text = inner.TakeValue<std::string>()) trace.push_back(*text);
            co_yield NextFrame{};
        }
    };
    MakeOwner()->StartRoutine(driver());
    Frames(5);
    EXPECT_EQ(modes, (std::vector<Mode>{Mode::Matching}));
    EXPECT_EQ(trace, (std::vector<std::string>{"done"}));

    // A value is read once, and only as its own type.
    Routine direct = pipeline();
    Time t;
    direct.Step(t);
    // The first step stops at the frame wait; this second one reaches the yielded Mode.
    direct.Step(t);
    // Asking for the wrong type must leave the value in place for the next line to take.
    EXPECT_FALSE(direct.TakeValue<int>());
    EXPECT_EQ(direct.TakeValue<Mode>(), Mode::Matching);
    EXPECT_FALSE(direct.TakeValue<Mode>());
}

TEST_F(RoutineTest, ExceptionInHandDrivenRoutineReachesTheDriver) {
    auto failing = []() -> Routine {
        co_yield NextFrame{};
        throw std::runtime_error("bad step");
    };
    Routine r = failing();
    Time t;
    EXPECT_TRUE(r.Step(t));
    EXPECT_THROW(r.Step(t), std::runtime_error);
}

TEST_F(RoutineTest, CustomWaitObject) {
    struct AfterThree {
        int asked = 0;
        // Asked once a frame, starting with the frame after the yield: 1 < 3 and 2 < 3 keep
        // waiting, 3 < 3 is false and the routine resumes in that same third frame.
        bool KeepWaiting(float) { return ++asked < 3; }
    };
    auto r = [&]() -> Routine {
        co_yield WaitFor(AfterThree{});
        trace.push_back("over");
    };
    MakeOwner()->StartRoutine(r());
    Frames(2);
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"over"}));
}

}  // namespace
}  // namespace cascade
