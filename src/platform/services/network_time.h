// Where the trusted clock gets network time from: a query of time servers that runs off the main
// thread and is picked up by polling. One source lives as long as the program, so a time learnt
// once is kept for every game the program plays after it.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
    // The trusted time now, when some query has succeeded: its answer plus the steady time since.
    virtual std::optional<std::chrono::system_clock::time_point> KnownNow() const = 0;
};

// The desktop's source: SNTP over UDP on a background thread. Destroying it cancels a running query
// (within a tenth of a second) and joins the thread.
class SntpTimeSource final : public NetworkTimeSource {
public:
    SntpTimeSource() = default;
    ~SntpTimeSource() override;
    SntpTimeSource(const SntpTimeSource&) = delete;
    SntpTimeSource& operator=(const SntpTimeSource&) = delete;

    void Start(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) override;
    std::optional<Result> TakeResult() override;
    std::optional<std::chrono::system_clock::time_point> KnownNow() const override;

private:
    void Join();

    mutable std::mutex mutex_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    std::optional<Result> finished_;
    std::optional<std::chrono::system_clock::time_point> answer_;
    std::chrono::steady_clock::time_point answeredAt_{};
};

}  // namespace cascade
