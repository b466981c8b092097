/*
 * Gates repeated actions by comparing the device clock with nextTime, which each grant moves one
 * period ahead.
 */
#include "core/delayed_access.h"

#include <cmath>

namespace cascade {

DelayedAccess::DelayedAccess(float delay, bool fromThisMoment)
    : timeSpan(static_cast<long long>(std::nearbyint(static_cast<double>(delay) * 1000.0))) {
    if (fromThisMoment) ResetTimer();
}

bool DelayedAccess::GetAccess() {
    // The comparison is strict, so a call exactly at nextTime is granted.
    if (DeviceClock::Now() < nextTime) return false;
    ResetTimer();
    return true;
}

void DelayedAccess::ResetTimer() {
    nextTime = DeviceClock::Now() + timeSpan;
}

void DelayedAccess::Break() {
    nextTime = unset;
}

}  // namespace cascade
