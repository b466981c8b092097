/*
 * Obtains network time in the background and carries it forward with RunningClock. Start launches
 * one query at a time, TakeResult hands its outcome over once, and KnownNow adds the running time
 * since the last good answer, which a later failure leaves in place. The SNTP source works on a
 * thread and shares its outcome under a mutex; the page source leaves the request to the browser
 * and reads the outcome when TakeResult polls. The base class keeps a separate count for when
 * there is no answer.
 */
#include "platform/services/network_time.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/services/http_date.h"
#include "platform/services/sntp_client.h"

namespace cascade {

void NetworkTimeSource::StartCounting(std::chrono::system_clock::time_point from) {
    if (countedFrom_) return;
    countedFrom_ = from;
    countingSince_ = RunningClock::now();
}

std::optional<std::chrono::system_clock::time_point> NetworkTimeSource::CountedNow() const {
    if (!countedFrom_) return std::nullopt;
    // Counting from 12:00:00 with 90 seconds run since gives 12:01:30.
    return *countedFrom_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               RunningClock::now() - countingSince_);
}

SntpTimeSource::~SntpTimeSource() {
    // Set before joining, so that the query can stop early instead of holding up the destructor.
    // The join itself is needed because the worker uses this object's members.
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
    // Assigning to a std::thread that is still joinable would end the program, so even a finished
    // worker must be joined before it is replaced.
    Join();  // the previous query's thread has finished its work already
    Result bad;
    std::vector<TimeServer> parsed;
    // Servers given at construction win over the ones in this call. A name that does not parse
    // becomes an error in the result and does not stop the others from being asked.
    for (const std::string& text : servers_.empty() ? servers : servers_) {
        std::string error;
        if (auto server = ParseTimeServer(text, &error)) parsed.push_back(std::move(*server));
        else bad.errors.push_back(std::move(error));
    }
    worker_ = std::thread([this, parsed = std::move(parsed), bad = std::move(bad), timeout]() mutable {
        // Runs without the lock, so TakeResult and KnownNow never wait for the network.
        SntpQueryResult query = QuerySntpServers(parsed, timeout, &cancel_);
        Result result = std::move(bad);
        result.time = query.time;
        result.server = std::move(query.server);
        for (std::string& e : query.errors) result.errors.push_back(std::move(e));
        const std::lock_guard lock(mutex_);
        // The answer and the moment it arrived change together under the lock, as KnownNow needs a
        // matching pair.
        if (result.time) {
            answer_ = result.time;
            answeredAt_ = RunningClock::now();
        }
        finished_ = std::move(result);
        running_ = false;
    });
}

std::optional<NetworkTimeSource::Result> SntpTimeSource::TakeResult() {
    const std::lock_guard lock(mutex_);
    std::optional<Result> result = std::move(finished_);
    // A moved-from optional still holds a value, so without the reset the next call would return
    // an emptied result again.
    finished_.reset();
    return result;
}

std::optional<std::chrono::system_clock::time_point> SntpTimeSource::KnownNow() const {
    const std::lock_guard lock(mutex_);
    if (!answer_) return std::nullopt;
    return *answer_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(RunningClock::now() - answeredAt_);
}

#ifdef __EMSCRIPTEN__
// The functions' bodies are JavaScript, which clang-format would break.
// clang-format off
// Starts the request; its outcome waits in Module.cascadeDate until taken.
EM_JS(void, cascade_request_page_date, (int timeoutMs), {
    var state = {done : false, date : null, error : null};
    Module.cascadeDate = state;
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timer = setTimeout(function() {
        // Aborting rejects the fetch, so a time-out reaches finish through the catch below.
        if (controller) controller.abort();
    }, timeoutMs);
    var finish = function(date, error) {
        clearTimeout(timer);
        state.date = date;
        state.error = error;
        state.done = true;
    };
    try {
        // HEAD avoids fetching the body, and no-store keeps a cached response with an old Date
        // from answering.
        fetch(window.location.href, {method : "HEAD", cache : "no-store", signal : controller ? controller.signal : undefined})
            .then(function(response) {
                // The status is not checked: an error response with a Date header serves as well.
                var date = response.headers.get("Date");
                finish(date, date ? null : "the answer (HTTP " + response.status + ") has no Date header");
            })
            .catch(function(e) { finish(null, "the request failed: " + e); });
    } catch (e) {
        // Covers a throw before any promise exists, which the catch on the promise would not see.
        finish(null, "the request could not start: " + e);
    }
});

// The outcome's length in bytes with its terminator ("D" and the header, or "E" and why); 0 while
// the request runs.
EM_JS(int, cascade_page_date_size, (), {
    var state = Module.cascadeDate;
    if (!state || !state.done) return 0;
    state.text = state.date !== null ? "D" + state.date : "E" + state.error;
    return lengthBytesUTF8(state.text) + 1;
});

// Copies the outcome into `buffer` and forgets it.
EM_JS(void, cascade_take_page_date, (char* buffer, int size), {
    var state = Module.cascadeDate;
    Module.cascadeDate = null;
    stringToUTF8(state.text, buffer, size);
});
// clang-format on
#endif

void PageDateTimeSource::Start(const std::vector<std::string>&, std::chrono::milliseconds timeout) {
    if (running_) return;
    running_ = true;
    finished_.reset();
#ifdef __EMSCRIPTEN__
    // `running_` stays true until TakeResult collects the outcome, so a further Start does nothing
    // before then.
    cascade_request_page_date(static_cast<int>(timeout.count()));
#else
    (void)timeout;
    Result result;
    result.errors.emplace_back("the page's host: there is no page outside the browser");
    finished_ = std::move(result);
    running_ = false;
#endif
}

std::optional<NetworkTimeSource::Result> PageDateTimeSource::TakeResult() {
#ifdef __EMSCRIPTEN__
    if (running_) {
        // This call also builds the text that the take call copies, so it must come first. A
        // 29-character date gives 31: the "D", the date and the terminator.
        const int size = cascade_page_date_size();
        if (size <= 0) return std::nullopt;
        std::string text(static_cast<std::size_t>(size), '\0');
        cascade_take_page_date(text.data(), size);
        // Drops the terminator, which stringToUTF8 wrote into the buffer.
        text.resize(static_cast<std::size_t>(size - 1));
        running_ = false;
        Result result;
        const std::string_view body = std::string_view(text).substr(1);
        std::string error;
        if (text[0] == 'D') {
            // The header counts whole seconds: the middle of the second it names is nearest.
            if (const auto date = ParseHttpDate(body, &error)) {
                result.time = *date + std::chrono::milliseconds(500);
                result.server = "the page's host";
                answer_ = result.time;
                answeredAt_ = RunningClock::now();
            }
        } else {
            error = std::string(body);
        }
        // Reached both when the request failed and when its date was refused; `answer_` keeps any
        // earlier time.
        if (!result.time) result.errors.push_back("the page's host: " + error);
        finished_ = std::move(result);
    }
#endif
    std::optional<Result> result = std::move(finished_);
    finished_.reset();
    return result;
}

// Knows a new answer only after TakeResult has collected it, unlike the SNTP source, whose worker
// stores it directly.
std::optional<std::chrono::system_clock::time_point> PageDateTimeSource::KnownNow() const {
    if (!answer_) return std::nullopt;
    return *answer_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(RunningClock::now() - answeredAt_);
}

}  // namespace cascade
