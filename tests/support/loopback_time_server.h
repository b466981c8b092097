// A small SNTP server of the tests on 127.0.0.1 (a free port): it answers each request as told —
// well, with the wrong size, mode or version, as a kiss of death, marked unsynchronised, to another
// request, with a malformed datagram before the good one, or not at all — with the transmit seconds
// it is given.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/sntp_client.h"

namespace cascade::testing {

// Answers time requests over UDP from a thread of its own, so a test can point the client at a
// real socket and choose what comes back. The constructor binds the socket, learns the port and
// only then starts the thread. For a request that is not met with silence, the thread builds a
// good 48-byte reply first and then spoils the field or the size that the chosen Reply names.
// While it runs, only the stop flag and the request count change, and both are atomic.
enum class Reply {
    Good,
    Short,
    ClientMode,
    Version1,
    KissOfDeath,
    LeapAlarm,
    Stratum16,
    WrongOrigin,
    MalformedThenGood,
    Silence
};

// 2030-01-01 00:00:00.5 UTC in NTP form.
constexpr std::uint32_t kSeconds = 4'102'444'800u;
// The fraction counts in units of 1/2^32 second, so 0x80000000 is exactly half a second.
constexpr std::uint32_t kHalf = 0x80000000u;

class LoopbackTimeServer {
public:
    explicit LoopbackTimeServer(Reply reply, std::uint32_t seconds = kSeconds)
        : reply_(reply), seconds_(seconds) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Without this timeout of 100,000 microseconds the thread could sit in recvfrom for good
        // and the destructor's join would hang; with it, Serve looks at stop_ about ten times a
        // second.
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
            // 0x1B is 00 011 011 in bits: no leap warning, version 3, client mode.
            EXPECT_EQ(in[0], 0x1B);
            if (reply_ == Reply::Silence) continue;
            std::array<std::uint8_t, 48> out{};
            out[0] = (4 << 3) | 4;  // version 4, server mode
            out[1] = 2;             // stratum
            std::memcpy(out.data() + 24, in.data() + 40, 8);  // origin = the client's transmit stamp
            Put32(out.data() + 40, seconds_);
            Put32(out.data() + 44, kHalf);
            std::size_t size = out.size();
            // 20 bytes end before the origin stamp at offset 24 and the transmit stamp at 40.
            if (reply_ == Reply::Short) size = 20;
            if (reply_ == Reply::ClientMode) out[0] = (4 << 3) | 3;
            if (reply_ == Reply::Version1) out[0] = (1 << 3) | 4;
            if (reply_ == Reply::KissOfDeath) out[1] = 0;
            if (reply_ == Reply::LeapAlarm) out[0] = (3 << 6) | (4 << 3) | 4;
            if (reply_ == Reply::Stratum16) out[1] = 16;
            // Sends two bad datagrams, one too short and one of full size with a bad first byte,
            // then goes on to the good reply below.
            if (reply_ == Reply::MalformedThenGood) {
                std::array<std::uint8_t, 48> garbage = out;
                garbage[0] = 0xFF;  // leap 3, version 7, mode 7
                ::sendto(fd_, garbage.data(), 30, 0, reinterpret_cast<sockaddr*>(&from), length);
                ::sendto(fd_, garbage.data(), garbage.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
            }
            if (reply_ == Reply::WrongOrigin) out[24] ^= 0xFF;
            ::sendto(fd_, out.data(), size, 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }
    // Writes the highest byte first, as the network order of NTP wants: 0x80000000 becomes 80 00
    // 00 00.
    static void Put32(std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    }

    Reply reply_;
    std::uint32_t seconds_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace cascade::testing
