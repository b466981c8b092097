// The SNTP client against a small time server of the test on 127.0.0.1: good answers, answers of the
// wrong size, mode or version, silence, and a second server answering after the first fails. Every
// datagram stays on this machine.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/services/network_time.h"
#include "platform/services/sntp_client.h"
#include "support/loopback_time_server.h"

namespace cascade {
namespace {

using testing::LoopbackTimeServer;
using testing::Reply;
using testing::kSeconds;

// The moment the good server's answer stands for: 2030-01-01 00:00:00 UTC plus half a second,
// which also checks the fraction part.
std::chrono::system_clock::time_point Expected() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1'893'456'000)) + std::chrono::milliseconds(500);
}

// The longest wait for an answer. The silent case expects this number in its error text, so the
// two must change together.
constexpr std::chrono::milliseconds kShort{300};

// The time must match exactly: the answer is the server's transmit stamp as sent, with no
// allowance for the round trip.
TEST(Sntp, AGoodAnswerGivesTheServersTransmitTime) {
    LoopbackTimeServer server(Reply::Good);
    const SntpAnswer answer = QuerySntpServer(server.server(), std::chrono::milliseconds(3000));
    ASSERT_TRUE(answer.time) << answer.error;
    EXPECT_EQ(*answer.time, Expected());
}

// Each server gives one kind of unusable reply. The query must fail with that particular reason
// and name the server's address.
TEST(Sntp, AnswersThatAreNoReplyToOurRequestAreRefused) {
    struct Case {
        Reply reply;
        const char* says;
    };
    const std::vector<Case> cases{
        {Reply::Short, "20 bytes"},       {Reply::ClientMode, "mode 3"},
        {Reply::Version1, "version 1"},   {Reply::KissOfDeath, "stratum 0"},
        {Reply::WrongOrigin, "origin"},   {Reply::LeapAlarm, "leap indicator 3"},
        {Reply::Stratum16, "stratum 16"}, {Reply::Silence, "no answer within 300 ms"},
    };
    for (const Case& c : cases) {
        // A new server for each case, so a late datagram from one cannot be taken for the answer
        // of the next.
        LoopbackTimeServer server(c.reply);
        const SntpAnswer answer = QuerySntpServer(server.server(), kShort);
        EXPECT_FALSE(answer.time) << c.says;
        EXPECT_NE(answer.error.find(c.says), std::string::npos) << answer.error;
        EXPECT_NE(answer.error.find(server.address()), std::string::npos) << answer.error;
    }
}

TEST(Sntp, TheSecondServerAnswersWhenTheFirstFails) {
    LoopbackTimeServer silent(Reply::Silence);
    LoopbackTimeServer good(Reply::Good);
    const SntpQueryResult result = QuerySntpServers({silent.server(), good.server()}, kShort);
    ASSERT_TRUE(result.time);
    EXPECT_EQ(*result.time, Expected());
    EXPECT_EQ(result.server, good.address());
    // The failure of the first server is reported even though the query as a whole succeeded.
    ASSERT_EQ(result.errors.size(), 1u);
    // The silent server was asked once and not tried again before moving on.
    EXPECT_EQ(silent.requests(), 1);
}

TEST(Sntp, WhenNoServerAnswersTheQueryFailsNamingEach) {
    LoopbackTimeServer a(Reply::Short);
    LoopbackTimeServer b(Reply::ClientMode);
    const SntpQueryResult result = QuerySntpServers({a.server(), b.server()}, kShort);
    EXPECT_FALSE(result.time);
    // One error for each of the two servers, then a closing line for the whole query.
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors.back(), "All NTP servers are not avaliable");
}

