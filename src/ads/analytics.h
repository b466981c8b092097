// PlumoAnalytics: the one place the game reports what the player does (level starts and ends, page
// changes, item counts, purchases, …). Each event has a name and parameters written "key:value"; it
// is forwarded to every integration of the running game. The desktop's integration writes JSON lines
// to a file in the profile folder (JsonLinesAnalytics).
//
//   PlumoAnalytics::Event("Level Session Failed", session.SessionEventKeys());
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cascade {

class IAnalyticsIntegration {
public:
    virtual ~IAnalyticsIntegration() = default;
    virtual void Initialize() {}
    virtual std::string GetName() const = 0;
    virtual void Event(const std::string& eventName) = 0;
    virtual void Event(const std::string& eventName, float sum);
    virtual void Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation);
    virtual void Event(const std::string& eventName, const std::vector<std::string>& keys);
    virtual void Event(const std::string& eventName, float sum, const std::vector<std::string>& keys);

    // "key:value" texts to a map: split at ":", the first piece the key, the second the value.
    // Throws std::invalid_argument for a text without ":" or a repeated key.
    static std::map<std::string, std::string> KeysToSementation(const std::vector<std::string>& keys);
};

class PlumoAnalytics {
public:
    // Forwarded in list order while `log` is on (the default).
    static void Event(const std::string& eventName);
    static void Event(const std::string& eventName, float sum);
    static void Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation);
    static void Event(const std::string& eventName, const std::vector<std::string>& keys);
    static void Event(const std::string& eventName, float sum, const std::vector<std::string>& keys);

    static void SetLog(bool log);
    // Adds an integration to the running game (and initialises it).
    static void AddIntegration(std::shared_ptr<IAnalyticsIntegration> integration);
};

// While one is open, the running game's events wait in it instead of going out, so that a report of
// a change can wait until the change is stored. Release hands back the sending of them, in order, to
// the integrations of the moment each was made; closing without it drops them.
//
//   HeldAnalytics held;
//   ... change the profile (its events wait) ...
//   store.AfterCommit(held.Release());
class HeldAnalytics {
public:
    HeldAnalytics();
    ~HeldAnalytics();
    HeldAnalytics(const HeldAnalytics&) = delete;
    HeldAnalytics& operator=(const HeldAnalytics&) = delete;

    // Stops holding; later events go out at once.
    std::function<void()> Release();

private:
    void Stop();
    std::vector<std::function<void()>> events_;
    std::vector<std::function<void()>>* outer_ = nullptr;
    bool holding_ = false;
};

}  // namespace cascade
