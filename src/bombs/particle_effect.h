// ParticleEffect: an effect that lives as long as its particle emitters; LineExplosionEffect adds a
// child "Effector" turned along a ray, copied once per further ray.
#pragma once

#include <vector>

#include "content/effect.h"
#include "core/side.h"

namespace cascade {

class ParticleSystem;

class ParticleEffect : public IEffect {
    CASCADE_PART(ParticleEffect)
public:
    Handle<ParticleSystem> ps;
    // Game time at which the last particle of every emitter has died.
    float deathTime = 0.0f;

    void Initialize() override;
    // Plays "Destroying", seeds and starts every emitter of the effect, and sets deathTime.
    void Launch() override;
    bool IsComplete() const override;
};

class LineExplosionEffect : public ParticleEffect {
    CASCADE_PART(LineExplosionEffect)
public:
    Handle<IEffect> effector;

    void Initialize() override;
    void Launch() override;
    bool IsComplete() const override;
    // One effector per ray: the first turned to the first side, a copy beside it for each further side.
    void SetSides(const std::vector<Side>& sides);

private:
    std::vector<Handle<IEffect>> effectors_;
};

}  // namespace cascade
