/*
 * Merges requests into one pending maximum, which LateUpdate clears and then sends to the device.
 */
#include "ui/vibration.h"

#include <algorithm>

#include "platform/services/vibration.h"

namespace cascade {

CASCADE_REGISTER_PART(Vibration, Part, CASCADE_NO_FIELDS)

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    Vibration* vibration = main();
    if (!vibration) {
        VibratorService::current().Vibrate(milliseconds);
        return;
    }
    // Requests of 40 and then 25 leave 40 pending.
    vibration->vibrationTime = std::max<std::int64_t>(vibration->vibrationTime.value_or(0), milliseconds);
}

void Vibration::LateUpdate() {
    if (!vibrationTime) return;
    const std::int64_t ms = *vibrationTime;
    vibrationTime.reset();
    // Capping at 60000 also keeps the narrowing to int in range.
    VibratorService::current().Vibrate(static_cast<int>(std::min<std::int64_t>(ms, 60000)));
}

}  // namespace cascade
