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
        if (const auto s = state_.lock()) s->stopped = true;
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

private:
    struct Entry {
        Routine routine;
        Handle<Part> owner;
        bool hasOwner = false;
        std::shared_ptr<RoutineState> state;
    };

    bool StepEntry(Entry& entry, const Time& time);

    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace cascade
