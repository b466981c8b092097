// The browser's trusted time: the HTTP Date header read strictly (IMF-fixdate, a real date, a
// plausible time), and the page's source outside a page.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/http_date.h"
#include "platform/services/network_time.h"
#include "platform/services/time_window.h"

namespace cascade {
namespace {

// Each text is parsed once. An accepted row must format back to the expected UTC text, and a
// refused row must give the reason in its error.
TEST(HttpDate, OnlyAWellFormedPlausibleDateIsTaken) {
    struct Case {
        const char* text;
        std::optional<const char*> reads;  // absent: refused
        const char* says = "";             // part of the refusal
    };
    // Pairs of rows sit on both sides of a limit: 2025-12-31 23:59:59 is refused while 2026-01-01
    // 00:00:00 is taken. The weekday is checked against the date, so 4 January 2027, a Monday, is
    // refused when written as Tue. Second 60 carries over into the next day, here the next year.
    const std::vector<Case> cases{
        {"Mon, 04 Jan 2027 11:41:43 GMT", "2027-01-04 11:41:43Z"},
        {"Tue, 29 Feb 2028 23:59:59 GMT", "2028-02-29 23:59:59Z"},
        {"Thu, 01 Jan 2026 00:00:00 GMT", "2026-01-01 00:00:00Z"},
        {"Thu, 07 Feb 2036 06:28:16 GMT", "2036-02-07 06:28:16Z"},
        {"Wed, 31 Dec 2036 23:59:60 GMT", "2037-01-01 00:00:00Z"},  // a leap second
        {"Sun, 06 Nov 1994 08:49:37 GMT", std::nullopt, "before 2026"},
        {"Wed, 31 Dec 2025 23:59:59 GMT", std::nullopt, "before 2026"},
        {"Fri, 01 Jan 2100 00:00:00 GMT", std::nullopt, "from 2100 on"},
        {"Mon, 01 Jan 1900 00:00:00 GMT", std::nullopt, "before 2026"},
        {"Tue, 04 Jan 2027 11:41:43 GMT", std::nullopt, "not a Tue"},
        {"Mon, 29 Feb 2027 11:41:43 GMT", std::nullopt, "no such day"},
        {"Mon, 00 Jan 2027 11:41:43 GMT", std::nullopt, "no such day"},
        {"Mon, 04 Jan 2027 24:00:00 GMT", std::nullopt, "no such time"},
        {"Mon, 04 Jan 2027 11:60:00 GMT", std::nullopt, "no such time"},
        {"Mon, 04 Foo 2027 11:41:43 GMT", std::nullopt, "no month"},
        {"Mon, 04 Jan 2027 11:41:43 UTC", std::nullopt, "not in GMT"},
        {"Mon, 4 Jan 2027 11:41:43 GMT", std::nullopt, "not of the form"},
        {"Mon, 04 Jan 2O27 11:41:43 GMT", std::nullopt, "not digits"},
        {"Monday, 04-Jan-27 11:41:43 GMT", std::nullopt, "not of the form"},  // RFC 850
        {"Mon Jan  4 11:41:43 2027", std::nullopt, "not of the form"},        // asctime
        {"", std::nullopt, "not of the form"},
        {"Mon, 04 Jan 2027 11:41:43 GMT ", std::nullopt, "not of the form"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto moment = ParseHttpDate(c.text, &error);
        // A mismatch stops the test here, because the branch below dereferences both optionals.
        ASSERT_EQ(moment.has_value(), c.reads.has_value()) << c.text << ": " << error;
        if (moment) {
            EXPECT_EQ(FormatUtc(*moment), *c.reads) << c.text;
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
        }
    }
}

// Outside a page there is nothing to ask, so the source reports one error and no time, yet it can
// still count on from a moment it is given.
TEST(HttpDate, ThePagesSourceFailsAtOnceOutsideAPageAndStillCounts) {
    PageDateTimeSource source;
    source.Start({"ignored.example"}, std::chrono::milliseconds(100));
    // Taken straight after Start with no wait: the failure must be ready already, not after the
    // 100 ms.
    const auto result = source.TakeResult();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->time);
    ASSERT_EQ(result->errors.size(), 1u);
    EXPECT_FALSE(source.KnownNow());
    EXPECT_FALSE(source.CountedNow());
    source.StartCounting(EarliestNetworkTime());
    // Had this call replaced the first start, CountedNow would be at least five hours on and break
    // the one-hour bound below.
    source.StartCounting(EarliestNetworkTime() + std::chrono::hours(5));  // the first start stands
    ASSERT_TRUE(source.CountedNow());
    // The count runs with the clock, so it is checked as a range and not for equality.
    EXPECT_GE(*source.CountedNow(), EarliestNetworkTime());
    EXPECT_LT(*source.CountedNow(), EarliestNetworkTime() + std::chrono::hours(1));
}

}  // namespace
}  // namespace cascade
