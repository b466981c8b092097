// The device's offset from UTC now (local time − UTC), from the system's time-zone rules.
#pragma once

#include <chrono>

namespace cascade {

std::chrono::seconds LocalUtcOffset();

}  // namespace cascade
