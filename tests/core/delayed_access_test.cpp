/*
 * Tests a gate that opens at most once per period, against a device clock moved by hand. The
 * fixture replaces the clock function, so each Advance decides exactly what the next GetAccess
 * sees, and borders can be checked to the millisecond without waiting.
 */
#include "core/delayed_access.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <chrono>

namespace cascade {
namespace {

using namespace std::chrono_literals;

// Steps the device clock by hand for the duration of a test.
class DelayedAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function reads the member on each call, so a later Advance takes effect without
        // setting the clock again.
        DeviceClock::now() = [this] { return now_; };
    }
    Scene scene;  // the game whose device clock the test steps

    void Advance(std::chrono::milliseconds d) { now_ += d; }

private:
    DeviceClock::TimePoint now_ = DeviceClock::TimePoint(std::chrono::hours(24 * 365 * 50));
};

TEST_F(DelayedAccessTest, OpenAtFirstThenOncePerPeriod) {
    DelayedAccess gate(3.0f, false);
    EXPECT_EQ(gate.timeSpan, 3000ms);
    EXPECT_EQ(gate.nextTime, DelayedAccess::unset);
    EXPECT_TRUE(gate.GetAccess());
    Advance(2999ms);
    EXPECT_FALSE(gate.GetAccess());
    Advance(1ms);
    EXPECT_TRUE(gate.GetAccess());  // exactly at nextTime is open
    // The access just granted started a new period of 3000 ms, so a second call at the same
    // instant is refused.
    EXPECT_FALSE(gate.GetAccess());
}

TEST_F(DelayedAccessTest, RefusedAccessChangesNothing) {
    DelayedAccess gate(1.0f);
    ASSERT_TRUE(gate.GetAccess());
    const auto next = gate.nextTime;
    Advance(500ms);
    EXPECT_FALSE(gate.GetAccess());
    // If a refusal moved nextTime, a caller that polls often would never be let in.
    EXPECT_EQ(gate.nextTime, next);
}

TEST_F(DelayedAccessTest, BreakReopensAtOnce) {
    DelayedAccess gate(3.0f, false);
    ASSERT_TRUE(gate.GetAccess());
    Advance(100ms);
    ASSERT_FALSE(gate.GetAccess());
    gate.Break();
    EXPECT_TRUE(gate.GetAccess());
    EXPECT_FALSE(gate.GetAccess());
}

TEST_F(DelayedAccessTest, FromThisMomentStartsClosed) {
    DelayedAccess gate(0.05f, true);
    EXPECT_FALSE(gate.GetAccess());
    Advance(49ms);
    EXPECT_FALSE(gate.GetAccess());
    Advance(1ms);
    EXPECT_TRUE(gate.GetAccess());
}

TEST_F(DelayedAccessTest, ResetTimerClosesForOnePeriodFromNow) {
    DelayedAccess gate(2.0f);
    Advance(10ms);
    gate.ResetTimer();
    // The reset came at 10 ms, so the gate opens at 2010 ms: closed at 2009, open one millisecond
    // later.
    Advance(1999ms);
    EXPECT_FALSE(gate.GetAccess());
    Advance(1ms);
    EXPECT_TRUE(gate.GetAccess());
}

TEST(DelayedAccess, PeriodRoundsToWholeMillisecondsHalvesToEven) {
    struct Case {
        float seconds;
        long long ms;
    };
    // Ties go to the even number: 62.5 ms becomes 62 and 187.5 ms becomes 188. Others go to the
    // nearest, so 0.4 ms gives 0 and 1000.6 ms gives 1001.
    const Case cases[] = {{0.05f, 50},  {0.0625f, 62},   {0.1875f, 188},
                          {0.0004f, 0}, {1.0006f, 1001}, {0.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(DelayedAccess(c.seconds).timeSpan.count(), c.ms) << c.seconds;
}

}  // namespace
}  // namespace cascade