// A server's answer to `nonce`, with the first byte, stratum and transmit stamp given.
std::array<std::uint8_t, 48> Answer(std::uint64_t nonce, std::uint8_t first, std::uint8_t stratum,
                                    std::uint32_t seconds, std::uint32_t fraction) {
    // Starts as all zeros, so the fields not set below are sent as 0.
    std::array<std::uint8_t, 48> packet{};
    packet[0] = first;
    packet[1] = stratum;
    // Bytes 24 to 31 are the origin stamp, where a server echoes what the client sent. The highest
    // byte goes first: for kNonce, byte 24 is 0x01 and byte 31 is 0x08.
    for (int i = 0; i < 8; ++i) packet[24 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    for (int i = 0; i < 4; ++i) {
        // The transmit stamp, also highest byte first: whole seconds in bytes 40 to 43, the
        // fraction in 44 to 47.
        packet[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        packet[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    return packet;
}

// All eight bytes differ, so a wrong offset or byte order cannot match by chance.
constexpr std::uint64_t kNonce = 0x0102030405060708ull;
// The first byte packs the leap indicator in the top two bits, then three bits of version and
// three of mode. This is 0x24: no leap warning, version 4, mode 4 for a server.
constexpr std::uint8_t kV4Server = (4 << 3) | 4;

TEST(Sntp, TheTransmitStampBecomesMillisecondsByIntegerArithmetic) {
    // fraction 0xFFFFFFFF: 999 ms (rounded down).
    const auto packet = Answer(kNonce, (3 << 3) | 4, 1, kSeconds + 1, 0xFFFFFFFFu);
    std::string error;
    // The fraction counts 1/2^32 of a second, so 0xFFFFFFFF * 1000 / 2^32 is just under 1000 and
    // becomes 999. Rounding up would carry into the next second.
    EXPECT_EQ(SntpAnswerMilliseconds(packet.data(), packet.size(), kNonce, &error),
              (std::uint64_t{kSeconds} + 1) * 1000 + 999)
        << error;
    // NTP counts from 1900 and Unix from 1970. The 2,208,988,800 seconds between them must land
    // exactly on the system clock's epoch.
    EXPECT_EQ(NtpEpochPlus(2'208'988'800'000), std::chrono::system_clock::time_point());
}

TEST(Sntp, OnlySynchronisedAnswersOfAPlausibleTimeAreTakenAndTheEraRollsOverIn2036) {
    using std::chrono::system_clock;
    // Builds the expected moment from days since 1970 and the seconds within the day: the
    // roll-over's 06:28:16 is 23,296 seconds.
    auto utc = [](int year, unsigned month, unsigned day, int seconds = 0) {
        return system_clock::time_point(
            std::chrono::seconds(DaysFromCivil(year, month, day) * 86400 + seconds));
    };
    struct Case {
        const char* what;
        std::uint8_t first;
        std::uint8_t stratum;
        std::uint32_t seconds;
        std::uint32_t fraction;
        std::optional<system_clock::time_point> time;  // absent: refused
        const char* says;                              // part of the refusal
    };
    // The rows around the era limit show how 32-bit seconds are read. 2026-01-01 is 3,976,214,400
    // and stays in the first era; the day before falls below that, is read 2^32 seconds later and
    // is refused as past 2100. Zero seconds are refused only when the fraction is zero too: with
    // 0x80000000 they mean half a second after the roll-over.
    const std::vector<Case> cases{
        {"2030", kV4Server, 2, kSeconds, 0, utc(2030, 1, 1), ""},
        {"version 3", (3 << 3) | 4, 1, kSeconds, 0, utc(2030, 1, 1), ""},
        {"leap second announced", (1 << 6) | kV4Server, 2, kSeconds, 0, utc(2030, 1, 1), ""},
        {"unsynchronised", (3 << 6) | kV4Server, 2, kSeconds, 0, std::nullopt, "leap indicator 3"},
        {"kiss of death", kV4Server, 0, kSeconds, 0, std::nullopt, "stratum 0"},
        {"stratum 15", kV4Server, 15, kSeconds, 0, utc(2030, 1, 1), ""},
        {"stratum 16", kV4Server, 16, kSeconds, 0, std::nullopt, "stratum 16"},
        {"stratum 255", kV4Server, 255, kSeconds, 0, std::nullopt, "stratum 255"},
        {"version 2", (2 << 3) | 4, 2, kSeconds, 0, std::nullopt, "version 2"},
        {"version 5", (5 << 3) | 4, 2, kSeconds, 0, std::nullopt, "version 5"},
        {"no time (1900)", kV4Server, 2, 0, 0, std::nullopt, "without a transmit time"},
        // The 32-bit seconds roll over on 2036-02-07 06:28:16: small seconds are the next era.
        {"the roll-over", kV4Server, 2, 0, 0x80000000u,
         utc(2036, 2, 7, 6 * 3600 + 28 * 60 + 16) + std::chrono::milliseconds(500), ""},
        {"2040", kV4Server, 2,
         static_cast<std::uint32_t>((DaysFromCivil(2040, 1, 1) * 86400 + 2'208'988'800) -
                                    (std::int64_t{1} << 32)),
         0, utc(2040, 1, 1), ""},
        {"2099", kV4Server, 2,
         static_cast<std::uint32_t>((DaysFromCivil(2099, 12, 31) * 86400 + 2'208'988'800) -
                                    (std::int64_t{1} << 32)),
         0, utc(2099, 12, 31), ""},
        // A clock reset to 1970 reads, in the next era, as 2106; one of 2020 as 2156: both refused.
        {"1970", kV4Server, 2, 2'208'988'800u, 0, std::nullopt, "2106-02-07"},
        {"2020", kV4Server, 2, static_cast<std::uint32_t>(DaysFromCivil(2020, 1, 1) * 86400 + 2'208'988'800),
         0, std::nullopt, "from 2100 on"},
        {"2025-12-31", kV4Server, 2,
         static_cast<std::uint32_t>(DaysFromCivil(2025, 12, 31) * 86400 + 2'208'988'800), 0, std::nullopt,
         "from 2100 on"},
        {"2026-01-01", kV4Server, 2,
         static_cast<std::uint32_t>(DaysFromCivil(2026, 1, 1) * 86400 + 2'208'988'800), 0, utc(2026, 1, 1),
         ""},
    };
    for (const Case& c : cases) {
        const auto packet = Answer(kNonce, c.first, c.stratum, c.seconds, c.fraction);
        std::string error;
        const auto ms = SntpAnswerMilliseconds(packet.data(), packet.size(), kNonce, &error);
        // Stops at a mismatch, since the branch below dereferences both values.
        ASSERT_EQ(ms.has_value(), c.time.has_value()) << c.what << ": " << error;
        if (ms) {
            EXPECT_EQ(NtpEpochPlus(*ms), *c.time) << c.what << ": " << FormatUtc(NtpEpochPlus(*ms));
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        }
    }
}

// A bad datagram must be passed over and not end the query, so a stray packet cannot keep out the
// real answer behind it.
TEST(Sntp, AMalformedDatagramBeforeTheTrueAnswerDoesNotEndTheWait) {
    LoopbackTimeServer server(Reply::MalformedThenGood);
    const SntpAnswer answer = QuerySntpServer(server.server(), std::chrono::milliseconds(3000));
    ASSERT_TRUE(answer.time) << answer.error;
    EXPECT_EQ(*answer.time, Expected());
}

TEST(Sntp, AnAnswerInTheNextEraReadsAfter2036OverTheNetworkToo) {
    LoopbackTimeServer server(Reply::Good, 86'400);  // a day after the roll-over
    const SntpAnswer answer = QuerySntpServer(server.server(), std::chrono::milliseconds(3000));
    ASSERT_TRUE(answer.time) << answer.error;
    // The era begins at 2036-02-07 06:28:16, and 86,400 seconds later is the same time on the next
    // day.
    EXPECT_EQ(FormatUtc(*answer.time), "2036-02-08 06:28:16Z");
}

TEST(Sntp, ServerTextsReadWithOrWithoutAPort) {
    struct Case {
        const char* text;
        // Absent when the text must be refused. The port in such a row is not compared.
        std::optional<std::string> host;
        std::uint16_t port;
    };
    // Port 123 is used when none is given. Brackets separate an IPv6 address from its port; a bare
    // "::1" is taken whole as a host and not split at its last colon. Port 0, an empty host and an
    // unclosed bracket are refused.
    const std::vector<Case> cases{
        {"pool.example", "pool.example", 123}, {"127.0.0.1:1234", "127.0.0.1", 1234}, {"[::1]:99", "::1", 99},
        {"::1", "::1", 123},                  {"host:0", std::nullopt, 0},          {"host:x", std::nullopt, 0},
        {"", std::nullopt, 0},                {":123", std::nullopt, 0},            {"[::1", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto server = ParseTimeServer(c.text, &error);
        EXPECT_EQ(server.has_value(), c.host.has_value()) << c.text;
        if (server && c.host) {
            EXPECT_EQ(server->host, *c.host);
            EXPECT_EQ(server->port, c.port);
        } else if (!server) {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(Sntp, TheBackgroundSourceHandsOverItsAnswerAndKeepsCountingFromIt) {
    LoopbackTimeServer silent(Reply::Silence);
    LoopbackTimeServer good(Reply::Good);
    SntpTimeSource source;
    EXPECT_FALSE(source.KnownNow());
    // The second text has no valid port. It must add an error and leave the servers after it to be
    // asked.
    source.Start({silent.address(), "no port:x", good.address()}, kShort);
    // TakeResult gives nothing while the query runs in the background, so it is polled until the
    // result is there.
    std::optional<NetworkTimeSource::Result> result;
    while (!(result = source.TakeResult())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(result->time);
    EXPECT_EQ(*result->time, Expected());
    EXPECT_EQ(result->errors.size(), 2u);  // the bad text and the silent server
    ASSERT_TRUE(source.KnownNow());
    // The known time moves on from the answer, so it can be equal or later but not earlier.
    EXPECT_GE(*source.KnownNow(), Expected());
    EXPECT_FALSE(source.TakeResult());  // once
}

TEST(Sntp, DestroyingTheSourceEndsARunningQuery) {
    LoopbackTimeServer silent(Reply::Silence);
    auto source = std::make_unique<SntpTimeSource>();
    // The timeout is far longer than the test should take. Waiting for the first request makes
    // sure that the query is really under way when the source is destroyed.
    source->Start({silent.address()}, std::chrono::milliseconds(60'000));
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    source.reset();  // returns within a poll slice, not after a minute
    SUCCEED();
}

}  // namespace
}  // namespace cascade
