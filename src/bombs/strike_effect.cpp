/*
 * Launch starts Logic, which runs the whole life of a strike: take the gravity lock, ask
 * GetNewPosition for a point each frame until it returns the target, do the arrival work, release
 * the lock, then let the trail and clips finish. The kinds differ in GetNewPosition and Death, and
 * draw their speed and sideways offset once in Initialize. The bare path is kept apart from the
 * node's position, because the node is shown slightly raised and reading it back would add that
 * lift to the path every frame.
 */
#include "bombs/strike_effect.h"

#include <algorithm>

#include "content/slot_piece.h"
#include "content/content_presentation.h"
#include "core/plane_vectors.h"
#include "core/range_field.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"

namespace cascade {

CASCADE_REGISTER_PART(StrikeEffect, IEffect, [](auto& f) { f.Add("gravityLocker", &StrikeEffect::gravityLocker); })
CASCADE_REGISTER_PART(NodeEffect, StrikeEffect, [](auto& f) {
    f.Add("trail", &NodeEffect::trail)
        .Add("speed", &NodeEffect::speed)
        .Add("offsetDistace", &NodeEffect::offsetDistace)
        .Add("offsetAngle", &NodeEffect::offsetAngle);
})
CASCADE_REGISTER_PART(CollectionEffect, NodeEffect, [](auto& f) { f.Add("icon", &CollectionEffect::icon); })
CASCADE_REGISTER_PART(RocketEffect, StrikeEffect, [](auto& f) {
    f.Add("speed", &RocketEffect::speed)
        .Add("offsetDistace", &RocketEffect::offsetDistace)
        .Add("offsetAngle", &RocketEffect::offsetAngle);
})

namespace {

// The unit right vector turned by an angle drawn from `angle`, times a length drawn from `length`.
Vector3 DrawOffset(const FloatRange& angle, const FloatRange& length) {
    const float degrees = Random::engine().Range(angle.min, angle.max);
    const Vector2 direction = Utils::Rotate(Vector2{1.0f, 0.0f}, degrees);
    return Vector3(direction * Random::engine().Range(length.min, length.max));
}

void RemoveLocker(const ILiveContent* effect) {
    // Handles whose object is gone are dropped too. Calling this twice is harmless, as happens
    // when an effect is killed after Logic has released its lock.
    std::erase_if(ISlotContent::gravityLockers(), [effect](const auto& h) { return !h || h.get() == effect; });
}

}  // namespace

// StrikeEffect ---------------------------------------------------------------------------------

void StrikeEffect::Launch() { StartRoutine(Logic()); }

void StrikeEffect::OnKill() { RemoveLocker(this); }

void StrikeEffect::ReleaseChild(const char* name) {
    Node* child = node()->Find(name);
    if (!child) return;
    // Under the parent, the child no longer moves with the effect and can go on playing after the
    // effect is killed.
    child->SetParent(node()->parent(), true);
    child->SetActive(true);
}

Routine StrikeEffect::Logic() {
    if (gravityLocker) ISlotContent::gravityLockers().emplace_back(this);
    PlaySound("OnAwake");
    PlayAnimation("OnAwake");
    ReleaseChild("OnAwake");
    startPosition = node()->position();
    pathPosition_ = startPosition;

    for (;;) {
        // A moving target is followed; if its node disappears, the flight goes on to the last
        // position seen.
        if (const Node* t = target.get()) targetPosition = t->position();
        pathPosition_ = GetNewPosition(targetPosition);
        // Only reaching the target ends the loop, so a GetNewPosition that merely comes closer
        // each frame would keep gravity held.
        if (pathPosition_ == targetPosition) break;
        // A small rise while in flight, shown on top of the path.
        node()->SetPosition(pathPosition_ + Vector3{0.0f, time().deltaTime, 0.0f});
        co_yield NextFrame{};
    }
    node()->SetPosition(pathPosition_);
    arrived_ = true;

    ReleaseChild("OnDeath");
    PlaySound("OnDeath");
    PlayAnimation("OnDeath");
    if (onReach) onReach();
    if (onReachRoutine) co_yield onReachRoutine();
    // Released after onReachRoutine has ended, so pieces don't fall during the arrival work, but
    // before Death, so a fading trail doesn't delay the field.
    RemoveLocker(this);
    co_yield Death();
    co_yield WaitWhile{[this] { return AnimationPlaying(); }};
    // Set last, because KillTimer waits for it and would otherwise cut off the trail or the
    // closing animation.
    isComplete = true;
}

// NodeEffect -----------------------------------------------------------------------------------

void NodeEffect::Initialize() {
    StrikeEffect::Initialize();
    if (!trail) trail = node()->GetPart<TrailRenderer>();
    _speed = Random::engine().Range(speed.min, speed.max);
    offset = DrawOffset(offsetAngle, offsetDistace);
}

Vector3 NodeEffect::GetNewPosition(Vector3 to) {
    // A strike without speed arrives at once rather than never.
    time = _speed > 0.0f ? std::max(0.0f, time - Part::time().deltaTime * _speed) : 0.0f;
    // `time` runs from 1 down to 0, so the flight lasts 1 / _speed seconds whatever the distance:
    // 0.5 s at speed 2. The offset counts by time * (1 - time): nothing at either end, a quarter
    // of its length at the midpoint.
    return Vector3::Lerp(to + offset * time, startPosition, time);
}

Routine NodeEffect::Death() {
    if (const TrailRenderer* t = trail.get()) co_yield WaitSeconds{t->fadeTime};
}

// CollectionEffect -----------------------------------------------------------------------------

void CollectionEffect::SetItem(const ISlotContent* piece, ItemColor color) {
    Sprite* shown = icon.get();
    const Node* iconNode = piece && piece->node() ? piece->node()->Find("Icon") : nullptr;
    const Sprite* source = iconNode ? iconNode->GetPart<Sprite>() : nullptr;
    if (!shown || !source) return;
    const bool tinted = iconNode->GetPart<ItemColorTint>() != nullptr;
    shown->picture = source->picture;
    // An untinted icon, or a colour that isn't physical, keeps the source's own colour.
    shown->color = tinted && ItemColorUtils::IsPhysicalColor(color) ? RealColors::Get(color) : source->color;
    if (source->size.x > 0.0f && source->size.y > 0.0f) {
        // The smaller ratio fits the whole icon inside the old one: a 100x50 source in a 60x60
        // icon gives min(0.6, 1.2) = 0.6, so 60x30.
        const float ratio = std::min(shown->size.x / source->size.x, shown->size.y / source->size.y);
        shown->size = source->size * ratio;
    }
}

void CollectionEffect::SetOrder(int v) {
    if (Sprite* s = icon.get()) s->sortingOrder += v;
}

// RocketEffect ---------------------------------------------------------------------------------

void RocketEffect::Initialize() {
    StrikeEffect::Initialize();
    _speed = Random::engine().Range(speed.min, speed.max);
    offset = DrawOffset(offsetAngle, offsetDistace);
}

Vector3 RocketEffect::GetNewPosition(Vector3 to) {
    const Vector3 from = pathPosition();
    const float step = _speed * time().deltaTime;
    if (!distance) {
        const float sideways = offset.Magnitude();
        // Holds a ratio, not a length: path units per unit of offset. With 10 units to go and an
        // offset of 2 it is 5, so each later step of 0.5 shrinks the offset by 0.1. A zero offset
        // gives 0 and a straight flight.
        distance = sideways > 0.0f ? (from - to).Magnitude() / sideways : 0.0f;
    } else if (*distance != 0.0f) {
        offset = Vector3::MoveTowards(offset, Vector3::zero(), step / *distance);
    }
    // Without a measured way to shrink it (already there, or no speed) the offset would never vanish.
    if (*distance == 0.0f || _speed <= 0.0f) offset = Vector3::zero();
    if (_speed <= 0.0f) return to;
    // The rocket aims beside the target until the offset is gone, so it can't arrive before then.
    return Vector3::MoveTowards(from, to + offset, step);
}

}  // namespace cascade
