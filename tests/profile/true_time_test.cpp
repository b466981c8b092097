// The trusted clock: when the time becomes known, and the schedule of timed tasks it keeps.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/device_clock.h"
#include "profile/scheduled_task.h"
#include "profile/true_time.h"
#include "profile_fixture.h"

namespace cascade {
namespace {

using testing::ProfileGame;
using testing::TestNow;

// Counts its starts and calls; plans a call every frame.
class CountingTask final : public ScheduledTask {
public:
    explicit CountingTask(std::string name = {}) : ScheduledTask(std::move(name)) {}
    // The call is planned for the present moment, so it is already due at the next step. The
    // action captures this, so the task has to outlive its planned call; the schedule holds it by
    // shared pointer.
    std::optional<NextCall> OnStart(DateTime now) override {
        ++starts;
        return NextCall::At(now, [this] { ++calls; });
    }
    int starts = 0;
    int calls = 0;
};

class TrueTimeTest : public ::testing::Test {
protected:
    void SetUp() override { game.Start(); }
    ProfileGame game;
};

TEST_F(TrueTimeTest, TheTimeIsUnknownUntilAServerAnswersAndNowSaysSo) {
    // Two frames but one start: a query still running is not asked again.
    game.Frames(2);
    EXPECT_FALSE(TrueTime::IsKnown());
    EXPECT_THROW(TrueTime::Now(), std::logic_error);
    EXPECT_EQ(game.time->starts, 1);
    EXPECT_EQ(game.time->askedServers, (std::vector<std::string>{"pool.ntp.org", "time.nist.gov"}));
    game.time->Answer(TestNow());
    // The answer is only stored until a frame runs and takes it.
    game.Frames(1);
    EXPECT_TRUE(TrueTime::IsKnown());
    EXPECT_EQ(TrueTime::Now(), TestNow());
    // From then on the clock counts frame time.
    game.Frames(60);
    EXPECT_NEAR(DateTimes::ToSeconds(TrueTime::Now() - TestNow()), 1.0, 1e-3);
}

TEST_F(TrueTimeTest, AFailedQueryIsRetriedOnlyAfterThePause) {
    game.Frames(1);
    game.time->Answer(std::nullopt);
    game.Frames(1);
    ASSERT_EQ(game.time->starts, 1);
    // At 60 frames a second these are 1140 frames, or 19 s, still inside the pause. The 65 after
    // them bring it to 1205, about 20.1 s, just past it.
    game.Frames(60 * 19);  // the shipped pause is 20 s
    EXPECT_EQ(game.time->starts, 1);
    game.Frames(65);
    EXPECT_EQ(game.time->starts, 2);
    // Meanwhile the clock counts the running time, and says so.
    EXPECT_TRUE(TrueTime::IsCounted());
}

TEST_F(TrueTimeTest, ATaskScheduledBeforeTheTimeIsKnownStartsWhenItBecomesKnown) {
    auto task = std::make_shared<CountingTask>();
    TrueTime::Schedule(task);
    TrueTime::Schedule(task);  // twice: still one entry
    game.Frames(3);
    EXPECT_EQ(task->starts, 0);
    game.time->Answer(TestNow());
    game.Frames(1);
    EXPECT_EQ(task->starts, 2);  // each request started it; one entry is kept
    int entries = 0;
    for (const auto& t : TrueTime::Tasks()) entries += t == task ? 1 : 0;
    EXPECT_EQ(entries, 1);
    // Three frames have passed since the answer but two calls are expected: the frame that starts
    // a task does not call it as well.
    game.Frames(2);
    EXPECT_EQ(task->calls, 2);
}

// The older task is replaced before a frame runs, so it gets no call at all, and the task with
// another name is untouched. Two unnamed tasks do not replace each other, which the next test
// depends on.
TEST_F(TrueTimeTest, SchedulingANameAgainReplacesTheOlderTask) {
    game.time->Answer(TestNow());
    game.Frames(1);
    auto first = std::make_shared<CountingTask>("Reminder");
    auto second = std::make_shared<CountingTask>("Reminder");
    auto other = std::make_shared<CountingTask>("Other");
    TrueTime::Schedule(first);
    TrueTime::Schedule(other);
    TrueTime::Schedule(second);
    game.Frames(2);
    EXPECT_EQ(first->calls, 0);
    EXPECT_EQ(second->calls, 2);
    EXPECT_EQ(other->calls, 2);
    std::vector<std::shared_ptr<ScheduledTask>> named;
    for (const auto& t : TrueTime::Tasks())
        if (t->uniqueID == "Reminder") named.push_back(t);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], second);
}

TEST_F(TrueTimeTest, AnUnscheduledTaskIsCalledInTheStepItWasAskedInAndNotAfter) {
    game.time->Answer(TestNow());
    game.Frames(1);
    auto leaving = std::make_shared<CountingTask>();
    auto remover = std::make_shared<CountingTask>();
    TrueTime::Schedule(remover);
    TrueTime::Schedule(leaving);
    // The remover was scheduled first, so it drops the other task in the middle of a step. That
    // step still calls the dropped task, hence one call, and later steps do not. nextCall can be
    // used right away because the time is known, so Schedule has already started the task.
    remover->nextCall->action = [&] { TrueTime::Unschedule(leaving.get()); };
    game.Frames(1);
    EXPECT_EQ(leaving->calls, 1);
    game.Frames(2);
    EXPECT_EQ(leaving->calls, 1);
}

TEST_F(TrueTimeTest, ATaskWithNothingPlannedLeavesTheSchedule) {
    game.time->Answer(TestNow());
    game.Frames(1);
    auto task = std::make_shared<CountingTask>();
    TrueTime::Schedule(task);
    // The plan is cleared after Schedule, which had filled it through OnStart.
    task->nextCall.reset();
    game.Frames(2);
    for (const auto& t : TrueTime::Tasks()) EXPECT_NE(t, task);
}

TEST_F(TrueTimeTest, AnErrorInATaskIsLoggedAndTheTaskStays) {
    game.time->Answer(TestNow());
    game.Frames(1);
    auto task = std::make_shared<CountingTask>();
    TrueTime::Schedule(task);
    // The count goes up before the throw, so three frames give three calls. The same action stays
    // planned after an error, and the exception does not leave Frames.
    task->nextCall->action = [&] {
        ++task->calls;
        throw std::runtime_error("broken");
    };
    game.Frames(3);
    EXPECT_EQ(task->calls, 3);
}

TEST_F(TrueTimeTest, MovingTheDeviceClockBackChangesNothing) {
    game.time->Answer(TestNow());
    game.Frames(1);
    const DateTime before = TrueTime::Now();
    // The trusted clock must advance by frame time alone: 60 frames add one second although the
    // device clock jumped back by decades.
    DeviceClock::now() = [] { return DeviceClock::TimePoint() ; };  // back to 1970
    game.Frames(60);
    EXPECT_NEAR(DateTimes::ToSeconds(TrueTime::Now() - before), 1.0, 1e-3);
}

TEST_F(TrueTimeTest, ALaterGameKnowsTheTimeAtOnceFromTheSameSource) {
    // The second start resets the world made in SetUp, which ran no frame and so asked no server.
    // The known time is taken up in the first frame, which makes a query needless and leaves
    // starts at 0.
    game.Start(TestNow());
    EXPECT_FALSE(TrueTime::IsKnown());  // before the first frame
    game.Frames(1);
    EXPECT_TRUE(TrueTime::IsKnown());
    EXPECT_EQ(game.time->starts, 0);
}

}  // namespace
}  // namespace cascade
