/*
 * Tests a countdown goal that runs on game time and is reached when the level's other goals are.
 * The countdown moves only while the session is playing, and at zero with another goal still open
 * the goal fails and the rule is sent to check the targets. Once complete, the goal stays complete
 * and stops counting. Tests either let frames pass, at 60 to a second, or set the time directly.
 */
#include "session/goals/timer_goal.h"

#include <gtest/gtest.h>

#include "goal_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/silent_audio.h"
#include "session/goals/color_collection_goal.h"

namespace cascade::testing {
namespace {

constexpr int kRed = 0;

// A timer and, unless `alone`, a colour goal with `wanted` chips of the first colour still to collect.
LevelSpec TimerLevel(int seconds, bool alone = false, int wanted = 1) {
    // The timer is the first record, so tests find it at index 0 and the colour goal at index 1.
    LevelSpec spec = GoalLevel();
    spec.slots = Block(0, 3, 0, 3, kRed);
    spec.goals = GoalRecord("TimerGoal", {{"timer", seconds}});
    if (!alone) spec.goals += GoalRecord("ColorCollectionGoal", {{"count", 1}, {"count_0", wanted}});
    return spec;
}

using TimerGoalTest = GoalFixture;

TEST_F(TimerGoalTest, AloneItIsCompleteAtOnce) {
    Start(TimerLevel(30, true));
    auto* goal = GoalAt<TimerGoal>(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->IsComplete());
    EXPECT_FALSE(goal->IsFailed());
}

TEST_F(TimerGoalTest, FormatsMinutesAndTwoDigitSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes are not padded and may take two digits (600 is "10:00"), seconds are padded (9 is
    // "0:09"), and a negative time shows as zero.
    for (const Case& c : {Case{65, "1:05"}, Case{9, "0:09"}, Case{0, "0:00"}, Case{-5, "0:00"}, Case{600, "10:00"},
                          Case{3599, "59:59"}})
        EXPECT_EQ(TimerGoal::TimerFormat(c.seconds), c.text) << c.seconds;
}

TEST_F(TimerGoalTest, CountsDownOnGameTimeWhilePlayingAndEndsInTargetChecking) {
    Start(TimerLevel(3));
    auto* goal = GoalAt<TimerGoal>(0);
    const std::vector<TargetCounter*> counters = Panel();
    ASSERT_EQ(counters.size(), 2u);
    TargetCounter* counter = counters[0];
    EXPECT_EQ(counter->text, "0:03");

    // 59 frames fall just short of a second; the next one takes the time from 3 to 2.
    Frames(59);
    EXPECT_EQ(goal->time, 3);
    Frames(1);
    EXPECT_EQ(goal->time, 2) << "one second of game time at 60 frames a second";
    EXPECT_EQ(counter->text, "0:02");

    session->isPlaying = false;
    Frames(60);
    EXPECT_EQ(goal->time, 2) << "the clock stands while the level is not played";
    session->isPlaying = true;

    // The two seconds left, in frames.
    Frames(120);
    EXPECT_EQ(goal->time, 0);
    EXPECT_TRUE(goal->IsFailed());
    EXPECT_FALSE(goal->IsComplete());

    // Time is already up, yet two more seconds in this mode must not interrupt the match in
    // progress.
    rule->mode = PlayingMode::Matching;
    Frames(120);
    EXPECT_EQ(rule->GetMode(), PlayingMode::Matching) << "the switch waits for the rule to wait for a move";
    // As soon as the rule waits again, a single frame is enough for the switch.
    rule->mode = PlayingMode::Wait;
    Frames(1);
    EXPECT_EQ(rule->GetMode(), PlayingMode::TargetChecking);
    EXPECT_EQ(goal->time, 0);
}

TEST_F(TimerGoalTest, TicksFromTenSecondsDown) {
    Start(TimerLevel(12));
    auto* goal = GoalAt<TimerGoal>(0);
    SilentAudio& audio = Audio::silent();
    // Forgets requests made during the start, so the counts below hold only what the countdown
    // plays.
    audio.Clear();
    Frames(60);
    EXPECT_EQ(goal->time, 11);
    EXPECT_EQ(audio.CountRecent(AudioRequest::Kind::Effect, "TestTick"), 0u);
    Frames(60);
    EXPECT_EQ(goal->time, 10);
    EXPECT_EQ(audio.CountRecent(AudioRequest::Kind::Effect, "TestTick"), 1u);
    // The times 9 and 8 each add a tick to the one at 10, which makes three.
    Frames(120);
    EXPECT_EQ(goal->time, 8);
    EXPECT_EQ(audio.CountRecent(AudioRequest::Kind::Effect, "TestTick"), 3u);
}

TEST_F(TimerGoalTest, CompleteWinsOverRunningOutAndLatches) {
    struct Case {
        const char* what;
        int wanted;  // chips the other goal still wants
        int time;
        bool complete, failed;
    };
    // The other goal decides first: when it is reached the timer is complete even at time 0, and
    // only an open goal together with time 0 is a failure.
    const Case cases[] = {
        {"time left, other goal open", 1, 5, false, false},
        {"time out, other goal open", 1, 0, false, true},
        {"time out, other goal reached", 0, 0, true, false},
        {"time left, other goal reached", 0, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(TimerLevel(30, false, c.wanted));
        auto* goal = GoalAt<TimerGoal>(0);
        goal->time = c.time;
        EXPECT_EQ(goal->IsComplete(), c.complete);
        EXPECT_EQ(goal->IsFailed(), c.failed);
        if (c.complete) {
            // Once complete it stays complete, even if the other goal were to need more.
            GoalAt<ColorCollectionGoal>(1)->colorTarget[0].second = 3;
            // Open goal and no time left is the failing row of the table, so only the remembered
            // completion can keep this from failing.
            goal->time = 0;
            EXPECT_TRUE(goal->IsComplete());
            EXPECT_FALSE(goal->IsFailed());
        }
        // Each row starts a new level in the same test. The old field is removed and given a frame
        // to go, then the listeners are cleared, so goals of one row do not react in the next.
        field->RemoveField();
        Frames(1);
        Project::ClearDelegates();
    }
}

TEST_F(TimerGoalTest, ACompleteTimerCompletesItsCounterAndStops) {
    // The colour goal wants 0 chips and is reached from the start, which makes the timer complete
    // before any frame passes.
    Start(TimerLevel(30, false, 0));
    const std::vector<TargetCounter*> counters = Panel();
    EXPECT_TRUE(counters[0]->complete);
    auto* goal = GoalAt<TimerGoal>(0);
    // Three seconds of play; a running timer would read 27 by now.
    Frames(180);
    EXPECT_EQ(goal->time, 30) << "a complete timer no longer counts";
}

}  // namespace
}  // namespace cascade::testing
