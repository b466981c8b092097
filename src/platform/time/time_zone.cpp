/*
 * Reads tm_gmtoff of the current local time, so UTC+2 gives 7200; a failed conversion counts as
 * UTC.
 */
#include "platform/time/time_zone.h"

#include <ctime>

namespace cascade {

std::chrono::seconds LocalUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace cascade
