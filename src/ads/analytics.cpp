/*
 * Passes each reported event on to the integrations registered in the running game's world state.
 * The static calls all go through one helper, which fetches the current list and calls the same
 * overload on each integration, so a failure in one is logged and the rest still get the event.
 * The base class's richer overloads fall back step by step to the name-only one, so an integration
 * has to implement only that and can override the others where it wants the details.
 */
#include "ads/analytics.h"

#include <stdexcept>

#include "platform/log.h"
#include "platform/scene/world_state.h"

namespace cascade {
namespace {

struct State {
    bool log = true;
    std::vector<std::shared_ptr<IAnalyticsIntegration>> integrations;
};

// The integrations to forward to; none outside a game or with `log` off.
std::vector<std::shared_ptr<IAnalyticsIntegration>> Targets() {
    // The list comes back as a copy, so an integration that registers another while handling an
    // event does not disturb the loop in Forward.
    const State* s = WorldState::FindCurrent<State>();
    if (!s || !s->log) return {};
    return s->integrations;
}

template <typename Call>
void Forward(const Call& call) {
    for (const auto& integration : Targets()) {
        // The try is inside the loop: when one integration throws, the ones after it are still
        // called.
        try {
            call(*integration);
        } catch (const std::exception& e) {
            // A caller's malformed keys must not end the game.
            Log::Warning("analytics {}: {}", integration->GetName(), e.what());
        }
    }
}

}  // namespace

// The sum is dropped here; an integration that wants it overrides this overload.
void IAnalyticsIntegration::Event(const std::string& eventName, float) { Event(eventName); }
void IAnalyticsIntegration::Event(const std::string& eventName, const std::map<std::string, std::string>&) {
    Event(eventName);
}
void IAnalyticsIntegration::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Event(eventName, KeysToSementation(keys));
}
// Drops the sum but still parses the keys, so a malformed key throws even when the integration
// ends up using only the event name.
void IAnalyticsIntegration::Event(const std::string& eventName, float, const std::vector<std::string>& keys) {
    Event(eventName, KeysToSementation(keys));
}

// Pieces after a second ':' are ignored: "level:12:extra" gives "level" -> "12". An empty name or
// value is accepted, so "level:" gives "level" -> "".
std::map<std::string, std::string> IAnalyticsIntegration::KeysToSementation(const std::vector<std::string>& keys) {
    std::map<std::string, std::string> out;
    for (const std::string& key : keys) {
        const std::size_t colon = key.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("analytics key \"" + key + "\" has no ':'");
        const std::size_t second = key.find(':', colon + 1);
        std::string name = key.substr(0, colon);
        std::string value = key.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
        // The name is copied into the map and not moved, because the message below still needs it
        // when the insert fails.
        if (!out.emplace(name, std::move(value)).second)
            throw std::invalid_argument("analytics key \"" + name + "\" is given twice");
    }
    return out;
}

void PlumoAnalytics::Event(const std::string& eventName) {
    Forward([&](IAnalyticsIntegration& i) { i.Event(eventName); });
}
void PlumoAnalytics::Event(const std::string& eventName, float sum) {
    Forward([&](IAnalyticsIntegration& i) { i.Event(eventName, sum); });
}
void PlumoAnalytics::Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation) {
    Forward([&](IAnalyticsIntegration& i) { i.Event(eventName, segmentation); });
}
void PlumoAnalytics::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Forward([&](IAnalyticsIntegration& i) { i.Event(eventName, keys); });
}
void PlumoAnalytics::Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
    Forward([&](IAnalyticsIntegration& i) { i.Event(eventName, sum, keys); });
}

void PlumoAnalytics::SetLog(bool log) { WorldState::Of<State>().log = log; }

// A null integration is ignored. Initialize runs before the integration joins the list, so one
// that throws there is not added, and the exception reaches the caller.
void PlumoAnalytics::AddIntegration(std::shared_ptr<IAnalyticsIntegration> integration) {
    if (!integration) return;
    integration->Initialize();
    WorldState::Of<State>().integrations.push_back(std::move(integration));
}

}  // namespace cascade
