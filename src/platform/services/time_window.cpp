/*
 * Converts between calendar dates and day counts, formats moments as UTC text, and decides whether
 * a network time is believable. The check works on whole seconds and uses the formatter only to
 * explain a refusal.
 */
#include "platform/services/time_window.h"

#include <fmt/format.h>

namespace cascade {

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // The proleptic Gregorian calendar's day count from 1970-01-01 (H. Hinnant's algorithm).
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // day 306: 4 * 146097 + 135080 - 719468 = 0.
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string FormatUtc(std::chrono::system_clock::time_point moment) {
    const std::int64_t seconds = std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count();
    // Rounds down before 1970 too: -1 second gives day -1 and 86399 seconds into it, so 23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t inDay = seconds - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}Z", year, month, day, inDay / 3600,
                       inDay / 60 % 60, inDay % 60);
}

bool IsPlausibleNetworkTime(std::chrono::system_clock::time_point moment, std::string* error) {
    const std::int64_t seconds = std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count();
    // The range is half-open: the first second of 2026 passes, the first of 2100 does not.
    if (seconds >= kEarliestNetworkTimeUnix && seconds < kLatestNetworkTimeUnix) return true;
    if (error) {
        *error = fmt::format("a time of {}, {}: taken for a broken clock", FormatUtc(moment),
                             seconds < kEarliestNetworkTimeUnix ? "before 2026" : "from 2100 on");
    }
    return false;
}

}  // namespace cascade
