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
    // No draw where the kind cannot come: a kind a level does not use leaves the generator's
    // sequence as it was.
    const float probability = GetMask(position);
    return probability > 0.0f && Random::engine().Value() < probability;
}

bool GeneratedWithCondition::GetMask(int2 position) const {
    const auto it = mask.find(position);
    return it != mask.end() && it->second;
}

bool GeneratedWithCondition::CanItBeGenerated(int2 position) {
    return GetMask(position) && chip && chip->GenerationCondition();
}

}  // namespace cascade
