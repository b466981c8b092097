// DeviceClock: the device's wall clock as the core helpers read it. A headless game and tests replace
// the running game's `now` to step time by hand; unset (or outside a game) it reads the system clock.
#pragma once

#include <chrono>
#include <functional>

namespace cascade {

struct DeviceClock {
    using TimePoint = std::chrono::system_clock::time_point;

    static std::function<TimePoint()>& now();

    static TimePoint Now();
};

}  // namespace cascade
