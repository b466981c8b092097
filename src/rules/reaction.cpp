#include "rules/reaction.h"

namespace cascade {
namespace {

std::vector<std::unique_ptr<Reaction>>& Instances() {
    static std::vector<std::unique_ptr<Reaction>> instances;
    return instances;
}

}  // namespace

std::vector<Reaction*> Reaction::GetReactions() {
    std::vector<Reaction*> out;
    for (const auto& r : Instances()) out.push_back(r.get());
    return out;
}

bool Reaction::Register(std::function<std::unique_ptr<Reaction>()> factory) {
    Instances().push_back(factory());
    return true;
}

}  // namespace cascade
