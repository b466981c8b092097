// What the profile tests share: a network time source the test answers by hand, notification and
// analytics recorders, and a game on the shipped data with a store that outlives it (a restart is a
// second game on the same store).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/analytics.h"
#include "platform/prefs/memory_store.h"
#include "platform/services/network_time.h"
#include "platform/services/notification_service.h"
#include "platform/time/time.h"
#include "profile/date_time.h"
#include "session/game_world.h"

namespace cascade::testing {

// Answers a query only when the test says so.
class ManualTimeSource final : public NetworkTimeSource {
public:
    void Start(const std::vector<std::string>& servers, std::chrono::milliseconds) override {
        ++starts;
        askedServers = servers;
        running = true;
    }
    std::optional<Result> TakeResult() override {
        if (!running || !reply) return std::nullopt;
        running = false;
        Result result = *reply;
        reply.reset();
        return result;
    }
    std::optional<std::chrono::system_clock::time_point> KnownNow() const override { return known; }

    // The running query ends with this time (or, with none, as a failure).
    void Answer(std::optional<DateTime> time) {
        Result r;
        if (time)
            r.time = std::chrono::time_point_cast<std::chrono::system_clock::duration>(*time);
        else
            r.errors.push_back("no server");
        reply = r;
    }

    int starts = 0;
    bool running = false;
    std::vector<std::string> askedServers;
    std::optional<Result> reply;
    std::optional<std::chrono::system_clock::time_point> known;
};

class RecordingNotifications final : public NotificationService {
public:
    struct Plan {
        std::chrono::milliseconds delay;
        std::string title;
        std::string message;
    };
    void Schedule(const std::string& name, std::chrono::milliseconds delay, const std::string& title,
                  const std::string& message) override {
        plans[name] = {delay, title, message};
    }
    void Cancel(const std::string& name) override {
        plans.erase(name);
        cancelled.push_back(name);
    }
    std::string Kind() const override { return "test"; }
    std::map<std::string, Plan> plans;
    std::vector<std::string> cancelled;
};

class RecordingAnalytics final : public IAnalyticsIntegration {
public:
    struct Entry {
        std::string name;
        std::optional<float> sum;
        std::vector<std::string> keys;
    };
    std::string GetName() const override { return "test"; }
    void Event(const std::string& name) override { events.push_back({name, std::nullopt, {}}); }
    void Event(const std::string& name, const std::vector<std::string>& keys) override {
        events.push_back({name, std::nullopt, keys});
    }
    void Event(const std::string& name, float sum, const std::vector<std::string>& keys) override {
        events.push_back({name, sum, keys});
    }
    std::vector<Entry> Named(const std::string& name) const {
        std::vector<Entry> out;
        for (const Entry& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::vector<Entry> events;
};

// 2030-01-01 00:00 UTC: a trusted time far from the machine's own clock.
inline DateTime TestNow() {
    return DateTimes::FromTicks(640'522'368'000'000'000);
}

struct ProfileGame {
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    std::shared_ptr<ManualTimeSource> time = std::make_shared<ManualTimeSource>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::unique_ptr<GameWorld> world;
    FixedClock clock;
    // As the window's games: the trusted clock counts the steady clock, not the frames' time.
    bool steadyClock = false;

    // A game on the shipped data and this store; with `knownTime` the trusted time is known from its
    // first frame on.
    void Start(std::optional<DateTime> knownTime = std::nullopt);
    void Frames(int n) { world->scene().RunFrames(n, clock); }
    void Stop() { world.reset(); }
};

}  // namespace cascade::testing
