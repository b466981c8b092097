#include "physics/generated.h"

#include <algorithm>

#include "platform/random.h"

namespace cascade {

void GeneratedWithProbability::SetProbabilityMask(int2 position, float probability) {
    mask[position] = std::clamp(probability, 0.0f, 1.0f);
}

float GeneratedWithProbability::GetMask(int2 position) const {
    const auto it = mask.find(position);
    return it == mask.end() ? 0.0f : it->second;
}

bool GeneratedWithProbability::CanItBeGenerated(int2 position) {
    return Random::engine().Value() < GetMask(position);
}

bool GeneratedWithCondition::GetMask(int2 position) const {
    const auto it = mask.find(position);
    return it != mask.end() && it->second;
}

bool GeneratedWithCondition::CanItBeGenerated(int2 position) {
    return GetMask(position) && chip && chip->GenerationCondition();
}

}  // namespace cascade
