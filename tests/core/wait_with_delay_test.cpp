/*
 * Exercises a wait that goes on until its predicate has held without a break for longer than a
 * delay. Most cases feed a list of frame times and predicate answers through Answers and compare
 * the whole row of results. One case calls the wait directly to read the start time it stores
 * between calls, and the last drives it through the engine's own custom wait.
 */
#include "core/wait_with_delay.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/errors.h"
#include "platform/routine/routine.h"
#include "platform/time/time.h"

namespace cascade {
namespace {

// Asks the wait at each frame time with the predicate's answer for that frame; returns the
// keep-waiting answers.
std::vector<bool> Answers(float delay, const std::vector<float>& times, const std::vector<bool>& answers) {
    size_t frame = 0;
    // The predicate reads frame by reference, so the loop below must count with this same
    // variable. A loop variable of its own would leave the predicate at the first answer.
    WaitWithDelay wait([&] { return answers[frame]; }, delay);
    std::vector<bool> keepWaiting;
    for (frame = 0; frame < times.size(); ++frame) keepWaiting.push_back(wait.KeepWaiting(times[frame]));
    return keepWaiting;
}

TEST(WaitWithDelay, EndsOncePredicateHeldLongerThanTheDelay) {
    // At 0.25 exactly the delay has passed but not been exceeded, so the wait still goes on; 0.3
    // is the first time beyond it.
    EXPECT_EQ(Answers(0.25f, {0.0f, 0.1f, 0.2f, 0.25f, 0.3f}, {true, true, true, true, true}),
              (std::vector<bool>{true, true, true, true, false}));
}

TEST(WaitWithDelay, FalsePredicateKeepsWaiting) {
    EXPECT_EQ(Answers(0.0f, {0.0f, 1.0f, 2.0f}, {false, false, false}),
              (std::vector<bool>{true, true, true}));
}

TEST(WaitWithDelay, OneFalseFrameRestartsTheDelay) {
    // Held from 0.0, broken at 0.2, held again from 0.3: ends only after 0.3 + 0.25.
    EXPECT_EQ(Answers(0.25f, {0.0f, 0.2f, 0.3f, 0.5f, 0.54f, 0.6f}, {true, false, true, true, true, true}),
              (std::vector<bool>{true, true, true, true, true, false}));
}

TEST(WaitWithDelay, RecordsTheStartOfTheRun) {
    bool value = true;
    WaitWithDelay wait([&] { return value; }, 1.0f);
    EXPECT_FALSE(wait.lastTrue.has_value());
    wait.KeepWaiting(2.0f);
    wait.KeepWaiting(2.5f);
    // The second true answer, at 2.5, must not move the stored start, or the delay would never run
    // out.
    EXPECT_EQ(wait.lastTrue, 2.0f);
    value = false;
    wait.KeepWaiting(2.6f);
    EXPECT_FALSE(wait.lastTrue.has_value());
}

TEST(WaitWithDelay, ZeroDelayEndsOnTheNextLaterFrame) {
    // The repeated 1.0 gives an elapsed time of 0, which is not more than a delay of 0.
    EXPECT_EQ(Answers(0.0f, {1.0f, 1.0f, 1.1f}, {true, true, true}), (std::vector<bool>{true, true, false}));
}

TEST(WaitWithDelay, EmptyPredicateIsAnArgumentError) {
    EXPECT_THROW(WaitWithDelay(nullptr, 1.0f), ArgumentNullError);
}

TEST(WaitWithDelay, PlugsIntoTheEngineWait) {
    WaitCustom wait = WaitFor(WaitWithDelay([] { return true; }, 0.045f));
    Time time;
    std::vector<bool> answers;
    for (int frame = 0; frame < 5; ++frame) {
        time.BeginFrame(1.0f / 60.0f);
        answers.push_back(wait.keepWaiting(time));
    }
    // First true seen at 1/60 s; waiting ends after 1/60 + 0.045 s, from the fourth frame (4/60 s).
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true, false, false}));
}

}  // namespace
}  // namespace cascade
