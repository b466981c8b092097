// TrueTime: the trusted clock. It asks for network time once per run (off the main thread, on the
// world's NetworkTimeSource), retries after a pause while none answers, and from the first answer on
// counts the game's running time on a clock nobody sets (however long a frame took), so changing the
// device's date earns nothing. While no answer has come after a first failed query it counts the
// running time from the last trusted time it saw (kept in the preference store), so lives still come
// back while the game runs offline but the time it was closed is not counted; a later answer takes
// over. It is also the scheduler of the profile's timed tasks: it calls each one every frame once the
// time is known.
//
//   if (TrueTime::IsKnown()) remaining = end - TrueTime::Now();
//   TrueTime::Schedule(task);   // starts now, or as soon as the time is known
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/singleton_assistant.h"
#include "profile/date_time.h"

namespace cascade {

class NetworkTimeSource;
class ScheduledTask;

class TrueTime : public SingletonAssistant<TrueTime> {
    CASCADE_PART(TrueTime)
public:
    // Configuration: the time servers ("host" or "host:port"), tried in order, the receive time-out of
    // each and the pause after a query that no server answered.
    std::vector<std::string> ntpServers;
    int receiveTimeoutMs = 3000;
    float retrySeconds = 20.0f;

    static bool IsKnown();
    // Known, but counted from the game's running time since no network time has answered.
    static bool IsCounted();
    // Throws std::logic_error while the time is unknown: callers check IsKnown first.
    static DateTime Now();
    static DateTime NowLocal();
    static TimeSpan Zone();
    // Raised once, with the trusted time, when it becomes known.
    static Event<DateTime>& onGetTime();

    // Takes the task into the schedule (replacing a scheduled task of the same name), or waits for the
    // time to be known. Nothing happens without a trusted clock in the running game.
    static void Schedule(std::shared_ptr<ScheduledTask> task);
    // Removes it at the next frame step.
    static void Unschedule(const ScheduledTask* task);
    // The scheduled tasks, in call order (tests, the debug panel).
    static std::vector<std::shared_ptr<ScheduledTask>> Tasks();

    // The world's source of network time; none: the time stays unknown.
    static void SetSource(std::shared_ptr<NetworkTimeSource> source);
    // The game's running time in seconds that the known clock counts; unset, the scene's unscaled
    // time (the fixed steps of a headless game). The window sets RunningClock, since its frame
    // time is capped and a stalled or suspended frame would lose time.
    static void SetRunningClock(std::function<double()> seconds);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace cascade
