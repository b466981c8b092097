// The SNTP client against a small time server of the test on 127.0.0.1: good answers, answers of the
// wrong size, mode or version, silence, and a second server answering after the first fails. Every
// datagram stays on this machine.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/services/network_time.h"
#include "platform/services/sntp_client.h"

namespace cascade {
namespace {

enum class Reply { Good, Short, ClientMode, Version1, KissOfDeath, WrongOrigin, Silence };

// 2030-01-01 00:00:00.5 UTC in NTP form.
constexpr std::uint32_t kSeconds = 4'102'444'800u;
constexpr std::uint32_t kHalf = 0x80000000u;

class LoopbackTimeServer {
public:
    explicit LoopbackTimeServer(Reply reply) : reply_(reply) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        timeval wait{0, 100'000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackTimeServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    TimeServer server() const { return TimeServer{"127.0.0.1", port_}; }
    int requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            std::array<std::uint8_t, 128> in{};
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got <= 0) continue;
            ++requests_;
            EXPECT_EQ(got, 48);
            EXPECT_EQ(in[0], 0x1B);
            if (reply_ == Reply::Silence) continue;
            std::array<std::uint8_t, 48> out{};
            out[0] = (4 << 3) | 4;  // version 4, server mode
            out[1] = 2;             // stratum
            std::memcpy(out.data() + 24, in.data() + 40, 8);  // origin = the client's transmit stamp
            Put32(out.data() + 40, kSeconds);
            Put32(out.data() + 44, kHalf);
            std::size_t size = out.size();
            if (reply_ == Reply::Short) size = 20;
            if (reply_ == Reply::ClientMode) out[0] = (4 << 3) | 3;
            if (reply_ == Reply::Version1) out[0] = (1 << 3) | 4;
            if (reply_ == Reply::KissOfDeath) out[1] = 0;
            if (reply_ == Reply::WrongOrigin) out[24] ^= 0xFF;
            ::sendto(fd_, out.data(), size, 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }
    static void Put32(std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }

    Reply reply_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

std::chrono::system_clock::time_point Expected() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1'893'456'000)) + std::chrono::milliseconds(500);
}

constexpr std::chrono::milliseconds kShort{300};

TEST(Sntp, AGoodAnswerGivesTheServersTransmitTime) {
    LoopbackTimeServer server(Reply::Good);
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
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(silent.requests(), 1);
}

TEST(Sntp, WhenNoServerAnswersTheQueryFailsNamingEach) {
    LoopbackTimeServer a(Reply::Short);
    LoopbackTimeServer b(Reply::ClientMode);
    const SntpQueryResult result = QuerySntpServers({a.server(), b.server()}, kShort);
    EXPECT_FALSE(result.time);
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors.back(), "All NTP servers are not avaliable");
}

TEST(Sntp, TheTransmitStampBecomesMillisecondsByIntegerArithmetic) {
    std::array<std::uint8_t, 48> packet{};
    packet[0] = (3 << 3) | 4;
    packet[1] = 1;
    const std::uint64_t nonce = 0x0102030405060708ull;
    for (int i = 0; i < 8; ++i) packet[24 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    // seconds 1, fraction 0xFFFFFFFF: 1000 + 999 ms (rounded down).
    packet[43] = 1;
    for (int i = 44; i < 48; ++i) packet[i] = 0xFF;
    std::string error;
    EXPECT_EQ(SntpAnswerMilliseconds(packet.data(), packet.size(), nonce, &error), 1999u) << error;
    EXPECT_EQ(NtpEpochPlus(2'208'988'800'000), std::chrono::system_clock::time_point());
}

TEST(Sntp, ServerTextsReadWithOrWithoutAPort) {
    struct Case {
        const char* text;
        std::optional<std::string> host;
        std::uint16_t port;
    };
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
    source.Start({silent.address(), "no port:x", good.address()}, kShort);
    std::optional<NetworkTimeSource::Result> result;
    while (!(result = source.TakeResult())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(result->time);
    EXPECT_EQ(*result->time, Expected());
    EXPECT_EQ(result->errors.size(), 2u);  // the bad text and the silent server
    ASSERT_TRUE(source.KnownNow());
    EXPECT_GE(*source.KnownNow(), Expected());
    EXPECT_FALSE(source.TakeResult());  // once
}

TEST(Sntp, DestroyingTheSourceEndsARunningQuery) {
    LoopbackTimeServer silent(Reply::Silence);
    auto source = std::make_unique<SntpTimeSource>();
    source->Start({silent.address()}, std::chrono::milliseconds(60'000));
    while (silent.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    source.reset();  // returns within a poll slice, not after a minute
    SUCCEED();
}

}  // namespace
}  // namespace cascade
