#include "platform/scene/world_state.h"

#include <atomic>

#include "platform/scene/scene.h"

namespace cascade {

std::size_t WorldState::NextTypeId() {
    // Type ids only name slots; they never depend on which world asks first.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void WorldState::NoGame() { throw std::logic_error("no game is running: game state needs a scene"); }

}  // namespace cascade
