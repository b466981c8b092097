#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/scene/part.h"

namespace cascade {

bool RoutineScheduler::StepEntry(Entry& entry, const Time& time) {
    // Destroying or deactivating the owner stops its routines (and so does freeing it), so the
    // stop flag is all there is to look at.
    if (entry.state->stopped) return false;
    try {
        bool ran = false;
        if (entry.routine.Step(time, ran)) {
            if (ran) entry.sleep = entry.routine.sleep();
            return true;
        }
    } catch (const std::exception& e) {
        Log::Error("Routine of \"{}\" failed: {}", entry.hasOwner && entry.owner ? entry.owner->name() : "", e.what());
    }
    entry.state->finished = true;
    return false;
}

bool RoutineScheduler::StepConditionWait(Entry& entry, const Time& time) {
    // The same step as StepEntry, with the condition asked straight away: most routines that wait
    // on one (resting chips) keep waiting.
    try {
        if (entry.routine.ConditionKeepsWaiting()) return true;
        if (entry.routine.ResumePastWait(time)) {
            entry.sleep = entry.routine.sleep();
            return true;
        }
    } catch (const std::exception& e) {
        Log::Error("Routine of \"{}\" failed: {}", entry.hasOwner && entry.owner ? entry.owner->name() : "", e.what());
    }
    entry.state->finished = true;
    return false;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Part* owner, const Time& time) {
    auto entry = std::make_unique<Entry>();
    entry->routine = std::move(routine);
    entry->owner = owner;
    entry->hasOwner = owner != nullptr;
    entry->state = std::make_shared<RoutineState>();
    entry->state->pendingStops = &pendingStops_;
    RoutineHandle handle(entry->state);
    if (StepEntry(*entry, time)) entries_.push_back(std::move(entry));
    return handle;
}

void RoutineScheduler::StepAll(const Time& time) {
    // Routines started during this pass took their first step already; they run from the next frame.
    const std::size_t count = entries_.size();
    bool anyEnded = false;
    stepping_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.state->stopped) {
            anyEnded = true;
            continue;
        }
        if (entry.sleep && !entry.sleep->Over(time)) continue;
        if (entry.routine.WaitsOnCondition()) {
            if (!StepConditionWait(entry, time)) anyEnded = true;
            continue;
        }
        if (!StepEntry(entry, time)) anyEnded = true;
    }
    stepping_ = false;
    if (anyEnded || pendingStops_ > 0) EraseEnded();
}

void RoutineScheduler::EraseEnded() {
    pendingStops_ = 0;
    // The list is whole again before any frame is freed: a freed frame's locals may start or stop
    // routines.
    const auto live = std::stable_partition(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
        return !e->state->stopped && !e->state->finished;
    });
    std::vector<std::unique_ptr<Entry>> ended(std::make_move_iterator(live), std::make_move_iterator(entries_.end()));
    entries_.erase(live, entries_.end());
    ended.clear();
}

void RoutineScheduler::FreeStopped() {
    // Inside a step the entries are in use; the step's own clean-up frees them.
    if (stepping_ || pendingStops_ == 0) return;
    EraseEnded();
}

void RoutineScheduler::Clear() {
    // A frame being freed may stop other routines; take the list out first.
    auto entries = std::move(entries_);
    entries_.clear();
    entries.clear();
    entries_.clear();
    pendingStops_ = 0;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->state->stopped && !e->state->finished;
    }));
}

}  // namespace cascade
