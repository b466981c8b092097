#include "profile/true_time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/prefs/preferences.h"
#include "platform/routine/routine.h"
#include "platform/scene/world_state.h"
#include "platform/services/network_time.h"
#include "platform/services/time_window.h"
#include "platform/time/time_zone.h"
#include "profile/scheduled_task.h"
#include "ui/item_counter.h"

namespace cascade {

CASCADE_REGISTER_PART(TrueTime, Part, [](auto& f) {
    f.Add("ntpServers", &TrueTime::ntpServers)
        .Add("receiveTimeoutMs", &TrueTime::receiveTimeoutMs)
        .Add("retrySeconds", &TrueTime::retrySeconds);
})

namespace {

// The last trusted time the clock counted, as ticks: where counting starts again without network.
constexpr const char* kMarkKey = "Trusted Time";
// How often the mark is written, and made permanent, in seconds of running time.
constexpr double kMarkEvery = 1.0;
constexpr double kFlushEvery = 60.0;

struct TrueTimeState {
    std::vector<std::shared_ptr<ScheduledTask>> tasks;
    std::vector<const ScheduledTask*> unscheduledTasks;
    TimeSpan timeZone{0};
    std::optional<DateTime> now;
    bool counted = false;  // `now` counts running time, not a network answer
    Event<DateTime> onGetTime;
    std::shared_ptr<NetworkTimeSource> source;
    std::function<double()> runningClock;
    // now = anchor + running seconds since anchorRunning
    DateTime anchor{};
    double anchorRunning = 0.0;
    double markedAt = -1e300;
    double flushedAt = 0.0;
    bool running = false;  // a clock routine runs in this world
};

double Running(const TrueTimeState& s) {
    return s.runningClock ? s.runningClock() : 0.0;
}

// Needs s.now to be set. The task itself and a scheduled one of the same name are dropped first,
// so a name is not called twice per frame; tasks with an empty name do not replace each other.
void ScheduleKnown(TrueTimeState& s, const std::shared_ptr<ScheduledTask>& task) {
    std::erase_if(s.tasks, [&](const std::shared_ptr<ScheduledTask>& t) {
        return t == task || (!task->uniqueID.empty() && t->uniqueID == task->uniqueID);
    });
    s.tasks.push_back(task);
    task->Initialize(*s.now);
}

void WriteMark(TrueTimeState& s, bool flush) {
    const double running = Running(s);
    s.markedAt = running;
    PreferenceStore& store = Preferences::store();
    try {
        store.SetInt(kMarkKey, DateTimes::ToTicks(*s.now));
        if (flush) {
            s.flushedAt = running;
            store.Flush();
        }
    } catch (const std::exception& e) {
        Log::Warning("the trusted time could not be kept: {}", e.what());
    }
}

// The stored mark, when it is a plausible time; else the earliest plausible time.
DateTime CountingBase() {
    const DateTime earliest = DateTimes::FromSystem(EarliestNetworkTime());
    const std::optional<std::int64_t> ticks = Preferences::store().GetInt(kMarkKey);
    if (!ticks || !DateTimes::IsMomentTicks(*ticks)) return earliest;
    const DateTime mark = DateTimes::FromTicks(*ticks);
    if (!IsPlausibleNetworkTime(std::chrono::time_point_cast<std::chrono::system_clock::duration>(mark)))
        return earliest;
    return mark;
}

void Publish(TrueTimeState& s, DateTime now, bool counted) {
    const bool first = !s.now;
    s.now = now;
    s.counted = counted;
    s.anchor = now;
    s.anchorRunning = Running(s);
    Log::Info("trusted time is {}{}", DateTimes::Format(now),
              counted ? ", counted from the running time" : "");
    WriteMark(s, false);
    ItemCounter::RefreshAll();
    if (!first) return;
    const Event<DateTime> handlers = s.onGetTime;
    s.onGetTime.RemoveAllListeners();
    handlers.Invoke(now);
}

// One frame of the known clock: time on (the running time since the anchor, however long the frame
// was), removals, then every task in order.
void Step(TrueTimeState& s) {
    const double running = Running(s);
    s.now = s.anchor + TimeSpan(static_cast<std::int64_t>(std::llround((running - s.anchorRunning) * 1e7)));
    if (running - s.markedAt >= kMarkEvery) WriteMark(s, running - s.flushedAt >= kFlushEvery);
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

// Asks the source until it answers, every retry pause; while none has answered the clock counts
// the running time from the last trusted time it saw. Frame by frame, the known clock steps.
Routine ClockRoutine(TrueTime* part) {
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    s.timeZone = std::chrono::duration_cast<TimeSpan>(LocalUtcOffset());
    if (!s.source) co_return;  // no network time in this game
    if (!s.runningClock) s.runningClock = [part] { return part->time().unscaledTime; };
    s.flushedAt = Running(s);
    bool asking = false;
    double retryAt = 0.0;  // unscaled scene time of the next query
    for (bool first = true;; first = false) {
        if (!first && s.now) Step(s);
        if (!s.now || s.counted) {
            if (const auto known = s.source->KnownNow()) {
                Publish(s, DateTimes::FromSystem(*known), false);
            } else if (!s.now) {
                if (const auto counted = s.source->CountedNow())
                    Publish(s, DateTimes::FromSystem(*counted), true);
            }
        }
        if (s.now && !s.counted) break;
        if (!asking && part->time().unscaledTime >= retryAt) {
            s.source->Start(part->ntpServers, std::chrono::milliseconds(part->receiveTimeoutMs));
            asking = true;
        }
        if (asking) {
            if (std::optional<NetworkTimeSource::Result> result = s.source->TakeResult()) {
                asking = false;
                // Once counting, the failures of the retries are expected: the log keeps them quieter.
                for (const std::string& error : result->errors) {
                    if (s.counted)
                        Log::Info("network time: {}", error);
                    else
                        Log::Warning("network time: {}", error);
                }
                if (result->time) {
                    Log::Info("network time from {}", result->server);
                    Publish(s, DateTimes::FromSystem(*result->time), false);
                    break;
                }
                retryAt = part->time().unscaledTime + part->retrySeconds;
                if (!s.now) {
                    Log::Warning("no network time: the trusted clock counts the game's running time");
                    s.source->StartCounting(
                        std::chrono::time_point_cast<std::chrono::system_clock::duration>(CountingBase()));
                    Publish(s, DateTimes::FromSystem(*s.source->CountedNow()), true);
                }
            }
        }
        co_yield NextFrame{};
    }
    for (;;) {
        co_yield NextFrame{};
        Step(s);
    }
}

}  // namespace

bool TrueTime::IsKnown() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    return s && s->now.has_value();
}

bool TrueTime::IsCounted() {
    const TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    return s && s->now.has_value() && s->counted;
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

void TrueTime::SetRunningClock(std::function<double()> seconds) {
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    if (s.now) {
        // Keep the time counted so far; count on from the new clock.
        s.anchor = *s.now;
        s.anchorRunning = seconds ? seconds() : 0.0;
    }
    s.runningClock = std::move(seconds);
}

void TrueTime::Start() {
    TrueTimeState& s = WorldState::Of<TrueTimeState>();
    if (s.running) return;  // one clock per game
    s.running = true;
    StartRoutine(ClockRoutine(this));
}

void TrueTime::OnDestroy() {
    if (!WorldState::HasCurrent()) return;
    TrueTimeState* s = WorldState::FindCurrent<TrueTimeState>();
    if (s && s->now) WriteMark(*s, false);
}

}  // namespace cascade
