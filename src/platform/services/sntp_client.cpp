/*
 * Gets the current time from NTP servers over UDP, trying a list in order until one gives an
 * acceptable answer. A server's text is first parsed into host and port; a query then resolves the
 * host, sends one request from a connected socket and listens until a datagram passes the checks,
 * the deadline passes or the cancel flag is set. The request's nonce links sending to checking,
 * because an answer counts only if it carries the same value back. Failures travel as text naming
 * the server, not as exceptions. In the browser build the socket part is replaced by a fixed
 * refusal.
 */
#include "platform/services/sntp_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#ifndef __EMSCRIPTEN__
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace cascade {
namespace {

// Packed as (0 << 6) | (3 << 3) | 3 = 27 = 0x1B, the same bit layout that SntpAnswerMilliseconds
// takes apart.
constexpr std::uint8_t kClientFirstByte = 0x1B;  // leap 0, version 3, mode 3 (client)
// 1900-01-01 is 2208988800 seconds before 1970-01-01.
constexpr std::uint64_t kNtpToUnixSeconds = 2'208'988'800;
constexpr int kServerMode = 4;

// Reads exactly eight bytes without a bounds check, so the caller must have checked the length. It
// undoes the byte order SntpRequest writes, which lets the echoed nonce be compared as a plain
// integer.
std::uint64_t ReadBigEndian64(const std::uint8_t* p) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | p[i];
    return value;
}

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    // The casts matter: a bare uint8_t is promoted to signed int, where a top byte of 128 or more
    // shifted by 24 would not fit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool ParsePort(std::string_view text, std::uint16_t& port) {
    // Five digits at most keeps the sum below at 99999 or less, so it cannot overflow.
    if (text.empty() || text.size() > 5) return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Five digits still allow 65536 to 99999, which would wrap in the narrowing cast. `port` is
    // written only on success.
    if (value == 0 || value > 65535) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

#ifndef __EMSCRIPTEN__
// Closes the socket however the query ends.
class Socket {
public:
    // Takes ownership of the descriptor. A negative one from a failed ::socket call is accepted,
    // and the destructor then closes nothing.
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, and by then the number could belong to another
    // file.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::uint64_t MakeNonce() {
    // Unpredictable enough to tell our answer from a stray datagram; not a secret.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t x = static_cast<std::uint64_t>(now) ^ 0x9E3779B97F4A7C15ull;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    // Zero is kept out because a server that leaves the origin field empty would otherwise seem to
    // echo our nonce.
    return x == 0 ? 1 : x;
}
#endif

}  // namespace

std::string TimeServer::ToString() const {
    // A colon in the host means a v6 address; the brackets keep its colons apart from the port's,
    // so "::1" with port 123 becomes "[::1]:123", which ParseTimeServer reads back.
    if (host.find(':') != std::string::npos) return fmt::format("[{}]:{}", host, port);
    return fmt::format("{}:{}", host, port);
}

// The number of colons decides the form when there is no leading bracket: exactly one separates
// host and port, none or several mean the whole text is the host. Without a port in the text, the
// port stays at kNtpPort.
std::optional<TimeServer> ParseTimeServer(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<TimeServer> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    TimeServer server;
    if (text.empty()) return fail("a time server needs a host name");
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return fail(fmt::format("'{}': no ']' after the address", text));
        // For "[::1]:123" the bracket closes at index 4, so three characters from index 1 give
        // "::1". "[]" gives an empty host, which the check at the end refuses.
        server.host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        // Only nothing or a colon and a valid port may follow the bracket, so "[::1]123" and
        // "[::1]:" are both refused.
        if (!rest.empty() && (rest.front() != ':' || !ParsePort(rest.substr(1), server.port)))
            return fail(fmt::format("'{}': the port must be a number from 1 to 65535", text));
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        const std::size_t colon = text.find(':');
        server.host = std::string(text.substr(0, colon));
        if (!ParsePort(text.substr(colon + 1), server.port))
            return fail(fmt::format("'{}': the port must be a number from 1 to 65535", text));
    } else {
        server.host = std::string(text);  // a name, or a v6 address without a port
    }
    if (server.host.empty()) return fail(fmt::format("'{}': no host name", text));
    return server;
}

