/*
 * Steps a replaced device clock by hand and checks the exact text that an execution timer reports:
 * plain, with checkpoints, on disposal and for single durations. The fixture's clock function
 * returns its own time point, so elapsed time changes only through Advance and the expected
 * strings can be exact.
 */
#include "core/execution_timer.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/log.h"

namespace cascade {
namespace {

using namespace std::chrono_literals;

class ExecutionTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads now_ through this, so the installed clock is usable only while the
        // fixture lives.
        DeviceClock::now() = [this] { return now_; };
    }
    Scene scene;  // the game whose device clock the test steps

    void Advance(std::chrono::nanoseconds d) {
        now_ += std::chrono::duration_cast<DeviceClock::TimePoint::duration>(d);
    }

private:
    DeviceClock::TimePoint now_ = DeviceClock::TimePoint(std::chrono::hours(1000));
};

TEST_F(ExecutionTimerTest, ReportWithoutCheckpoints) {
    ExecutionTimer timer("Build");
    Advance(12345600ns);
    EXPECT_EQ(timer.Report(), "Build: 00:00:00.0123456 ms.");
}

TEST_F(ExecutionTimerTest, ReportWithCheckpointsGivesTimeSincePrevious) {
    ExecutionTimer timer("Field");
    Advance(7500us);
    timer.Flash("slots");
    Advance(2250us);
    timer.Flash();
    Advance(1ms);
    timer.Flash("chips");
    ASSERT_EQ(timer.checkpoints.size(), 3u);
    // Checkpoint times count from the start (7.5, then 7.5 + 2.25 = 9.75), while the report prints
    // the step since the previous one. An unnamed checkpoint is reported by its index, here
    // Checkpoint1.
    EXPECT_EQ(timer.checkpoints[0].time, 7.5);
    EXPECT_EQ(timer.checkpoints[1].time, 9.75);
    EXPECT_FALSE(timer.checkpoints[1].name.has_value());
    Advance(1s);
    EXPECT_EQ(timer.Report(),
              "Field:\nTotal: 00:00:01.0107500 ms.\nslots: 7.5 ms.\nCheckpoint1: 2.25 ms.\nchips: 1 ms.");
}

TEST_F(ExecutionTimerTest, DisposeLogsTheReportOnce) {
    std::vector<std::string> lines;
    const int id = Log::AddCallback([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Info) lines.emplace_back(message);
    });
    {
        ExecutionTimer timer("Save");
        Advance(2s);
        timer.Dispose();
        timer.Dispose();
    }  // the destructor after Dispose logs nothing more
    { ExecutionTimer scoped("Load"); }
    // The callback holds lines by reference, so it must be removed before the vector goes out of
    // scope.
    Log::RemoveCallback(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"Save: 00:00:02 ms.", "Load: 00:00:00 ms."}));
}

TEST(ExecutionTimerDuration, TextForm) {
    struct Case {
        std::chrono::nanoseconds d;
        const char* text;
    };
    // A tick is 100 ns, which gives seven fraction digits; a zero fraction is left out, and 25
    // hours become one day and 01 hour.
    const Case cases[] = {
        {0ns, "00:00:00"},
        {100ns, "00:00:00.0000001"},
        {99ns, "00:00:00"},  // below one tick
        {std::chrono::hours(25) + 3min + 4s + 500ms, "1.01:03:04.5000000"},
        {-1500ms, "-00:00:01.5000000"},
        {std::chrono::hours(23) + 59min + 59s, "23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExecutionTimer::DurationText(c.d), c.text);
}

}  // namespace
}  // namespace cascade
