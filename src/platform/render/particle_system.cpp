#include "platform/render/particle_system.h"

#include "platform/time/time.h"

namespace cascade {

CASCADE_REGISTER_PART(ParticleSystem, Part, [](auto& f) {
    f.Add("duration", &ParticleSystem::duration).Add("startLifetime", &ParticleSystem::startLifetime);
})
CASCADE_REGISTER_PART(TrailRenderer, Part, [](auto& f) { f.Add("time", &TrailRenderer::fadeTime); })

void ParticleSystem::Play() {
    playing_ = true;
    startTime_ = Part::time().time;
}

bool ParticleSystem::IsPlaying() const {
    return playing_ && Part::time().time < startTime_ + static_cast<double>(duration) + startLifetime;
}

}  // namespace cascade
