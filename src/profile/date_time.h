// DateTime: a moment in UTC to the 100-nanosecond tick, the unit the profile stores moments in
// (ticks since 0001-01-01 00:00). TimeSpan is a difference of two moments.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

namespace DateTimes {

// Ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// A stored moment lies from 1970 to 2200: a game never stores another, and within it a moment and
// a span added to it stay in the system clock's nanoseconds. Past it their arithmetic overflows, so
// a reader refuses such a tick count as it does a word.
inline constexpr std::int64_t kLatestTicks = 693'937'152'000'000'000;  // 2200-01-01 00:00
inline constexpr bool IsMomentTicks(std::int64_t ticks) {
    return ticks >= kUnixEpochTicks && ticks <= kLatestTicks;
}

// The earliest moment: tick 0.
inline constexpr DateTime Earliest() { return DateTime(TimeSpan(-kUnixEpochTicks)); }

inline constexpr std::int64_t ToTicks(DateTime moment) { return moment.time_since_epoch().count() + kUnixEpochTicks; }
inline constexpr DateTime FromTicks(std::int64_t ticks) { return DateTime(TimeSpan(ticks - kUnixEpochTicks)); }

inline DateTime FromSystem(std::chrono::system_clock::time_point moment) {
    return std::chrono::time_point_cast<TimeSpan>(moment);
}

// Seconds as a span, rounded to whole milliseconds first.
TimeSpan SecondsSpan(double seconds);
double ToSeconds(TimeSpan span);

// "2024-05-01 12:00:00Z"-like text for logs and the command line: date, time to the second, "Z" for UTC.
std::string Format(DateTime moment);
// "hh:mm:ss" with the whole hours first (a span over a day shows 24 or more).
std::string FormatTimer(TimeSpan span);

// A stored tick count; nullopt when the text is not a whole decimal number.
std::optional<std::int64_t> ParseTicks(std::string_view text);

}  // namespace DateTimes
}  // namespace cascade
