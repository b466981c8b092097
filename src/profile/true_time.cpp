/*
 * Obtains the time from a network source, then advances it by frame time and drives the scheduled
 * tasks. Start launches a clock routine that queries the source until a time arrives, publishes
 * it, and from then on steps once per frame. Tasks given to Schedule earlier wait as onGetTime
 * listeners and enter the list on publication. The static methods and the routine share one
 * TrueTimeState, held by the world. SetSource has to come before the routine looks for a source,
 * as the routine ends when there is none.
 */
#include "profile/true_time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/routine/routine.h"
#include "platform/scene/world_state.h"
#include "platform/services/network_time.h"
#include "platform/time/time_zone.h"
#include "profile/scheduled_task.h"

namespace cascade {

CASCADE_REGISTER_PART(TrueTime, Part, [](auto& f) {
    f.Add("ntpServers", &TrueTime::ntpServers)
        .Add("receiveTimeoutMs", &TrueTime::receiveTimeoutMs)
        .Add("retrySeconds", &TrueTime::retrySeconds);
})

namespace {

struct TrueTimeState {
    std::vector<std::shared_ptr<ScheduledTask>> tasks;
    // Used only for comparing addresses and not dereferenced, so a task need not outlive its
    // request.
    std::vector<const ScheduledTask*> unscheduledTasks;
    TimeSpan timeZone{0};
    // Empty until Publish sets it; IsKnown and Now go by this.
    std::optional<DateTime> now;
    Event<DateTime> onGetTime;
    std::shared_ptr<NetworkTimeSource> source;
    bool running = false;  // a clock routine runs in this world
};


// Needs s.now to be set. The task itself and a scheduled one of the same name are dropped first,
// so a name is not called twice per frame; tasks with an empty name do not replace each other.
void ScheduleKnown(TrueTimeState& s, const std::shared_ptr<ScheduledTask>& task) {
    std::erase_if(s.tasks, [&](const std::shared_ptr<ScheduledTask>& t) {
        return t == task || (!task->uniqueID.empty() && t->uniqueID == task->uniqueID);
    });
    s.tasks.push_back(task);
    task->Initialize(*s.now);
}

void Publish(TrueTimeState& s, DateTime now) {
    s.now = now;
    Log::Info("trusted time is {}", DateTimes::Format(now));
    // The event is copied and emptied before the call, so each listener runs once and may add
    // listeners without disturbing the list being walked. The time is set before this because
    // Schedule's listeners read it.
    const Event<DateTime> handlers = s.onGetTime;
    s.onGetTime.RemoveAllListeners();
    handlers.Invoke(now);
}

// One frame of the known clock: time on, removals, then every task in order.
void Step(TrueTimeState& s, float unscaledDelta) {
    *s.now += TimeSpan(static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledDelta) * 1e7)));
    // Removals come before the calls, so a task unscheduled during the last frame is not called
    // again.
    if (!s.unscheduledTasks.empty()) {
        for (const ScheduledTask* gone : s.unscheduledTasks) {
            const auto it = std::find_if(s.tasks.begin(), s.tasks.end(), [gone](const auto& t) { return t.get() == gone; });
            if (it != s.tasks.end()) s.tasks.erase(it);
        }
        s.unscheduledTasks.clear();
    }
    const auto tasks = s.tasks;  // a task may unschedule itself inside its call
    for (const auto& task : tasks) task->Update(*s.now);
}

Routine ClockRoutine(TrueTime* part) {
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    // Read once as the clock starts; a later change of the device's offset is not picked up during
    // the run.
    s.timeZone = std::chrono::duration_cast<TimeSpan>(LocalUtcOffset());
    for (;;) {
        if (!s.source) co_return;  // no network time in this game
        // A time the source already holds is published at once, without a query.
        if (const auto known = s.source->KnownNow()) {
            Publish(s, DateTimes::FromSystem(*known));
            break;
        }
        s.source->Start(part->ntpServers, std::chrono::milliseconds(part->receiveTimeoutMs));
        std::optional<NetworkTimeSource::Result> result;
        while (!(result = s.source->TakeResult())) co_yield NextFrame{};
        for (const std::string& error : result->errors) Log::Warning("network time: {}", error);
        if (result->time) {
            Log::Info("network time from {}", result->server);
            Publish(s, DateTimes::FromSystem(*result->time));
            break;
        }
        co_yield WaitUnscaled{part->retrySeconds};
    }
    for (;;) {
        co_yield NextFrame{};
        // Unscaled time keeps the clock going when game time is slowed or paused. A frame of 0.02
        // seconds adds 200000 ticks.
        Step(s, part->time().unscaledDeltaTime);
    }
}

}  // namespace

bool TrueTime::IsKnown() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    return s && s->now.has_value();
}

DateTime TrueTime::Now() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    if (!s || !s->now) throw std::logic_error("Current time is unknow. NTP servers are not avaliable.");
    return *s->now;
}

// At 22:30 UTC with an offset of two hours this gives 00:30 of the next day.
DateTime TrueTime::NowLocal() { return Now() + Zone(); }

TimeSpan TrueTime::Zone() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    return s ? s->timeZone : TimeSpan(0);
}

Event<DateTime>& TrueTime::onGetTime() { return WorldState::Of<TrueTimeState>().onGetTime; }

void TrueTime::Schedule(std::shared_ptr<ScheduledTask> task) {
    if (!task || !WorldState::HasCurrent()) return;
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    if (s.now) {
        ScheduleKnown(s, task);
        return;
    }
    // The captured pointer keeps the task alive until the time is known.
    s.onGetTime.AddListener([task](DateTime) {
        if (TrueTimeState* state = WorldState::FindCurrent<TrueTimeState>()) ScheduleKnown(*state, task);
    });
}

void TrueTime::Unschedule(const ScheduledTask* task) {
    if (!task || !WorldState::HasCurrent()) return;
    // Only queued, because the caller may be a task inside Step's round of calls.
    WorldState::Of<TrueTimeState>().unscheduledTasks.push_back(task);
}

std::vector<std::shared_ptr<ScheduledTask>> TrueTime::Tasks() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    return s ? s->tasks : std::vector<std::shared_ptr<ScheduledTask>>{};
}

void TrueTime::SetSource(std::shared_ptr<NetworkTimeSource> source) { WorldState::Of<TrueTimeState>().source = std::move(source); }

void TrueTime::Start() {
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    if (s.running) return;  // one clock per game
    s.running = true;
    StartRoutine(ClockRoutine(this));
}

}  // namespace cascade
