/*
 * Starts a game over the fixture's shared store, time source and recorders, dropping the previous
 * world before anything is reset, so that two worlds of one fixture never live side by side.
 */
#include "profile_fixture.h"

#include "ads/analytics.h"

namespace cascade::testing {

void ProfileGame::Start(std::optional<DateTime> knownTime) {
    world.reset();
    time->known.reset();
    if (knownTime) time->known = std::chrono::time_point_cast<std::chrono::system_clock::duration>(*knownTime);
    GameWorld::Options options;
    options.WithName("Profile").WithStore(store);
    options.timeSource = time;
    options.fixedClock = !steadyClock;
    options.notifications = notifications;
    world = std::make_unique<GameWorld>(options);
    PlumoAnalytics::AddIntegration(analytics);
}

}  // namespace cascade::testing
