/*
 * Runs a time query on a worker thread and leaves the outcome behind a mutex for the caller to
 * poll. Start launches the worker, which stores its result and, on success, the time learnt with
 * the steady-clock moment of learning it. TakeResult hands the result out once, while KnownNow
 * keeps working from the stored time.
 */
#include "platform/services/network_time.h"

#include <utility>

#include "platform/services/sntp_client.h"

namespace cascade {

SntpTimeSource::~SntpTimeSource() {
    cancel_ = true;
    Join();
}

void SntpTimeSource::Join() {
    if (worker_.joinable()) worker_.join();
}

void SntpTimeSource::Start(const std::vector<std::string>& servers, std::chrono::milliseconds timeout) {
    {
        const std::lock_guard lock(mutex_);
        if (running_) return;
        running_ = true;
        finished_.reset();
    }
    Join();  // the previous query's thread has finished its work already
    Result bad;
    std::vector<TimeServer> parsed;
    for (const std::string& text : servers) {
        std::string error;
        if (auto server = ParseTimeServer(text, &error)) parsed.push_back(std::move(*server));
        else bad.errors.push_back(std::move(error));
    }
    worker_ = std::thread([this, parsed = std::move(parsed), bad = std::move(bad), timeout]() mutable {
        SntpQueryResult query = QuerySntpServers(parsed, timeout, &cancel_);
        Result result = std::move(bad);
        result.time = query.time;
        result.server = std::move(query.server);
        for (std::string& e : query.errors) result.errors.push_back(std::move(e));
        const std::lock_guard lock(mutex_);
        // A failed query leaves the earlier answer and its moment in place, so KnownNow goes on
        // from the last success.
        if (result.time) {
            answer_ = result.time;
            answeredAt_ = std::chrono::steady_clock::now();
        }
        finished_ = std::move(result);
        running_ = false;
    });
}

std::optional<NetworkTimeSource::Result> SntpTimeSource::TakeResult() {
    const std::lock_guard lock(mutex_);
    std::optional<Result> result = std::move(finished_);
    // Moving from an optional leaves it engaged, so without the reset a second call would return
    // an emptied result.
    finished_.reset();
    return result;
}

std::optional<std::chrono::system_clock::time_point> SntpTimeSource::KnownNow() const {
    const std::lock_guard lock(mutex_);
    if (!answer_) return std::nullopt;
    // The steady clock measures the time passed, so changing the system clock has no effect: an
    // answer of 12:00:00 taken 90 s ago gives 12:01:30.
    return *answer_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::steady_clock::now() -
                                                                                        answeredAt_);
}

}  // namespace cascade
