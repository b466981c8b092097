// LabelSources: what labels read from the player's profile, its timed tasks and the trusted clock.
// The profile fills these hooks in when it exists. Until then every source reads as absent and a
// label shows what the game shows without a profile: a count "0" (as an item counter does), "..."
// for the life timer, "Offline" for the daily spin and "NO ADS" for the rewarded spin; never a
// number made up to look real.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

// One inventory count as the profile answers it.
struct ItemReading {
    enum class Kind { Count, NoProfile, UnknownItem };
    Kind kind = Kind::NoProfile;
    long long count = 0;

    static ItemReading Of(long long value) { return {Kind::Count, value}; }
};

struct LabelSources {
    // The count of the item of that exact ItemID name ("coin", "life").
    std::function<ItemReading(std::string_view itemName)> item;
    // The player's best score on the selected level, the player's level, the lives held above the
    // slots' count (the named value "ExtraLifes").
    std::function<std::optional<long long>()> bestScore, userLevel, extraLives;
    // The timers' texts, already formatted (FormatTimerSpan); absent while the trusted time or the
    // task is unknown.
    std::function<std::optional<std::string>()> lifeTimer, dailySpinTimer, rewardedSpinTimer;
    // Why the life timer waits or counts oddly (no network time yet, or only running time counted),
    // in the player's language; absent when the network time is known.
    std::function<std::optional<std::string>()> lifeTimerNote;

    // The running world's hooks.
    static LabelSources& Of();
    // The item's reading through the hook; NoProfile when no hook is set.
    static ItemReading ReadItem(std::string_view itemName);
};

// A span as hours, minutes and seconds, "HH:MM:SS": whole hours rounded down (100 hours and more
// show three digits), then the minutes and seconds of the span. Negative spans show as zero.
std::string FormatTimerSpan(double seconds);

}  // namespace cascade
