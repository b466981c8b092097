/*
 * Reads item counts through the running world's hook and formats time spans for timer labels.
 */
#include "ui/label_sources.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/scene/world_state.h"

namespace cascade {

LabelSources& LabelSources::Of() { return WorldState::Of<LabelSources>(); }

ItemReading LabelSources::ReadItem(std::string_view itemName) {
    const LabelSources* sources = WorldState::FindCurrent<LabelSources>();
    return sources && sources->item ? sources->item(itemName) : ItemReading{};
}

std::string FormatTimerSpan(double seconds) {
    // Negative, infinite and NaN spans become 0 before the cast. A span of 3725.9 s gives 3725 and
    // shows as 01:02:05.
    const long long total = seconds > 0.0 && std::isfinite(seconds) ? static_cast<long long>(std::floor(seconds)) : 0;
    return fmt::format("{:02}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

}  // namespace cascade
