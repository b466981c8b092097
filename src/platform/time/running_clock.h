// The clock the trusted time counts on: it only goes forward, nobody can set it, and it keeps
// counting while the machine sleeps (Linux's CLOCK_BOOTTIME; the steady clock where there is none,
// as in the browser, whose steady clock is the page's own). A suspended laptop's game then knows
// how long it slept, as the steady clock, which stops during a suspend, would not.
#pragma once

#include <chrono>

namespace cascade {

struct RunningClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<RunningClock, duration>;
    static time_point now();
};

}  // namespace cascade
