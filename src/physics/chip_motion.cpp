// The chip's motion routine and the pieces of IChip that belong to falling: landing, pushes.
#include "physics/chip_motion.h"

#include <algorithm>
#include <cmath>

#include "content/slot_piece.h"
#include "field/slot.h"
#include "rules/level_rule.h"
#include "session/project.h"
#include "session/session_info.h"

namespace cascade {

namespace ChipMotion {

float Accelerate(float velocity, float dt, float start, float acceleration, float maxVelocity) {
    if (velocity == 0.0f) velocity = start;
    return std::min(velocity + acceleration * dt, maxVelocity);
}

float SubStep(float velocity, float remaining, float dt) {
    const float share = dt > 0.0f ? std::min(1.0f, 1.0f / (dt * kSubStepsPerSecond)) : 1.0f;
    return std::min({velocity * share, remaining, kMaxSubStep});
}

std::vector<float> SubSteps(float velocity, float dt) {
    std::vector<float> out;
    for (float remaining = velocity; remaining > 0.0f;) {
        const float step = SubStep(velocity, remaining, dt);
        if (step <= 0.0f) break;
        out.push_back(step);
        remaining -= step;
    }
    return out;
}

Vector3 FallDirection(Vector3 local) {
    Vector3 d = -local;
    if (std::fabs(local.x) > 0.1f) d.x = local.x < 0.0f ? 1.0f : -1.0f;
    if (std::fabs(local.y) > 0.1f) d.y = local.y < 0.0f ? 1.0f : -1.0f;
    const float m = d.Magnitude();
    return m > 0.0f ? d / m : Vector3::zero();
}

bool CrossedCentre(Vector3 before, Vector3 after) {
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
    impuls = impuls * std::max(0.0f, 1.0f - 6.0f * dt);
    if (SqrMagnitude(local) < dt && SqrMagnitude(impuls) < minImpuls * minImpuls) impuls = Vector3::zero();
}

Vector3 ExplosionPush(Vector3 offset, float radius, float force, float multiplier) {
    const float distance = offset.Magnitude();
    if (radius <= 0.0f || distance > radius) return Vector3::zero();
    const float fade = (radius - distance) / radius;
    Vector3 push = offset * (multiplier * force) * (fade * fade);
    push.z = 0.0f;
    return push;
}

}  // namespace ChipMotion

namespace {

bool SessionPlaying() {
    const SessionInfo* session = SessionInfo::current();
    return session && session->isPlaying;
}

PlayingMode CurrentMode() {
    const LevelRule* rule = LevelRule::current();
    return rule ? rule->GetMode() : PlayingMode::NA;
}

struct Settings {
    float start = 4.0f;
    float acceleration = 20.0f;
    float maxVelocity = 17.0f;
    float slotOffset = 0.7f;
    float explosionMultiplier = 1.0f;
};

Settings CurrentSettings() {
    Settings s;
    if (const Project* p = Project::main()) {
        s.start = p->chip_start_velosity;
        s.acceleration = p->chip_acceleration;
        s.maxVelocity = p->chip_max_velocity;
        s.slotOffset = p->slot_offset;
        s.explosionMultiplier = p->explosion_multiplier;
    }
    return s;
}

}  // namespace

void IChip::Initialize() {
    ISlotContent::Initialize();
    if (node() && node()->scene() && node()->activeInHierarchy()) StartRoutine(ChipPhysics());
}

void IChip::OnLand() {
    PlayAnimation("Landing");
    if (Slot* s = slot.get(); s && s->isActiveSlot) PlaySound("Landing");
}

void IChip::Explode(Vector3 center, float radius, float force) {
    const float multiplier = CurrentSettings().explosionMultiplier;
    for (Slot* s : Slot::all()) {
        if (!s->isActiveSlot || s->block) continue;
        IChip* c = s->chip();
        if (!c) continue;
        c->AddImpuls(ChipMotion::ExplosionPush(c->node()->position() - center, radius, force, multiplier));
    }
}

Routine IChip::ChipPhysics() {
    IDestroyable* d = destroyable();
    const auto beingDestroyed = [d] { return d && d->destroying(); };
    const auto atRest = [this] { return node()->localPosition() == Vector3::zero() && impuls == Vector3::zero(); };

    // One frame of rest: ask the slot to pass the chip on. The scheduler runs it at the routine's turn
    // without resuming the routine, which wakes only when the chip has lost its slot or must move,
    // so a resting chip costs a few tests a frame.
    // (Built outside the co_yield: GCC 12 frees a wait built inside one twice.)
    const WaitWhile rest{[this, beingDestroyed, atRest] {
        if (beingDestroyed() || !SessionPlaying()) return true;
        Slot* s = slot.get();
        if (!s) return false;
        s->GravityReaction();
        return atRest();
    }};

    for (;;) {
        co_yield WaitWhile{rest};
        if (!slot) {
            if (!beingDestroyed()) Kill();
            co_return;
        }

        // Motion: runs until the chip rests at its centre without a push.
        while (!atRest()) {
            falling = true;
            while (CurrentMode() != PlayingMode::Gravity && CurrentMode() != PlayingMode::Shuffle && atRest())
                co_yield NextFrame{};
            if (beingDestroyed()) break;

            const float dt = time().deltaTime;
            const Settings settings = CurrentSettings();
            bool land = false;

            if (impuls == Vector3::zero()) {
                velocity = ChipMotion::Accelerate(velocity, dt, settings.start, settings.acceleration,
                                                  settings.maxVelocity);
                Vector3 local = node()->localPosition();
                local.z = 0.0f;
                node()->SetLocalPosition(local);
                for (float remaining = velocity; remaining > 0.0f;) {
                    const float step = ChipMotion::SubStep(velocity, remaining, dt);
                    if (step <= 0.0f) break;
                    if (slot && ChipMotion::SqrMagnitude(node()->localPosition()) < dt) {
                        if (!slot->GravityReaction()) {
                            land = true;
                            break;
                        }
                    }
                    // A hand-off re-parents the chip, so its offset is read afresh.
                    local = node()->localPosition();
                    const Vector3 moved = local + ChipMotion::FallDirection(local) * (step * dt);
                    node()->SetLocalPosition(moved);
                    remaining -= step;
                    // A fast chip can step over the small window around the centre and then swing
                    // across it for ever on a fixed clock; passing the centre counts as reaching it.
                    if (slot && ChipMotion::CrossedCentre(local, moved) && !slot->GravityReaction()) {
                        land = true;
                        break;
                    }
                }
            } else {
                if (slot && ChipMotion::SqrMagnitude(node()->localPosition()) < settings.slotOffset * 0.5f)
                    slot->GravityReaction();
                Vector3 local = node()->localPosition();
                ChipMotion::PushStep(local, impuls, dt, maxImpuls, minImpuls);
                node()->SetLocalPosition(local);
            }

            if (land) {
                while (node()->localPosition() != Vector3::zero()) {
                    node()->SetLocalPosition(
                        ChipMotion::LandingStep(node()->localPosition(), velocity, time().deltaTime));
                    co_yield NextFrame{};
                }
                falling = false;
                velocity = 0.0f;
                if (toLand) {
                    OnLand();
                    toLand = false;
                }
            }
            co_yield NextFrame{};
            falling = false;
        }
    }
}

}  // namespace cascade
