#include "core/checksum.h"

#include <cstdint>

#include <fmt/format.h>

#include "core/utf16.h"

namespace cascade::Utils {

double CheckSum(std::string_view text) {
    double sum = 0.0;
    std::uint32_t previous = 0x5A5Au;  // the start value before the first unit
    std::uint32_t position = 0;
    ForEachUtf16Unit(text, [&](char16_t unit) {
        ++position;
        // 32-bit signed arithmetic that wraps: computed unsigned, read back as signed.
        const std::uint32_t u = unit;
        const std::uint32_t term = (u * 31u + previous * 131u) ^ (position * 2654435761u);
        sum += static_cast<double>(static_cast<std::int32_t>(term));
        previous = u;
    });
    return sum;
}

std::string CheckSumText(std::string_view text) { return fmt::format("{:.15G}", CheckSum(text)); }

}  // namespace cascade::Utils
