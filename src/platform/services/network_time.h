// Where the trusted clock gets network time from: a query that runs in the background (time servers
// over SNTP on the desktop, the page's own host in the browser) and is picked up by polling. One
// source lives as long as the program, so a time learnt once is kept for every game the program
// plays after it, and so is the count of running time the clock falls back on while none answers.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/time/running_clock.h"

namespace cascade {

class NetworkTimeSource {
public:
    struct Result {
        std::optional<std::chrono::system_clock::time_point> time;  // absent: no server answered
        std::string server;                                         // the one that answered
        std::vector<std::string> errors;                            // what the others said, in order
    };

    virtual ~NetworkTimeSource() = default;
    // Starts asking the servers ("host" or "host:port"), each with the receive time-out, unless a query
    // is running already.
    virtual void Start(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) = 0;
    // The result of the query that finished, once; nullopt while it runs or when none was started.
    virtual std::optional<Result> TakeResult() = 0;
    // The trusted time now, when some query has succeeded: its answer plus the running time since.
    virtual std::optional<std::chrono::system_clock::time_point> KnownNow() const = 0;

    // Without an answer the trusted clock counts the program's own running time (RunningClock)
    // from `from` (the last trusted time it saw): the first call starts the count, later ones change
    // nothing. CountedNow is `from` plus the running time since, once counting.
    virtual void StartCounting(std::chrono::system_clock::time_point from);
    virtual std::optional<std::chrono::system_clock::time_point> CountedNow() const;

private:
    std::optional<std::chrono::system_clock::time_point> countedFrom_;
    RunningClock::time_point countingSince_{};
};

// The desktop's source: SNTP over UDP on a background thread. Destroying it cancels a running query
// (within a tenth of a second) and joins the thread.
class SntpTimeSource final : public NetworkTimeSource {
public:
    SntpTimeSource() = default;
    // Asks these servers instead of the ones each query names (`cascade play --time-server`).
    explicit SntpTimeSource(std::vector<std::string> servers) : servers_(std::move(servers)) {}
    ~SntpTimeSource() override;
    SntpTimeSource(const SntpTimeSource&) = delete;
    SntpTimeSource& operator=(const SntpTimeSource&) = delete;

    void Start(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) override;
    std::optional<Result> TakeResult() override;
    std::optional<std::chrono::system_clock::time_point> KnownNow() const override;

private:
    void Join();

    std::vector<std::string> servers_;
    mutable std::mutex mutex_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    std::optional<Result> finished_;
    std::optional<std::chrono::system_clock::time_point> answer_;
    RunningClock::time_point answeredAt_{};
};

// The browser's source: a page can send no UDP, but it can ask its own host. An uncached HEAD
// request to the page's own address gives the serving host's clock in the response's `Date` header
// (http_date.h), checked for plausibility as an SNTP answer is; the servers given to Start are not
// used. The request runs on the page's event loop, so nothing here needs a thread. Outside a page
// every query fails at once.
class PageDateTimeSource final : public NetworkTimeSource {
public:
    PageDateTimeSource() = default;
    void Start(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) override;
    std::optional<Result> TakeResult() override;
    std::optional<std::chrono::system_clock::time_point> KnownNow() const override;

private:
    bool running_ = false;
    std::optional<Result> finished_;
    std::optional<std::chrono::system_clock::time_point> answer_;
    RunningClock::time_point answeredAt_{};
};

}  // namespace cascade
