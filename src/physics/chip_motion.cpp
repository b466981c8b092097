// The arithmetic of a chip's motion inside its slot.
#include "physics/chip_motion.h"

#include <algorithm>
#include <cmath>


namespace cascade {

namespace ChipMotion {

float Accelerate(float velocity, float dt, float start, float acceleration, float maxVelocity) {
    // A chip at rest takes the start speed first; the cap applies after the acceleration is added.
    if (velocity == 0.0f) velocity = start;
    return std::min(velocity + acceleration * dt, maxVelocity);
}

float SubStep(float velocity, float remaining, float dt) {
    // `velocity` is the whole frame's travel here, and this is the part one sub-step covers. A
    // frame shorter than a sub-step, or a dt of zero, takes it all, still subject to kMaxSubStep.
    const float share = dt > 0.0f ? std::min(1.0f, 1.0f / (dt * kSubStepsPerSecond)) : 1.0f;
    return std::min({velocity * share, remaining, kMaxSubStep});
}

std::vector<float> SubSteps(float velocity, float dt) {
    std::vector<float> out;
    for (float remaining = velocity; remaining > 0.0f;) {
        const float step = SubStep(velocity, remaining, dt);
        // A step of zero would never reduce `remaining`, so the loop must end here.
        if (step <= 0.0f) break;
        out.push_back(step);
        remaining -= step;
    }
    return out;
}

Vector3 FallDirection(Vector3 local) {
    Vector3 d = -local;
    // An axis more than 0.1 off centre counts as a full unit, a smaller offset keeps its size:
    // (0.5, 0.05) gives (-1, -0.05) before normalising.
    if (std::fabs(local.x) > 0.1f) d.x = local.x < 0.0f ? 1.0f : -1.0f;
    if (std::fabs(local.y) > 0.1f) d.y = local.y < 0.0f ? 1.0f : -1.0f;
    const float m = d.Magnitude();
    return m > 0.0f ? d / m : Vector3::zero();
}

bool CrossedCentre(Vector3 before, Vector3 after) {
    // A negative dot product means the offset changed sides; stopping exactly on the centre gives
    // 0 and does not count.
    return before.x * after.x + before.y * after.y < 0.0f;
}

Vector3 LandingStep(Vector3 local, float velocity, float dt) {
    return Vector3::MoveTowards(local, Vector3::zero(), dt * velocity);
}

void PushStep(Vector3& local, Vector3& impuls, float dt, float maxImpuls, float minImpuls) {
    if (SqrMagnitude(impuls) > maxImpuls * maxImpuls) impuls = impuls / impuls.Magnitude() * maxImpuls;
    local += impuls * dt;
    local -= local * dt;
    impuls -= impuls * dt;
    impuls -= local * (90.0f * dt);
    // The clamp stops a dt above 1/6 s from reversing the impulse; at 0.02 the factor is 0.88.
    impuls = impuls * std::max(0.0f, 1.0f - 6.0f * dt);
    if (SqrMagnitude(local) < dt && SqrMagnitude(impuls) < minImpuls * minImpuls) impuls = Vector3::zero();
}

Vector3 ExplosionPush(Vector3 offset, float radius, float force, float multiplier) {
    const float distance = offset.Magnitude();
    if (radius <= 0.0f || distance > radius) return Vector3::zero();
    const float fade = (radius - distance) / radius;
    // Zero at both the centre and the rim: with radius 2 and distance 1, fade is 0.5 and the push
    // is a quarter of multiplier * force.
    Vector3 push = offset * (multiplier * force) * (fade * fade);
    push.z = 0.0f;
    return push;
}

}  // namespace ChipMotion

}  // namespace cascade
