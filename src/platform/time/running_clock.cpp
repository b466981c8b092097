/*
 * Reads Linux's boot-time clock, and falls back to the steady clock where that is not defined or
 * its read fails, so callers get a reading either way.
 */
#include "platform/time/running_clock.h"

#include <ctime>

namespace cascade {

RunningClock::time_point RunningClock::now() {
#if defined(__linux__) && defined(CLOCK_BOOTTIME)
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
#endif
    return time_point(
        std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch()));
}

}  // namespace cascade
