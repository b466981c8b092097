/*
 * Keeps an effect alive until its particles have died out and, for line explosions, until its
 * effectors have finished. Initialize finds the parts, Launch starts them and fixes the end time,
 * and IsComplete compares that time with the game clock. SetSides has to come between Initialize
 * and Launch, because it needs the first effector and Launch plays just the effectors listed by
 * then.
 */
#include "bombs/particle_effect.h"

#include <algorithm>

#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"

namespace cascade {

CASCADE_REGISTER_PART(ParticleEffect, IEffect, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(LineExplosionEffect, ParticleEffect, CASCADE_NO_FIELDS)

void ParticleEffect::Initialize() {
    IEffect::Initialize();
    if (!ps) ps = node()->GetPart<ParticleSystem>();
}

void ParticleEffect::Launch() {
    PlaySound("Destroying");
    // The seed is the particles' alone: drawn from the cosmetic generator, not the game's, so an
    // effect in the content never moves the game's sequence.
    const auto seed = scene() ? static_cast<std::uint32_t>(CosmeticRandom::Of(*scene()).Range(0, 0x7fffffff)) : 0u;
    float longest = 0.0f;
    for (ParticleSystem* emitter : node()->GetPartsInChildren<ParticleSystem>(true)) {
        emitter->randomSeed = seed;
        if (!emitter->IsPlaying()) emitter->Play();
        // A particle emitted at the very end still lives its full lifetime: duration 1.0 and
        // lifetime 0.5 give 1.5 s. Without emitters the effect is complete at once.
        longest = std::max(longest, emitter->duration + emitter->startLifetime);
    }
    deathTime = static_cast<float>(time().time) + longest;
}

bool ParticleEffect::IsComplete() const { return time().time >= deathTime; }

void LineExplosionEffect::Initialize() {
    ParticleEffect::Initialize();
    if (!effector) {
        if (Node* child = node()->Find("Effector")) effector = child->GetPart<IEffect>();
    }
    // The emptiness check keeps a repeated call from listing the first effector twice.
    if (effector && effectors_.empty()) effectors_.emplace_back(effector.get());
}

void LineExplosionEffect::Launch() {
    ParticleEffect::Launch();
    for (const Handle<IEffect>& h : effectors_) {
        IEffect* e = h.get();
        // Effectors left inactive are not played, so they are never started and cannot delay
        // completion.
        if (!e || !e->node()->activeSelf()) continue;
        if (!e->isListed()) ILiveContent::Add(e);
        e->Play();
    }
}

bool LineExplosionEffect::IsComplete() const {
    if (!ParticleEffect::IsComplete()) return false;
    // An effector that was never shown (no ray set it up) does not hold the effect.
    return std::none_of(effectors_.begin(), effectors_.end(), [](const Handle<IEffect>& h) {
        // An effector that no longer exists counts as finished.
        const IEffect* e = h.get();
        return e && e->isStarted;
    });
}

void LineExplosionEffect::SetSides(const std::vector<Side>& sides) {
    IEffect* first = effector.get();
    if (!first || sides.empty()) return;
    Node* original = first->node();
    original->SetLocalRotation(Utils::ToAngle(sides.front()));
    original->SetActive(true);
    // Starts at 1 because the original serves the first side: three sides give the original and
    // two copies.
    for (std::size_t i = 1; i < sides.size(); ++i) {
        Node* copy = scene()->Instantiate(*original, original->parent());
        copy->SetLocalPosition(original->localPosition());
        copy->SetLocalRotation(Utils::ToAngle(sides[i]));
        if (IEffect* e = copy->GetPart<IEffect>()) effectors_.emplace_back(e);
    }
}

}  // namespace cascade
