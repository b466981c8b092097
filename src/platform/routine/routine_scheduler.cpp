#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/scene/node.h"
#include "platform/scene/part.h"

namespace cascade {

bool RoutineScheduler::StepEntry(Entry& entry, const Time& time) {
    if (entry.state->stopped) return false;
    if (entry.hasOwner) {
        Part* owner = entry.owner.get();
        if (!owner || owner->isBeingDestroyed() || !owner->node() || !owner->node()->activeInHierarchy()) {
            entry.state->stopped = true;
            return false;
        }
    }
    try {
        if (entry.routine.Step(time)) return true;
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
    RoutineHandle handle(entry->state);
    if (StepEntry(*entry, time)) entries_.push_back(std::move(entry));
    return handle;
}

void RoutineScheduler::StepAll(const Time& time) {
    // Routines started during this pass took their first step already; they run from the next frame.
    const std::size_t count = entries_.size();
    bool anyEnded = false;
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!StepEntry(entry, time)) anyEnded = true;
    }
    if (anyEnded)
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->state->stopped || e->state->finished; });
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->state->stopped && !e->state->finished;
    }));
}

}  // namespace cascade
