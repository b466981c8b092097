// Steps every started routine once per frame, after the update hooks.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/handle.h"

namespace cascade {

class Part;

// Shared between a running routine's entry and the handles to it.
struct RoutineState {
    bool stopped = false;
    bool finished = false;
    // The scheduler's count of stops not yet freed; valid while the state lives (the scheduler owns it).
    std::size_t* pendingStops = nullptr;
};

// Refers to a started routine; stopping it makes sure it never resumes.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool IsRunning() const {
        const auto s = state_.lock();
        return s && !s->stopped && !s->finished;
    }
    void Stop() const {
        const auto s = state_.lock();
        if (!s || s->stopped || s->finished) return;
        s->stopped = true;
        if (s->pendingStops) ++*s->pendingStops;
    }

private:
    std::weak_ptr<RoutineState> state_;
};

class RoutineScheduler {
public:
    // Takes the routine's first step at once; if it has not ended, keeps stepping it every frame
    // until it ends, is stopped, or its owner is destroyed or deactivated.
    RoutineHandle Start(Routine routine, Part* owner, const Time& time);

    // One step of every routine that was running when the call began.
    void StepAll(const Time& time);

    std::size_t runningCount() const;

    // Frees the frames of stopped routines now, so their locals go before what they point at.
    void FreeStopped();
    // Frees every routine.
    void Clear();

private:
    struct Entry {
        Routine routine;
        Handle<Part> owner;
        bool hasOwner = false;
        std::shared_ptr<RoutineState> state;
        // A routine waiting for a time is not stepped before it: those steps would change nothing.
        std::optional<Routine::Sleep> sleep;
    };

    bool StepEntry(Entry& entry, const Time& time);
    bool StepConditionWait(Entry& entry, const Time& time);
    void EraseEnded();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::size_t pendingStops_ = 0;
    bool stepping_ = false;
};

}  // namespace cascade