std::array<std::uint8_t, kNtpPacketSize> SntpRequest(std::uint64_t nonce) {
    std::array<std::uint8_t, kNtpPacketSize> packet{};
    packet[0] = kClientFirstByte;
    // Most significant byte first: i = 0 puts the top byte at offset 40 and i = 7 the lowest at
    // 47. This is the transmit stamp, which a server copies into its answer's origin stamp at
    // offset 24.
    for (int i = 0; i < 8; ++i) packet[40 + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    return packet;
}

std::optional<std::uint64_t> SntpAnswerMilliseconds(const std::uint8_t* data, std::size_t size, std::uint64_t nonce,
                                                    std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::uint64_t> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // This must come first: the reads below go up to byte 47 without looking at the size again.
    if (size != kNtpPacketSize) return fail(fmt::format("an answer of {} bytes, not {}", size, kNtpPacketSize));
    // The first byte holds leap in two bits, version in three and mode in three: 0x24 is leap 0,
    // version 4, mode 4.
    const int leap = data[0] >> 6;
    const int version = (data[0] >> 3) & 0x7;
    const int mode = data[0] & 0x7;
    const int stratum = data[1];
    if (mode != kServerMode) return fail(fmt::format("an answer in mode {}, not server mode {}", mode, kServerMode));
    if (version != 3 && version != 4) return fail(fmt::format("an answer of NTP version {}, not 3 or 4", version));
    if (stratum == 0) return fail("a kiss-of-death answer (stratum 0): the server refuses to give the time");
    if (leap == 3) return fail("an answer marked unsynchronised (leap indicator 3)");
    if (stratum >= 16) return fail(fmt::format("an answer marked unsynchronised (stratum {})", stratum));
    if (ReadBigEndian64(data + 24) != nonce) return fail("an answer that is not to our request (origin stamp differs)");
    std::uint64_t seconds = ReadBigEndian32(data + 40);
    const std::uint64_t fraction = ReadBigEndian32(data + 44);
    if (seconds == 0 && fraction == 0) return fail("an answer without a transmit time");
    // Seconds below the earliest plausible time's belong to the next era (from 2036-02-07 on).
    constexpr std::uint64_t kPivot = static_cast<std::uint64_t>(kEarliestNetworkTimeUnix) + kNtpToUnixSeconds;
    // The pivot is 1767225600 + 2208988800 = 3976214400. A raw value of 16, just after the
    // roll-over, becomes 4294967312, which is 2036-02-07 06:28:32. A server reset to 1970 sends
    // about 2208988800, which is shifted into 2106 and then refused as too late.
    if (seconds < kPivot) seconds += std::uint64_t{1} << 32;
    // The fraction counts units of 1/2^32 second: 0x80000000 gives 500 ms. Its product with 1000
    // needs 42 bits, hence the 64-bit type, and the division rounds down, so at most 999 is added.
    const std::uint64_t milliseconds = seconds * 1000 + (fraction * 1000) / (std::uint64_t{1} << 32);
    std::string why;
    // The era shift has already put the seconds at or above the pivot, so only the upper limit can
    // refuse a time here.
    if (!IsPlausibleNetworkTime(NtpEpochPlus(milliseconds), &why)) return fail("an answer with " + why);
    return milliseconds;
}

std::chrono::system_clock::time_point NtpEpochPlus(std::uint64_t milliseconds) {
    constexpr auto kNtpToUnixMs = static_cast<std::int64_t>(kNtpToUnixSeconds * 1000);
    // Subtracting as signed numbers lets moments before 1970 come out negative instead of
    // wrapping; 3976214400000 ms gives 1767225600000 ms since 1970.
    const auto sinceUnix = std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds) - kNtpToUnixMs);
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceUnix));
}

#ifdef __EMSCRIPTEN__

// Fails at once, so the time-out and the cancel flag go unused; QuerySntpServers records this like
// any other server's failure.
SntpAnswer QuerySntpServer(const TimeServer& server, std::chrono::milliseconds, const std::atomic<bool>*) {
    return {std::nullopt, fmt::format("{}: a page cannot send UDP; no network time in the browser", server.ToString())};
}

