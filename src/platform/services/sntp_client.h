// A simple network time (SNTP) client over UDP: one 48-byte request to a server, its answer read
// back within a receive time-out. The answer must be a synchronised server's reply to this request
// (48 bytes, server mode, version 3 or 4, leap indicator not 3, stratum 1 to 15, our transmit stamp
// echoed as its origin) naming a plausible time (platform/services/time_window.h), or it is refused;
// a refused datagram does not end the wait, so a true answer after a stray or forged one still
// counts.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/time_window.h"

namespace cascade {

inline constexpr std::uint16_t kNtpPort = 123;
inline constexpr std::size_t kNtpPacketSize = 48;

struct TimeServer {
    std::string host;
    std::uint16_t port = kNtpPort;
    std::string ToString() const;
};

// "host", "host:port", "[v6 address]:port" or a bare v6 address; nullopt (and why in `error`) otherwise.
std::optional<TimeServer> ParseTimeServer(std::string_view text, std::string* error = nullptr);

struct SntpAnswer {
    std::optional<std::chrono::system_clock::time_point> time;  // absent when the server gave none
    std::string error;                                          // why, naming the server
};

// The request: leap indicator 0, version 3, client mode, and `nonce` as the transmit stamp.
std::array<std::uint8_t, kNtpPacketSize> SntpRequest(std::uint64_t nonce);
// Milliseconds since 1900-01-01 of the answer's transmit stamp, its 32-bit seconds read in the era
// that puts them on or after the earliest plausible time (so 2036 and later read right); nullopt
// (and why) when the bytes are no synchronised reply to a request carrying `nonce`, or the time is
// implausible.
std::optional<std::uint64_t> SntpAnswerMilliseconds(const std::uint8_t* data, std::size_t size, std::uint64_t nonce,
                                                    std::string* error);
// 1900-01-01 00:00 UTC plus the milliseconds.
std::chrono::system_clock::time_point NtpEpochPlus(std::uint64_t milliseconds);

// Asks one server and waits at most `timeout` for its answer. `cancel`, when set, ends the wait early.
SntpAnswer QuerySntpServer(const TimeServer& server, std::chrono::milliseconds timeout,
                           const std::atomic<bool>* cancel = nullptr);

struct SntpQueryResult {
    std::optional<std::chrono::system_clock::time_point> time;
    std::string server;               // the one that answered
    std::vector<std::string> errors;  // one per server that did not, in order
};
// Asks the servers in order; the first answer wins. Without one, `errors` ends with
// "All NTP servers are not avaliable".
SntpQueryResult QuerySntpServers(const std::vector<TimeServer>& servers, std::chrono::milliseconds timeout,
                                 const std::atomic<bool>* cancel = nullptr);

}  // namespace cascade
