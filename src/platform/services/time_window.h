// The times a network time answer may give. A server whose clock was never set, or one reset to 1970
// or 1900, answers with a time long past; a forged answer could name any time at all. The game was
// written in 2026, so a time before 2026-01-01 cannot be the present, and one from 2100 on is taken
// for a broken clock rather than the truth: both are refused, from SNTP and from an HTTP Date header
// alike. The same first moment is the pivot of the NTP eras: the 32-bit seconds of an
// answer are read in the era that puts them on or after it, so the roll-over of February 2036 reads
// as 2036 and not as 1900.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace cascade {

// 2026-01-01 00:00:00 UTC and 2100-01-01 00:00:00 UTC, in seconds since 1970.
inline constexpr std::int64_t kEarliestNetworkTimeUnix = 1'767'225'600;
inline constexpr std::int64_t kLatestNetworkTimeUnix = 4'102'444'800;

inline std::chrono::system_clock::time_point EarliestNetworkTime() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(kEarliestNetworkTimeUnix));
}

// Days from 1970-01-01 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
// "2036-02-07 06:28:16Z": the moment in UTC to the second, for messages.
std::string FormatUtc(std::chrono::system_clock::time_point moment);

// True when `moment` may be the present; otherwise false, and why in `error`.
bool IsPlausibleNetworkTime(std::chrono::system_clock::time_point moment, std::string* error = nullptr);

}  // namespace cascade