#else

SntpAnswer QuerySntpServer(const TimeServer& server, std::chrono::milliseconds timeout, const std::atomic<bool>* cancel) {
    const std::string name = server.ToString();
    auto fail = [&](const std::string& why) { return SntpAnswer{std::nullopt, fmt::format("{}: {}", name, why)}; };

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    if (const int r = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found); r != 0 || !found)
        return fail(fmt::format("cannot resolve the host: {}", r != 0 ? ::gai_strerror(r) : "no address"));
    const addrinfo first = *found;  // the first address only
    std::array<std::uint8_t, sizeof(sockaddr_storage)> address{};
    // `first` is a shallow copy whose ai_addr still points into the list, so the address bytes
    // must be copied out before the list is freed. sockaddr_storage has room for either IP family.
    std::memcpy(address.data(), first.ai_addr, first.ai_addrlen);
    const socklen_t addressLength = first.ai_addrlen;
    ::freeaddrinfo(found);

    const Socket socket(::socket(first.ai_family, first.ai_socktype | SOCK_CLOEXEC, first.ai_protocol));
    if (socket.fd() < 0) return fail(fmt::format("cannot open a UDP socket: {}", std::strerror(errno)));
    // Connected, the socket takes datagrams from this server only.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(address.data()), addressLength) != 0)
        return fail(fmt::format("cannot reach the address: {}", std::strerror(errno)));

    const std::uint64_t nonce = MakeNonce();
    const auto request = SntpRequest(nonce);
    if (::send(socket.fd(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return fail(fmt::format("cannot send the request: {}", std::strerror(errno)));

    // The time-out starts once the request is sent; resolving the host is not counted in it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string refused;  // why the last datagram was not taken
    for (;;) {
        if (cancel && cancel->load()) return fail("the query was cancelled");
        // Rounds down to whole milliseconds, so a remainder under 1 ms ends the wait instead of
        // spinning on polls of zero length.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            if (refused.empty()) return fail(fmt::format("no answer within {} ms", timeout.count()));
            return fail(fmt::format("no answer within {} ms; refused {}", timeout.count(), refused));
        }
        // Short slices, so a cancelled query ends soon.
        pollfd wait{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        // A signal only interrupted the wait; going round again rechecks the cancel flag and the
        // deadline.
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return fail(fmt::format("waiting for the answer failed: {}", std::strerror(errno)));
        if (ready == 0) continue;
        std::array<std::uint8_t, 512> answer{};
        const ssize_t got = ::recv(socket.fd(), answer.data(), answer.size(), MSG_TRUNC);
        // On a connected UDP socket an ICMP "port unreachable" shows up as an error here, so a
        // closed port can fail well before the time-out.
        if (got < 0) return fail(fmt::format("no answer: {}", std::strerror(errno)));
        const auto size = static_cast<std::size_t>(got);
        // MSG_TRUNC gives the datagram's real length; only one of exactly 48 bytes is read. A refused
        // datagram is no reason to stop listening: the true answer may still come.
        const auto milliseconds = SntpAnswerMilliseconds(answer.data(), size, nonce, &refused);
        if (milliseconds) return SntpAnswer{NtpEpochPlus(*milliseconds), {}};
    }
}

#endif

// Each server gets the full `timeout`, so three silent ones at 2000 ms take about six seconds.
// Errors gathered before a success stay in the result beside the time.
SntpQueryResult QuerySntpServers(const std::vector<TimeServer>& servers, std::chrono::milliseconds timeout,
                                 const std::atomic<bool>* cancel) {
    SntpQueryResult result;
    for (const TimeServer& server : servers) {
        // A cancel during a query comes back as that server's error, and this check then keeps the
        // next server from being asked.
        if (cancel && cancel->load()) break;
        SntpAnswer answer = QuerySntpServer(server, timeout, cancel);
        if (answer.time) {
            result.time = answer.time;
            result.server = server.ToString();
            return result;
        }
        result.errors.push_back(std::move(answer.error));
    }
    // Also reached with an empty list or after a cancel, so a result without a time has at least
    // this one error.
    result.errors.emplace_back("All NTP servers are not avaliable");
    return result;
}

}  // namespace cascade
