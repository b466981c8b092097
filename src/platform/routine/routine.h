// Routine: a frame-stepped C++20 coroutine. A routine yields what it waits for:
//
//   co_yield NextFrame{};                    // one frame
//   co_yield WaitSeconds{0.5};               // game time (follows the time scale)
//   co_yield WaitUnscaled{0.5};              // unscaled time
//   co_yield WaitUntil{[&] { return ready; }};
//   co_yield WaitWhile{[&] { return busy; }};
//   co_yield Other();                        // a nested routine, run to its end
//   co_yield PlayingMode::Gravity;           // any other value: read by whoever drives it
//
// The scene's scheduler steps started routines once per frame (a plain value counts as a one-frame
// wait there). Code that drives a routine by hand calls Step() and reads TakeValue<T>().
#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/routine/coroutine.h"
#include "platform/time/time.h"

namespace cascade {

struct NextFrame {};
struct WaitSeconds {
    double seconds = 0.0;
};
struct WaitUnscaled {
    double seconds = 0.0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};
// A wait object asked once per step whether to keep waiting (e.g. WaitWithDelay).
struct WaitCustom {
    std::function<bool(const Time&)> keepWaiting;
};

// Wraps any object with `bool KeepWaiting(float frameTime)` into a wait.
template <typename W>
WaitCustom WaitFor(W wait) {
    return WaitCustom{[w = std::make_shared<W>(std::move(wait))](const Time& t) {
        return w->KeepWaiting(static_cast<float>(t.time));
    }};
}

class Routine;

template <typename T>
inline constexpr bool kIsRoutineInstruction =
    std::is_same_v<std::decay_t<T>, NextFrame> || std::is_same_v<std::decay_t<T>, WaitSeconds> ||
    std::is_same_v<std::decay_t<T>, WaitUnscaled> || std::is_same_v<std::decay_t<T>, WaitUntil> ||
    std::is_same_v<std::decay_t<T>, WaitWhile> || std::is_same_v<std::decay_t<T>, WaitCustom> ||
    std::is_same_v<std::decay_t<T>, Routine>;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class Kind { None, Frame, Seconds, Unscaled, Until, While, Custom, Nested, Value };

    struct promise_type {
        Kind kind = Kind::None;
        double deadline = 0.0;  // end of a timed wait, on the clock of its kind
        double seconds = 0.0;
        std::function<bool()> condition;
        std::function<bool(const Time&)> custom;
        std::unique_ptr<Routine> nested;
        std::any value;
        bool valuePending = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always yield_value(NextFrame) { return Set(Kind::Frame); }
        coro::suspend_always yield_value(WaitSeconds w) {
            seconds = w.seconds;
            return Set(Kind::Seconds);
        }
        coro::suspend_always yield_value(WaitUnscaled w) {
            seconds = w.seconds;
            return Set(Kind::Unscaled);
        }
        coro::suspend_always yield_value(WaitUntil w) {
            condition = std::move(w.condition);
            return Set(Kind::Until);
        }
        coro::suspend_always yield_value(WaitWhile w) {
            condition = std::move(w.condition);
            return Set(Kind::While);
        }
        coro::suspend_always yield_value(WaitCustom w) {
            custom = std::move(w.keepWaiting);
            return Set(Kind::Custom);
        }
        coro::suspend_always yield_value(Routine&& child);
        template <typename T>
            requires(!kIsRoutineInstruction<T>)
        coro::suspend_always yield_value(T&& v) {
            value = std::any(std::decay_t<T>(std::forward<T>(v)));
            valuePending = true;
            return Set(Kind::Value);
        }

    private:
        coro::suspend_always Set(Kind k) {
            kind = k;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Advances the routine by one step of the frame described by `time`: if what it waits for is
    // over, it runs to its next yield (a nested routine it yields takes its first step at once).
    // Returns false once the routine has ended. An exception thrown inside is rethrown here.
    bool Step(const Time& time);
    // The same, telling whether this routine or one nested in it ran (so what it waits on changed).
    bool Step(const Time& time, bool& ran);

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // The value the routine yielded in the step just taken, once; absent if it yielded something
    // else or a value of another type.
    template <typename T>
    std::optional<T> TakeValue() {
        if (!handle_) return std::nullopt;
        promise_type& p = handle_.promise();
        if (!p.valuePending) return std::nullopt;
        if (const T* v = std::any_cast<T>(&p.value)) {
            p.valuePending = false;
            return *v;
        }
        return std::nullopt;
    }
    bool HasPendingValue() const { return handle_ && handle_.promise().valuePending; }

    // What the routine waits on now (None before its first step and after it ends).
    Kind waiting() const { return handle_ && !handle_.done() ? handle_.promise().kind : Kind::None; }

    // When the routine (through its nested routines) waits for a time, that time: the routine's
    // steps change nothing until a frame's clock of that kind reaches it.
    struct Sleep {
        bool unscaled = false;
        double until = 0.0;
        bool Over(const Time& time) const {
            return (unscaled ? time.unscaledTime : time.time) + kTimeTolerance >= until;
        }
    };
    // For the scheduler's quick pass over resting routines: whether the routine waits on a
    // condition, that condition's answer (asked once a frame, as Step would), and resuming a routine
    // whose wait that answer ended.
    bool WaitsOnCondition() const {
        if (!handle_ || handle_.done()) return false;
        const Kind k = handle_.promise().kind;
        return k == Kind::While || k == Kind::Until;
    }
    bool ConditionKeepsWaiting() {
        promise_type& p = handle_.promise();
        return p.kind == Kind::While ? p.condition() : !p.condition();
    }
    bool ResumePastWait(const Time& time) {
        Resume(time);
        return !handle_.done();
    }

    std::optional<Sleep> sleep() const {
        if (!handle_ || handle_.done()) return std::nullopt;
        const Kind k = handle_.promise().kind;
        if (k != Kind::Seconds && k != Kind::Unscaled && k != Kind::Nested) return std::nullopt;
        return TimedSleep();
    }

    // Timed waits end on the frame whose clock reaches the deadline; the tolerance absorbs the
    // rounding of summed frame steps (60 steps of 1/120 s must end a 0.5 s wait on the 60th frame).
    static constexpr double kTimeTolerance = 1e-7;

private:
    std::optional<Sleep> TimedSleep() const;
    bool StillWaiting(const Time& time, bool& ran);
    void Resume(const Time& time);
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

    Handle handle_;
};

inline coro::suspend_always Routine::promise_type::yield_value(Routine&& child) {
    nested = std::make_unique<Routine>(std::move(child));
    return Set(Kind::Nested);
}

}  // namespace cascade
