/*
 * Reads time through a replaceable function kept in the current world.
 */
#include "core/device_clock.h"

#include "platform/scene/world_state.h"

namespace cascade {
namespace {
struct DeviceClockState {
    std::function<DeviceClock::TimePoint()> now;
};
}  // namespace

std::function<DeviceClock::TimePoint()>& DeviceClock::now() { return WorldState::Of<DeviceClockState>().now; }

DeviceClock::TimePoint DeviceClock::Now() {
    // The world must be checked first, because now() reaches into its state.
    if (WorldState::HasCurrent())
        if (const auto& n = now()) return n();
    return std::chrono::system_clock::now();
}

}  // namespace cascade
