// The arithmetic of a chip's motion inside its slot, kept apart from the routine so it can be checked
// frame by frame. Positions are the chip's local offset from its slot centre.
#pragma once

#include <vector>

#include "platform/math.h"

namespace cascade::ChipMotion {

// Sub-steps are at most velocity/40 of a second's travel and at most 20, so a fast chip still asks to
// move on at every slot centre it reaches.
constexpr float kSubStepsPerSecond = 40.0f;
constexpr float kMaxSubStep = 20.0f;

// The falling speed after one frame: starts at `start`, grows by `acceleration` per second, capped.
float Accelerate(float velocity, float dt, float start, float acceleration, float maxVelocity);
// The speed of the next sub-step of a frame with `remaining` speed left to spend.
float SubStep(float velocity, float remaining, float dt);
// Every sub-step speed of one frame, in order; they add up to `velocity`.
std::vector<float> SubSteps(float velocity, float dt);
// Unit direction of travel towards the centre: diagonal or straight while an axis is far (> 0.1) from
// it, straight at the centre once near.
Vector3 FallDirection(Vector3 local);
// Whether a move from `before` to `after` went past the centre (the two offsets point apart).
bool CrossedCentre(Vector3 before, Vector3 after);
// Moves towards the centre by at most dt × velocity, never overshooting.
Vector3 LandingStep(Vector3 local, float velocity, float dt);
// One frame of the damped spring that throws a pushed chip outward and pulls it back (impuls capped,
// then damped); clears the push once the chip is back within reach of its centre and slow.
void PushStep(Vector3& local, Vector3& impuls, float dt, float maxImpuls, float minImpuls);
// The push an explosion gives to a chip `offset` away from its centre; zero beyond the radius.
Vector3 ExplosionPush(Vector3 offset, float radius, float force, float multiplier);

inline float SqrMagnitude(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace cascade::ChipMotion
