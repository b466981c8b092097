/*
 * Advances a coroutine step by step: Step asks StillWaiting whether the last yielded wait still
 * holds, and if not, Resume runs the body to its next yield. The wait's data lives in the promise,
 * and nested routines go through the same Step recursively.
 */
#include "platform/routine/routine.h"

namespace cascade {

bool Routine::StillWaiting(const Time& time, bool& ran) {
    promise_type& p = handle_.promise();
    switch (p.kind) {
        case Kind::None:
        case Kind::Frame:
        case Kind::Value:
            return false;
        case Kind::Seconds:
            return time.time + kTimeTolerance < p.deadline;
        case Kind::Unscaled:
            return time.unscaledTime + kTimeTolerance < p.deadline;
        case Kind::Until:
            return !p.condition();
        case Kind::While:
            return p.condition();
        case Kind::Custom:
            return p.custom(time);
        case Kind::Nested:
            // Once the nested routine ends, its frame is freed and the outer one resumes in this
            // same step.
            if (p.nested && p.nested->Step(time, ran)) return true;
            p.nested.reset();
            return false;
    }
    return false;
}

void Routine::Resume(const Time& time) {
    for (;;) {
        promise_type& p = handle_.promise();
        // Cleared before resuming, because the body's next yield fills these fields again;
        // clearing them afterwards would wipe the new wait.
        p.valuePending = false;
        p.condition = nullptr;
        p.custom = nullptr;
        handle_.resume();
        if (p.error) {
            std::exception_ptr error = std::exchange(p.error, nullptr);
            std::rethrow_exception(error);
        }
        if (handle_.done()) return;
        // The deadline is fixed once, from this frame's clock: a 0.5 s wait yielded at 2.0 ends at
        // 2.5.
        if (p.kind == Kind::Seconds) p.deadline = time.time + p.seconds;
        if (p.kind == Kind::Unscaled) p.deadline = time.unscaledTime + p.seconds;
        if (p.kind != Kind::Nested) return;
        // A nested routine starts at once; if it ends in that same step, so does the wait on it.
        if (p.nested->Step(time)) return;
        // The child ended in its first step, so the loop resumes the outer body without losing a
        // frame.
        p.nested.reset();
    }
}

std::optional<Routine::Sleep> Routine::TimedSleep() const {
    const promise_type& p = handle_.promise();
    switch (p.kind) {
        case Kind::Seconds: return Sleep{false, p.deadline};
        case Kind::Unscaled: return Sleep{true, p.deadline};
        case Kind::Nested: return p.nested ? p.nested->sleep() : std::nullopt;
        default: return std::nullopt;
    }
}

bool Routine::Step(const Time& time) {
    bool ran = false;
    return Step(time, ran);
}

bool Routine::Step(const Time& time, bool& ran) {
    if (!handle_ || handle_.done()) return false;
    if (StillWaiting(time, ran)) return true;
    ran = true;
    Resume(time);
    return !handle_.done();
}

}  // namespace cascade
