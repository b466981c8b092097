#include "rules/reaction.h"

#include "platform/scene/world_state.h"

namespace cascade {
namespace {

// Filled by the classes' static initialisers, then only read.
std::vector<std::function<std::unique_ptr<Reaction>()>>& Factories() {
    static std::vector<std::function<std::unique_ptr<Reaction>()>> factories;
    return factories;
}

// A reaction may keep state across a level, so each game has its own instances.
struct ReactionInstances {
    bool made = false;
    std::vector<std::unique_ptr<Reaction>> list;
};

}  // namespace

std::vector<Reaction*> Reaction::GetReactions() {
    ReactionInstances& instances = WorldState::Of<ReactionInstances>();
    if (!instances.made) {
        instances.made = true;
        for (const auto& make : Factories()) instances.list.push_back(make());
    }
    std::vector<Reaction*> out;
    for (const auto& r : instances.list) out.push_back(r.get());
    return out;
}

bool Reaction::Register(std::function<std::unique_ptr<Reaction>()> factory) {
    Factories().push_back(std::move(factory));
    return true;
}

}  // namespace cascade
