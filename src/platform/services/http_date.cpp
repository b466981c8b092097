/*
 * Turns a fixed-width HTTP date into a time point, or refuses it with a reason. ParseHttpDate
 * checks the length and the separators first, so that the later reads at fixed offsets stay inside
 * the text, then the zone, month name, digits, calendar day and time of day. Only then does it
 * count the days from 1970, compare the weekday with that count and let IsPlausibleNetworkTime
 * decide last.
 */
#include "platform/services/http_date.h"

#include <array>

#include <fmt/format.h>

#include "platform/services/time_window.h"

namespace cascade {
namespace {

constexpr std::array<std::string_view, 7> kDays{"Thu", "Fri", "Sat", "Sun",
                                                "Mon", "Tue", "Wed"};  // from 1970-01-01
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads exactly `count` digits, with no sign or blank accepted. The caller must have checked that
// the range lies inside `text`; on false, `value` may hold part of the number.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` runs from 1 to 12; 0 would index before the table, so the month name must be settled
// first.
int DaysInMonth(int year, unsigned month) {
    constexpr std::array<int, 12> kLength{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kLength[month - 1];
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text,
                                                                   std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::chrono::system_clock::time_point> {
        // Quotes at most 64 characters, so an overlong header cannot swell the message.
        if (error) *error = fmt::format("Date '{}': {}", text.substr(0, 64), why);
        return std::nullopt;
    };
    // "Sun, 06 Nov 1994 08:49:37 GMT": every character has its place.
    constexpr std::string_view kShape = "Www, DD Mmm YYYY HH:MM:SS GMT";
    if (text.size() != kShape.size()) return fail("not of the form 'Sun, 06 Nov 1994 08:49:37 GMT'");
    for (std::size_t at : {3u, 4u, 7u, 11u, 16u, 19u, 22u, 25u}) {
        const char expected = kShape[at];
        if (text[at] != expected) return fail("not of the form 'Sun, 06 Nov 1994 08:49:37 GMT'");
    }
    if (text.substr(26) != "GMT") return fail("not in GMT");
    const std::string_view dayName = text.substr(0, 3);
    unsigned month = 0;
    for (unsigned m = 0; m < kMonths.size(); ++m)
        if (text.substr(8, 3) == kMonths[m]) month = m + 1;
    if (month == 0) return fail("no month name");
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, 5, 2, day) || !Digits(text, 12, 4, year) || !Digits(text, 17, 2, hour) ||
        !Digits(text, 20, 2, minute) || !Digits(text, 23, 2, second))
        return fail("a number is not digits");
    if (day < 1 || day > DaysInMonth(year, month)) return fail("no such day in that month");
    // A leap second (:60) is allowed, as the form allows it.
    if (hour > 23 || minute > 59 || second > 60) return fail("no such time of day");
    const std::int64_t days = DaysFromCivil(year, month, static_cast<unsigned>(day));
    // A C++ remainder takes the sign of the dividend, so days before 1970 need the second step: -1
    // becomes 6, "Wed". 6 Nov 1994 is day 9075, which leaves 3, "Sun".
    const std::int64_t weekday = ((days % 7) + 7) % 7;
    if (dayName != kDays[static_cast<std::size_t>(weekday)])
        return fail(
            fmt::format("the day is a {}, not a {}", kDays[static_cast<std::size_t>(weekday)], dayName));
    // A second of 60 carries over: 23:59:60 becomes midnight of the next day.
    const std::chrono::system_clock::time_point moment(
        std::chrono::seconds(days * 86400 + hour * 3600 + minute * 60 + second));
    std::string why;
    if (!IsPlausibleNetworkTime(moment, &why)) return fail(why);
    return moment;
}

}  // namespace cascade
