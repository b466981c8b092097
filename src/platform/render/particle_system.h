// ParticleSystem and TrailRenderer: the emitter and trail parts effects carry.
//
// An emitter's particles are never stepped frame by frame: each particle is a pure function of the
// emitter's start time, its own index and the emitter's cosmetic seed, and the draw list evaluates
// them at the time it is built. So a world that is never drawn (a headless run) spends nothing on
// particles, and the particles draw no number from any generator the game reads: the per-particle
// draws come from a small generator made from the emitter's own seed. The game only reads the timing
// (`IsPlaying`, `duration`, `startLifetime`), which does not depend on what is drawn.
//
// A trail keeps the recent world positions of its node, one point per frame in which it moved, and
// only while some view draws its world (`DrawnWorld`); it is drawn as a ribbon that narrows and fades
// over `fadeTime`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/tintable.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/scene/part.h"
#include "platform/scene/part_class.h"

namespace cascade {

class Scene;

// Marks a world that some view draws; trails lay points only then. Kept in the scene's WorldState.
struct DrawnWorld {
    bool drawn = false;

    static void Mark(Scene& scene, bool drawn = true);
    static bool Of(const Scene* scene);
};

// The generator the effects draw their emitters' seeds from, kept in the scene's WorldState apart
// from the game's: how many effects play never changes what the game draws. Each world starts it
// from the same seed, so a game shows the same particles every time it is played.
struct CosmeticRandom {
    static constexpr std::uint64_t kSeed = 0x5eed0f5a11ull;
    Random random{kSeed};

    static Random& Of(Scene& scene);
};

// One particle as the draw list sees it, in world units.
struct ParticleSample {
    Vector2 position;
    Vector2 velocity;  // world units per second
    float size = 0.0f;  // width and height before stretching
    Color color;  // straight alpha: start colour × colour over life
};

class ParticleSystem : public Part, public ITintable {
    CASCADE_PART(ParticleSystem)
public:
    // Seconds the emitter emits, and seconds each particle lives at most.
    float duration = 1.0f;
    float startLifetime = 1.0f;
    // Given by the effect that starts the emitter; the cosmetic generator is made from it and the node.
    std::uint32_t randomSeed = 0;

    // How many: `burst` at the start, then `rate` a second while it emits; never more than maxParticles.
    int burst = 0;
    float rate = 0.0f;
    int maxParticles = 200;
    // A particle lives startLifetime × (1 − lifetimeJitter × a uniform draw).
    float lifetimeJitter = 0.0f;
    // Where they start, in the node's space: a uniform point of a disc of shapeRadius, plus a uniform
    // point of a box of shapeSize centred on shapeOffset.
    float shapeRadius = 0.0f;
    Vector2 shapeSize{0.0f, 0.0f};
    Vector2 shapeOffset{0.0f, 0.0f};
    // Set: a particle starts along the box's x in the order it is born, from its left end at the start
    // to its right end when emitting stops, so a stream follows something that sweeps along a line.
    bool sweep = false;
    // Their start speed (uniform in x..y, node units a second), heading `direction` degrees (0 = +x of
    // the node) give or take half of `spread` degrees.
    Vector2 startSpeed{1.0f, 1.0f};
    float direction = 0.0f;
    float spread = 360.0f;
    // Speed lost: velocity × e^(−drag × age). Gravity: world units a second², in world axes.
    float drag = 0.0f;
    Vector2 gravity{0.0f, 0.0f};
    // Size (uniform in x..y, node units) times sizeOverLife at the fraction of life lived (keys from 0
    // to 1, one number each; none: 1). stretch lengthens a particle along its motion by speed × stretch.
    Vector2 startSize{0.2f, 0.2f};
    std::vector<Keyframe> sizeOverLife;
    float stretch = 0.0f;
    // Colour: startColor × colorOverLife (keys from 0 to 1, r,g,b,a; none: white). Tinting the part
    // (a piece's colour, a clip's tint track) sets startColor, as it sets a sprite's colour.
    Color startColor = Color::white();
    std::vector<Keyframe> colorOverLife;
    // 0 blends over what is behind, 1 adds light to it.
    float additive = 0.0f;
    std::string picture = "particle";
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // Starts emitting now (game time).
    void Play();
    void Stop() { playing_ = false; }
    // Emitting, or particles still alive.
    bool IsPlaying() const;

    Color tint() const override { return startColor; }
    void SetTint(Color value) override { startColor = value; }

    // Particles emitted since Play until `now` (game time), dead ones included.
    int EmittedBy(double now) const;
    // Calls `visit` with each live particle at game time `now`, in emission order.
    template <typename Visit>
    void ForEachAlive(double now, Visit&& visit) const {
        if (!playing_) return;
        const int emitted = EmittedBy(now);
        for (int i = 0; i < emitted; ++i) {
            ParticleSample sample;
            if (Sample(i, now, sample)) visit(sample);
        }
    }
    std::uint64_t cosmeticSeed() const { return seed_; }

private:
    int Capacity() const;
    // Particle i at time `now`; false when it is not alive then.
    bool Sample(int index, double now, ParticleSample& out) const;

    bool playing_ = false;
    double startTime_ = 0.0;
    std::uint64_t seed_ = 0;
    std::uint32_t plays_ = 0;
};

class TrailRenderer : public Part, public ITintable {
    CASCADE_PART(TrailRenderer)
public:
    struct Point {
        Vector2 position;
        double time = 0.0;
    };

    // Seconds a point of the trail takes to fade.
    float fadeTime = 0.3f;
    // World width at the head; the tail narrows to width × endWidth.
    float width = 0.2f;
    float endWidth = 0.0f;
    // A new point once the node has moved this far (world units) from the last one.
    float minVertexDistance = 0.05f;
    // Whether it lays points; a piece that only sometimes leaves a trail turns it on then.
    bool emitting = true;
    // Tinting the part sets it.
    Color color = Color::white();
    float additive = 0.0f;
    std::string picture = "particle";
    int sortingLayerID = 0;
    int sortingOrder = 0;

    // Forgets the points laid so far.
    void Clear();
    int clears() const { return clears_; }
    // Lays a point at the node's world position now (LateUpdate does this each frame its world is drawn).
    void Record();
    // The points younger than fadeTime at game time `now`, oldest first.
    std::vector<Point> LivePoints(double now) const;
    const std::vector<Point>& points() const { return points_; }

    Color tint() const override { return color; }
    void SetTint(Color value) override { color = value; }

protected:
    void LateUpdate() override;

private:
    std::vector<Point> points_;
    int clears_ = 0;
};

}  // namespace cascade
