// DeviceClock: the device's wall clock as the core helpers read it. Tests replace `now` to step
// time by hand; the default (an empty function) reads the system clock.
#pragma once

#include <chrono>
#include <functional>

namespace cascade {

struct DeviceClock {
    using TimePoint = std::chrono::system_clock::time_point;

    static inline std::function<TimePoint()> now;

    static TimePoint Now() { return now ? now() : std::chrono::system_clock::now(); }
};

}  // namespace cascade
