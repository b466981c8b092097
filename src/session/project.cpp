#include "session/project.h"
#include "platform/scene/world_state.h"

#include "platform/random.h"

namespace cascade {

CASCADE_REGISTER_PART(Project, Part, [](auto& f) {
    // Each string is a literal key that does not follow a rename of its member, and the spelling
    // "velosity" is part of the key.
    f.Add("chip_acceleration", &Project::chip_acceleration)
        .Add("chip_max_velocity", &Project::chip_max_velocity)
        .Add("chip_start_velosity", &Project::chip_start_velosity)
        .Add("explosion_multiplier", &Project::explosion_multiplier)
        .Add("refilling_time", &Project::refilling_time)
        .Add("slot_offset", &Project::slot_offset)
        .Add("music_volume_max", &Project::music_volume_max)
        .Add("iosAppID", &Project::iosAppID)
        .Add("storePage", &Project::storePage)
        .Add("ratePage", &Project::ratePage)
        .Add("fallbackPage", &Project::fallbackPage);
})

void Project::DrawRandomSeed() { randomSeed() = Random::engine().Range(9, 999); }

namespace {
// Both callbacks start empty, so Project tests them before calling. Each holds a single function,
// and assigning a new one replaces the previous one.
struct ProjectState {
    Project::Events events;
    std::function<void()> update;
    int randomSeed = 0;
    std::function<void()> onDestroyed;
};
// The state is looked up on every call rather than cached, so the accessors follow the world
// state.
ProjectState& State() { return WorldState::Of<ProjectState>(); }
}  // namespace

Project::Events& Project::events() { return State().events; }
std::function<void()>& Project::update() { return State().update; }
int& Project::randomSeed() { return State().randomSeed; }
std::function<void()>& Project::onDestroyed() { return State().onDestroyed; }

void Project::ClearDelegates() {
    // Each event keeps counting its listener ids, so an id kept from before the clear (a piece that
    // removes its listener when it dies) never removes a listener added after it.
    events().ForEach([](auto& event) { event.RemoveAllListeners(); });
}

}  // namespace cascade
