// ParticleSystem and TrailRenderer: the emitter and trail parts effects carry. For now they keep
// only the timing the game reads (when an emitter is done, how long a trail takes to fade); the draw
// list does not draw particles or trails yet.
#pragma once

#include <cstdint>

#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class ParticleSystem : public Part {
    CASCADE_PART(ParticleSystem)
public:
    // Seconds the emitter emits, and seconds each particle lives.
    float duration = 1.0f;
    float startLifetime = 1.0f;
    std::uint32_t randomSeed = 0;

    // Starts emitting now (game time).
    void Play();
    void Stop() { playing_ = false; }
    // Emitting, or particles still alive.
    bool IsPlaying() const;

private:
    bool playing_ = false;
    double startTime_ = 0.0;
};

class TrailRenderer : public Part {
    CASCADE_PART(TrailRenderer)
public:
    // Seconds a point of the trail takes to fade.
    float fadeTime = 0.3f;

    // Forgets the points laid so far.
    void Clear() { ++clears_; }
    int clears() const { return clears_; }

private:
    int clears_ = 0;
};

}  // namespace cascade
