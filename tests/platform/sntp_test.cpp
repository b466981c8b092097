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

// The time a Good server is expected to send. The extra half second catches a client that drops
// the fraction of the stamp.
std::chrono::system_clock::time_point Expected() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1'893'456'000)) + std::chrono::milliseconds(500);
}

// Silent servers use up this whole limit. The expected text "no answer within 300 ms" below
// repeats the number, so the two have to change together.
constexpr std::chrono::milliseconds kShort{300};

TEST(Sntp, AGoodAnswerGivesTheServersTransmitTime) {
    LoopbackTimeServer server(Reply::Good);
    // This limit is ten times kShort, since here the answer has to arrive for the test to pass.
    const SntpAnswer answer = QuerySntpServer(server.server(), std::chrono::milliseconds(3000));
    ASSERT_TRUE(answer.time) << answer.error;
    EXPECT_EQ(*answer.time, Expected());
}

TEST(Sntp, AnswersThatAreNoReplyToOurRequestAreRefused) {
    struct Case {
        Reply reply;
        const char* says;
    };
    const std::vector<Case> cases{
        {Reply::Short, "20 bytes"},          {Reply::ClientMode, "mode 3"}, {Reply::Version1, "version 1"},
        {Reply::KissOfDeath, "stratum 0"},   {Reply::WrongOrigin, "origin"},
        {Reply::Silence, "no answer within 300 ms"},
    };
    for (const Case& c : cases) {
        LoopbackTimeServer server(c.reply);
        const SntpAnswer answer = QuerySntpServer(server.server(), kShort);
        EXPECT_FALSE(answer.time) << c.says;
        // The message must name both what was wrong with the packet and the server that sent it,
        // so that failures from several servers can be told apart.
        EXPECT_NE(answer.error.find(c.says), std::string::npos) << answer.error;
        EXPECT_NE(answer.error.find(server.address()), std::string::npos) << answer.error;
    }
}

TEST(Sntp, TheSecondServerAnswersWhenTheFirstFails) {
    LoopbackTimeServer silent(Reply::Silence);
    LoopbackTimeServer good(Reply::Good);
    // Servers are asked in the order given, so the good one is reached only after the silent one
    // has used up its limit.
    const SntpQueryResult result = QuerySntpServers({silent.server(), good.server()}, kShort);
    ASSERT_TRUE(result.time);
    EXPECT_EQ(*result.time, Expected());
    EXPECT_EQ(result.server, good.address());
    // The first server's failure is reported even though the query as a whole succeeded.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(silent.requests(), 1);
}

TEST(Sntp, WhenNoServerAnswersTheQueryFailsNamingEach) {
    LoopbackTimeServer a(Reply::Short);
    LoopbackTimeServer b(Reply::ClientMode);
    const SntpQueryResult result = QuerySntpServers({a.server(), b.server()}, kShort);
    EXPECT_FALSE(result.time);
    // One error for each of the two servers, then a closing line for the query as a whole.
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors.back(), "All NTP servers are not avaliable");
}

TEST(Sntp, TheTransmitStampBecomesMillisecondsByIntegerArithmetic) {
    std::array<std::uint8_t, 48> packet{};
    // Version 3 sits in bits 3 to 5 and mode 4, a server's reply, in the low three bits.
    packet[0] = (3 << 3) | 4;
    // Stratum 1, because an answer with stratum 0 is refused.
    packet[1] = 1;
    const std::uint64_t nonce = 0x0102030405060708ull;
    // Writes the nonce as the origin stamp, highest byte first: i = 0 shifts by 56 and stores
    // 0x01, i = 7 shifts by 0 and stores 0x08. It has to equal the nonce passed in below, or the
    // packet is no reply to this request.
    for (int i = 0; i < 8; ++i) packet[24 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    // seconds 1, fraction 0xFFFFFFFF: 1000 + 999 ms (rounded down).
    packet[43] = 1;
    for (int i = 44; i < 48; ++i) packet[i] = 0xFF;
    std::string error;
    EXPECT_EQ(SntpAnswerMilliseconds(packet.data(), packet.size(), nonce, &error), 1999u) << error;
    // NTP counts from 1900 and the system clock from 1970; this is the distance between them in
    // milliseconds.
    EXPECT_EQ(NtpEpochPlus(2'208'988'800'000), std::chrono::system_clock::time_point());
}

TEST(Sntp, ServerTextsReadWithOrWithoutAPort) {
    struct Case {
        const char* text;
        std::optional<std::string> host;
        std::uint16_t port;
    };
    // A bare "::1" is taken whole as a host with the default port 123; an IPv6 address needs
    // brackets before a port can follow it.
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
    // The text in the middle cannot be parsed. It must cost one error and not keep the query from
    // reaching the good server after it.
    source.Start({silent.address(), "no port:x", good.address()}, kShort);
    std::optional<NetworkTimeSource::Result> result;
    while (!(result = source.TakeResult())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(result->time);
    EXPECT_EQ(*result->time, Expected());
    EXPECT_EQ(result->errors.size(), 2u);  // the bad text and the silent server
    ASSERT_TRUE(source.KnownNow());
    // At least, not equal: the source goes on counting after the answer, so time has passed by
    // now.
    EXPECT_GE(*source.KnownNow(), Expected());
    EXPECT_FALSE(source.TakeResult());  // once
}

TEST(Sntp, DestroyingTheSourceEndsARunningQuery) {
    LoopbackTimeServer silent(Reply::Silence);
    auto source = std::make_unique<SntpTimeSource>();
    // The long limit keeps the query from running out by itself, and the wait for a first request
    // makes sure it is under way when the source is destroyed.
    source->Start({silent.address()}, std::chrono::milliseconds(60'000));
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    source.reset();  // returns within a poll slice, not after a minute
    SUCCEED();
}

}  // namespace
}  // namespace cascade
