/*
 * Sends each analytics event to the integrations registered in the running game, or keeps it back
 * while a HeldAnalytics is open. The PlumoAnalytics::Event overloads wrap their arguments in a
 * closure for Forward, which picks the receivers and then sends or queues. The integration list,
 * the log switch and the pointer to the open queue share one State, looked up through WorldState.
 * HeldAnalytics points that State at its own queue, and Release hands the queued sends to the
 * caller, who decides when they run.
 */
#include "ads/analytics.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/log.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {

struct State {
    bool log = true;
    std::vector<std::shared_ptr<IAnalyticsIntegration>> integrations;
    // Where events wait while a HeldAnalytics is open; null when they go out at once.
    std::vector<std::function<void()>>* held = nullptr;
};

// The integrations to forward to; none outside a game or with `log` off.
std::vector<std::shared_ptr<IAnalyticsIntegration>> Targets() {
    const State* s = WorldState::FindCurrent<State>();
    if (!s || !s->log) return {};
    return s->integrations;
}

// `call` holds copies of the event's arguments, so a held event can be sent after its caller returned.
template <typename Call>
void Forward(Call call) {
    // The receivers are settled when the event is made, not when it is sent: turning `log` off or
    // adding an integration later does not change an event already held. With no receivers nothing
    // is queued either.
    std::vector<std::shared_ptr<IAnalyticsIntegration>> targets = Targets();
    if (targets.empty()) return;
    auto send = [targets = std::move(targets), call = std::move(call)] {
        for (const auto& integration : targets) {
            // The try stands inside the loop, so when one integration throws, those after it still
            // get the event.
            try {
                call(*integration);
            } catch (const std::exception& e) {
                // A caller's malformed keys must not end the game.
                Log::Warning("analytics {}: {}", integration->GetName(), e.what());
            }
        }
    };
    if (State* s = WorldState::FindCurrent<State>(); s && s->held)
        s->held->push_back(std::move(send));
    else
        send();
}

}  // namespace

// The defaults fall back step by step: keys become a map, and without an override for the map only
// the name is left. A sum is dropped on the way.
void IAnalyticsIntegration::Event(const std::string& eventName, float) { Event(eventName); }
void IAnalyticsIntegration::Event(const std::string& eventName, const std::map<std::string, std::string>&) {
    Event(eventName);
}
void IAnalyticsIntegration::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Event(eventName, KeysToSementation(keys));
}
void IAnalyticsIntegration::Event(const std::string& eventName, float, const std::vector<std::string>& keys) {
    Event(eventName, KeysToSementation(keys));
}

std::map<std::string, std::string> IAnalyticsIntegration::KeysToSementation(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> out;
    for (const std::string& key : keys) {
        const std::size_t colon = key.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("analytics key \"" + key + "\" has no ':'");
        // A second colon ends the value and the rest is dropped: "level:12:hard" has colons at 5
        // and 8, so the value is the 2 characters from 6, "12". "level:" gives an empty value.
        const std::size_t second = key.find(':', colon + 1);
        std::string name = key.substr(0, colon);
        std::string value = key.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
        if (!out.emplace(name, std::move(value)).second)
            throw std::invalid_argument("analytics key \"" + name + "\" is given twice");
    }
    return out;
}

void PlumoAnalytics::Event(const std::string& eventName) {
    Forward([eventName](IAnalyticsIntegration& i) { i.Event(eventName); });
}
void PlumoAnalytics::Event(const std::string& eventName, float sum) {
    Forward([eventName, sum](IAnalyticsIntegration& i) { i.Event(eventName, sum); });
}
void PlumoAnalytics::Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation) {
    Forward([eventName, segmentation](IAnalyticsIntegration& i) { i.Event(eventName, segmentation); });
}
void PlumoAnalytics::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Forward([eventName, keys](IAnalyticsIntegration& i) { i.Event(eventName, keys); });
}
void PlumoAnalytics::Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
    Forward([eventName, sum, keys](IAnalyticsIntegration& i) { i.Event(eventName, sum, keys); });
}

HeldAnalytics::HeldAnalytics() {
    if (!WorldState::HasCurrent()) return;
    State& s = WorldState::Of<State>();
    // Holders nest: the one opened before is remembered here and gets later events again once this
    // one stops.
    outer_ = s.held;
    s.held = &events_;
    holding_ = true;
}

HeldAnalytics::~HeldAnalytics() {
    Stop();
}

void HeldAnalytics::Stop() {
    if (!holding_) return;
    holding_ = false;
    // The pointer is put back only if it still leads to this queue, so the State of another game
    // or of a holder opened later is left alone.
    if (State* s = WorldState::FindCurrent<State>(); s && s->held == &events_) s->held = outer_;
}

// The returned function calls the integrations directly, so its events do not enter an outer
// holder's queue. A second Release returns a function that sends nothing.
std::function<void()> HeldAnalytics::Release() {
    Stop();
    std::vector<std::function<void()>> events;
    events.swap(events_);
    return [events = std::move(events)] {
        for (const auto& send : events) send();
    };
}

void PlumoAnalytics::SetLog(bool log) { WorldState::Of<State>().log = log; }

void PlumoAnalytics::AddIntegration(std::shared_ptr<IAnalyticsIntegration> integration) {
    if (!integration) return;
    // Initialize runs before the integration is listed, so one that throws here is never sent an
    // event.
    integration->Initialize();
    WorldState::Of<State>().integrations.push_back(std::move(integration));
}

}  // namespace cascade
