/*
 * Turns moments and spans into text and numbers and reads stored tick counts back, sharing no
 * state. Format floors a moment to whole seconds, splits them into a day and a time of day, and
 * has CivilFromDays turn the day into year, month and day. ParseTicks takes a text whole or not at
 * all.
 */
#include "profile/date_time.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace cascade::DateTimes {

TimeSpan SecondsSpan(double seconds) {
    const auto milliseconds = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(milliseconds));
}

double ToSeconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

namespace {
// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    // Day 0 moves to 0000-03-01, so that a leap day falls at the end of its counting year.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}
}  // namespace

std::string Format(DateTime moment) {
    const long long seconds = std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count();
    // Division rounds toward zero, so negative seconds are shifted first: -1 gives day -1 and
    // second 86399, which prints 1969-12-31 23:59:59Z.
    const long long day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const long long inDay = seconds - day * 86400;
    long long y = 0;
    unsigned m = 0;
    unsigned d = 0;
    CivilFromDays(day, y, m, d);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", y, m, d, inDay / 3600, inDay / 60 % 60, inDay % 60);
}

std::string FormatTimer(TimeSpan span) {
    using namespace std::chrono;
    const auto total = duration_cast<seconds>(span).count();
    const long long whole = total < 0 ? 0 : total;
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::optional<std::int64_t> ParseTicks(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Trailing characters ("12x") and numbers past 64 bits give nullopt.
    if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace cascade::DateTimes
