/*
 * Evaluates particles as a closed formula of time, and records trail points frame by frame. Play
 * fixes the start time and a seed; EmittedBy then turns an age into a count of particles, and
 * Sample rebuilds each one from its index, so nothing per particle is stored and any time can be
 * asked for in any order. Fields changed during a play therefore reshape particles that are
 * already in flight. TrailRenderer does keep state: LateUpdate calls Record only in a world marked
 * through DrawnWorld, and LivePoints filters what Record stored.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>

#include "platform/random.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace cascade {

CASCADE_REGISTER_PART(ParticleSystem, Part, [](auto& f) {
    // randomSeed is left out of the registered fields, since the effect that starts the emitter
    // supplies it.
    f.Add("duration", &ParticleSystem::duration)
        .Add("startLifetime", &ParticleSystem::startLifetime)
        .Add("burst", &ParticleSystem::burst)
        .Add("rate", &ParticleSystem::rate)
        .Add("maxParticles", &ParticleSystem::maxParticles)
        .Add("lifetimeJitter", &ParticleSystem::lifetimeJitter)
        .Add("shapeRadius", &ParticleSystem::shapeRadius)
        .Add("shapeSize", &ParticleSystem::shapeSize)
        .Add("shapeOffset", &ParticleSystem::shapeOffset)
        .Add("sweep", &ParticleSystem::sweep)
        .Add("startSpeed", &ParticleSystem::startSpeed)
        .Add("direction", &ParticleSystem::direction)
        .Add("spread", &ParticleSystem::spread)
        .Add("drag", &ParticleSystem::drag)
        .Add("gravity", &ParticleSystem::gravity)
        .Add("startSize", &ParticleSystem::startSize)
        .Add("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Add("stretch", &ParticleSystem::stretch)
        .Add("startColor", &ParticleSystem::startColor)
        .Add("colorOverLife", &ParticleSystem::colorOverLife)
        .Add("additive", &ParticleSystem::additive)
        .Add("picture", &ParticleSystem::picture)
        .Add("sortingLayerID", &ParticleSystem::sortingLayerID)
        .Add("sortingOrder", &ParticleSystem::sortingOrder);
})
CASCADE_REGISTER_PART(TrailRenderer, Part, [](auto& f) {
    // The registered name "time" differs from the member fadeTime, so renaming the member must
    // leave this string alone.
    f.Add("time", &TrailRenderer::fadeTime)
        .Add("width", &TrailRenderer::width)
        .Add("endWidth", &TrailRenderer::endWidth)
        .Add("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Add("emitting", &TrailRenderer::emitting)
        .Add("color", &TrailRenderer::color)
        .Add("additive", &TrailRenderer::additive)
        .Add("picture", &TrailRenderer::picture)
        .Add("sortingLayerID", &TrailRenderer::sortingLayerID)
        .Add("sortingOrder", &TrailRenderer::sortingOrder);
})

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Order matters: mixing x then y gives another result than y then x, so swapped coordinates lead
// to different seeds.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // splitmix64's finaliser over the running hash and the next value.
    std::uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Takes the float's bit pattern through memcpy, which avoids the undefined behaviour of a pointer
// cast. Values that differ only in the last bit still hash apart.
std::uint64_t Bits(float v) {
    std::uint32_t out = 0;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// The keys' components at `fraction`, linearly between keys; `fallback` fills what a key lacks
// and stands for the whole curve when there are no keys.
std::array<float, 4> SampleKeys(const std::vector<Keyframe>& keys, float fraction, std::array<float, 4> fallback) {
    if (keys.empty()) return fallback;
    const auto expand = [&](const KeyValue& v) {
        std::array<float, 4> out = fallback;
        for (int i = 0; i < v.count && i < 4; ++i) out[static_cast<std::size_t>(i)] = v.components[static_cast<std::size_t>(i)];
        return out;
    };
    // Outside the keyed range the curve holds its end values: the first key's here, the last key's
    // after the loop.
    if (fraction <= keys.front().time) return expand(keys.front().value);
    for (std::size_t k = 1; k < keys.size(); ++k) {
        // Two keys at the same time make a step: exactly at that time the earlier one counts, and
        // just past it interpolation starts from the later one.
        if (fraction > keys[k].time) continue;
        const float span = keys[k].time - keys[k - 1].time;
        // With keys of 1 at time 0 and 0 at time 1, a fraction of 0.25 gives t = 0.25 and a value
        // of 0.75.
        const float t = span > 0.0f ? (fraction - keys[k - 1].time) / span : 1.0f;
        const auto a = expand(keys[k - 1].value), b = expand(keys[k].value);
        std::array<float, 4> out{};
        for (std::size_t i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
        return out;
    }
    return expand(keys.back().value);
}

}  // namespace

// DrawnWorld ---------------------------------------------------------------------------------------

void DrawnWorld::Mark(Scene& scene, bool drawn) { scene.state().Get<DrawnWorld>().drawn = drawn; }

// A null scene, or one whose state holds no DrawnWorld, counts as not drawn.
bool DrawnWorld::Of(const Scene* scene) {
    if (!scene) return false;
    const DrawnWorld* state = const_cast<Scene*>(scene)->state().Find<DrawnWorld>();
    return state && state->drawn;
}

Random& CosmeticRandom::Of(Scene& scene) { return scene.state().Get<CosmeticRandom>().random; }

// ParticleSystem -----------------------------------------------------------------------------------

void ParticleSystem::Play() {
    playing_ = true;
    startTime_ = Part::time().time;
    // The seed the effect gave, where the node stands and which of its plays this is: emitters that
    // share a seed (one effect's) or a place still differ, and the same game draws the same picture.
    std::uint64_t h = Mix(0x6a09e667f3bcc909ull, randomSeed);
    if (const Node* n = node()) {
        const Vector3 p = n->position();
        h = Mix(Mix(Mix(h, Bits(p.x)), Bits(p.y)), Bits(n->rotation()));
        for (char ch : n->name()) h = Mix(h, static_cast<unsigned char>(ch));
    }
    // The play counter goes in last, so replaying an emitter that has not moved still gives a new
    // picture.
    seed_ = Mix(h, ++plays_);
}

// playing_ stays set when an effect runs out; the time test ends it. The last possible birth is at
// duration and the longest life is startLifetime, so a duration of 1 and a lifetime of 0.5 play
// for 1.5 seconds.
bool ParticleSystem::IsPlaying() const {
    return playing_ && Part::time().time < startTime_ + static_cast<double>(duration) + startLifetime;
}

// maxParticles limits the total emitted over one play, not the number alive at once. A burst of 10
// with a rate of 100 over 1 second asks for 110.
int ParticleSystem::Capacity() const {
    const int fromRate = rate > 0.0f && duration > 0.0f ? static_cast<int>(std::ceil(duration * rate)) : 0;
    return std::clamp(std::max(burst, 0) + fromRate, 0, std::max(maxParticles, 0));
}

int ParticleSystem::EmittedBy(double now) const {
    if (!playing_) return 0;
    const double age = now - startTime_;
    if (age < 0.0) return 0;
    const int burstCount = std::max(burst, 0);
    int fromRate = 0;
    if (rate > 0.0f && duration > 0.0f) {
        // Particle k of the stream leaves at k / rate, while the emitter emits.
        const double until = std::min(age, static_cast<double>(duration));
        // The + 1 counts particle 0, which leaves at age 0. At a rate of 10 and an age of 0.25,
        // particles 0, 1 and 2 are out, so the count is 3.
        fromRate = static_cast<int>(std::floor(until * rate)) + 1;
        // At the end of emission the formula above gives one too many: a rate of 10 for 1 second
        // yields 11, cut here to 10.
        fromRate = std::min(fromRate, static_cast<int>(std::ceil(duration * rate)));
    }
    return std::min(burstCount + fromRate, Capacity());
}

bool ParticleSystem::Sample(int index, double now, ParticleSample& out) const {
    const int burstCount = std::max(burst, 0);
    // Indices past the burst exist only when rate is positive, because EmittedBy counts none
    // otherwise; that keeps this division valid. With a burst of 5 and a rate of 10, index 7 is
    // born at 0.2 seconds.
    const double born = index < burstCount ? 0.0 : static_cast<double>(index - burstCount) / rate;
    const float age = static_cast<float>(now - startTime_ - born);
    if (age < 0.0f) return false;
    // Every draw of particle i comes from its own stream of the emitter's seed, in a fixed order.
    Random rng(Mix(seed_, static_cast<std::uint64_t>(index)));
    const float lifetime = startLifetime * (1.0f - std::clamp(lifetimeJitter, 0.0f, 1.0f) * rng.Value());
    if (lifetime <= 0.0f || age >= lifetime) return false;
    const float life = age / lifetime;

    // The square root spreads points evenly over the disc's area; a plain draw would crowd them at
    // the centre. A draw of 0.25 lands at half the radius.
    const float ring = std::sqrt(rng.Value()) * shapeRadius;
    const float ringAngle = rng.Value() * 360.0f * kDegrees;
    // Drawn even when sweep replaces it, so turning sweep on does not shift the later draws for
    // heading, speed and size.
    float alongBox = rng.Value() - 0.5f;
    if (sweep && duration > 0.0f) alongBox = std::clamp(static_cast<float>(born) / duration, 0.0f, 1.0f) - 0.5f;
    const Vector2 start{shapeOffset.x + std::cos(ringAngle) * ring + alongBox * shapeSize.x,
                        shapeOffset.y + std::sin(ringAngle) * ring + (rng.Value() - 0.5f) * shapeSize.y};
    const float heading = (direction + (rng.Value() - 0.5f) * spread) * kDegrees;
    const float speed = rng.Range(startSpeed.x, startSpeed.y);
    const float size = rng.Range(startSize.x, startSize.y);
    const Vector2 v0{std::cos(heading) * speed, std::sin(heading) * speed};
    // Travel under drag: ∫ e^(−k t) dt = (1 − e^(−k a)) / k.
    const float decay = drag > 0.0f ? std::exp(-drag * age) : 1.0f;
    const float travel = drag > 0.0f ? (1.0f - decay) / drag : age;
    const Vector2 local{start.x + v0.x * travel, start.y + v0.y * travel};

    // The node's transform is read at sampling time, so living particles follow a moving node.
    // Gravity is added after the mapping, which keeps it in world axes however the node is turned.
    const cascade::Affine2 world = node()->localToWorld();
    const Vector3 placed = world.Apply(Vector3{local.x, local.y, 0.0f});
    const Vector2 localVelocity{v0.x * decay, v0.y * decay};
    out.position = {placed.x + 0.5f * gravity.x * age * age, placed.y + 0.5f * gravity.y * age * age};
    out.velocity = {world.a * localVelocity.x + world.c * localVelocity.y + gravity.x * age,
                    world.b * localVelocity.x + world.d * localVelocity.y + gravity.y * age};
    // The root of the determinant's magnitude is the mean scale: 4 by 1 gives 2. The absolute
    // value keeps mirrored nodes from yielding a NaN.
    const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
    out.size = size * scale * SampleKeys(sizeOverLife, life, {1.0f, 1.0f, 1.0f, 1.0f})[0];
    const auto over = SampleKeys(colorOverLife, life, {1.0f, 1.0f, 1.0f, 1.0f});
    out.color = {startColor.r * over[0], startColor.g * over[1], startColor.b * over[2], startColor.a * over[3]};
    // A particle with no size or no alpha is reported as not alive, so ForEachAlive skips it.
    return out.size > 0.0f && out.color.a > 0.0f;
}

// TrailRenderer ------------------------------------------------------------------------------------

void TrailRenderer::Clear() {
    points_.clear();
    ++clears_;
}

void TrailRenderer::Record() {
    const double now = Part::time().time;
    const Vector3 p = node()->position();
    const Vector2 at{p.x, p.y};
    // Points older than the fade are gone for good.
    const auto stale = std::find_if(points_.begin(), points_.end(),
                                    [&](const Point& q) { return now - q.time < static_cast<double>(fadeTime); });
    // Points are appended in time order, so the first fresh one ends the expired run. This happens
    // before the emitting test, so a trail that is switched off still empties.
    points_.erase(points_.begin(), stale);
    if (!emitting) return;
    if (!points_.empty()) {
        const Vector2 last = points_.back().position;
        const float dx = at.x - last.x, dy = at.y - last.y;
        // Compares squares to avoid a root: 0.05 becomes 0.0025. With no points left, the next one
        // is laid however little the node has moved.
        if (dx * dx + dy * dy < minVertexDistance * minVertexDistance) return;
    }
    points_.push_back({at, now});
}

void TrailRenderer::LateUpdate() {
    if (DrawnWorld::Of(scene())) Record();
}

std::vector<TrailRenderer::Point> TrailRenderer::LivePoints(double now) const {
    std::vector<Point> out;
    // Filters again, because Record may not have run since these points expired.
    for (const Point& q : points_)
        if (now - q.time < static_cast<double>(fadeTime)) out.push_back(q);
    return out;
}

}  // namespace cascade
