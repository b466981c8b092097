// DelayedAccess: a time gate on the device clock that grants access at most once per period.
//
//   DelayedAccess saveAccess(3.0f);
//   if (saveAccess.GetAccess()) Save();   // at most once every 3 seconds
#pragma once

#include <chrono>

#include "core/device_clock.h"

namespace cascade {

class DelayedAccess {
public:
    using TimePoint = DeviceClock::TimePoint;

    // Earlier than every real moment: the gate is open.
    static constexpr TimePoint unset = TimePoint::min();

    TimePoint nextTime = unset;
    std::chrono::milliseconds timeSpan{0};

    // The period is `delay` seconds rounded to whole milliseconds, halves to even. The gate starts
    // open, unless `fromThisMoment`, which starts the first period now.
    explicit DelayedAccess(float delay, bool fromThisMoment = false);

    // Closed (now < nextTime): false, nothing changes. Open: starts a new period and gives true.
    bool GetAccess();
    // nextTime = now + timeSpan.
    void ResetTimer();
    // Opens the gate, so the next GetAccess succeeds.
    void Break();
};

}  // namespace cascade
