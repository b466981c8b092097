/*
 * Sends a chip flying in an arc to another slot of the field and hits that slot on landing; when
 * the chip is mixed, strikes carry the hits or a copy of the partner instead. FindTargets lists
 * the candidates and values each by the unfinished goals, and Destroying or Mixing picks the
 * highest. Every slot picked goes on a list shared by all rockets before anything is launched, so
 * rockets in the air together spread over different slots. The entry comes off after the hit, and
 * a reaction empties the list.
 */
#include "bombs/rocket_chip.h"

#include <algorithm>
#include <cmath>

#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "core/utils.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/scene/world_state.h"
#include "session/level_goal.h"
#include "session/session_info.h"
#include "view/draw_layers.h"

namespace cascade {

CASCADE_REGISTER_PART(RocketChip, ColoredChip, [](auto& f) {
    f.Add("mixingPriority", &RocketChip::mixingPriority)
        .Add("reachedTheTargetEffect", &RocketChip::reachedTheTargetEffect)
        .Add("mixingNodeEffect", &RocketChip::mixingNodeEffect)
        .Add("flightGrowth", &RocketChip::flightGrowth)
        .Add("flight", &RocketChip::flight)
        .Add("look", &RocketChip::look);
})

namespace {

// Slots some rocket is already on its way to. They are held as handles because a slot can go away
// during the flight; such an entry then reads as null and matches no live slot.
struct RocketTargets {
    std::vector<Handle<Slot>> stack;
};

const bool registeredCleaner =
    Reaction::Register([] { return std::make_unique<RocketChip::RocketChipStackCleaner>(); });

// The candidate with the highest value, the first among equals; null for none.
Slot* Best(const std::vector<std::pair<Slot*, int>>& candidates) {
    const auto best = Utils::GetMax(candidates, [](const std::pair<Slot*, int>& c) { return c.second; });
    return best ? best->first : nullptr;
}

void PushFrom(const Slot* slot, float radius, float force) {
    if (slot) IChip::Explode(slot->node()->position(), radius, force);
}

}  // namespace

std::vector<Handle<Slot>>& RocketChip::stack() {
    return WorldState::Of<RocketTargets>().stack;
}

bool RocketChip::InStack(const Slot* slot) {
    const auto& s = stack();
    return std::any_of(s.begin(), s.end(), [slot](const Handle<Slot>& h) { return h.get() == slot; });
}

void RocketChip::RemoveFromStack(const Slot* slot) {
    auto& s = stack();
    const auto it =
        std::find_if(s.begin(), s.end(), [slot](const Handle<Slot>& h) { return h.get() == slot; });
    if (it != s.end()) s.erase(it);
}

// With `any` set, blockers and bombs qualify too; without it, only chips that are not bombs. Other
// rockets are passed over either way, and so is the rocket's own slot.
std::vector<std::pair<Slot*, int>> RocketChip::FindTargets(bool any) const {
    std::vector<ILevelGoal*> goals;
    if (SessionInfo* session = SessionInfo::current())
        for (ILevelGoal* goal : session->GetGoals())
            if (goal && !goal->IsComplete()) goals.push_back(goal);
    const int matchDate = Bombs::MatchDate();
    const Slot* own = slot.get();
    std::vector<std::pair<Slot*, int>> out;
    for (Slot* s : Slot::allActive()) {
        if (s == own || InStack(s)) continue;
        ISlotContent* content = s->GetCurrentContent();
        if (!content || dynamic_cast<const RocketChip*>(content)) continue;
        if (!any && (!content->asChip() || dynamic_cast<const IBomb*>(content))) continue;
        IDestroyable* d = content->destroyable();
        // Content already being destroyed would waste the rocket, and content born in the current
        // match step is spared.
        if (!d || d->destroying() || content->birthDate == matchDate) continue;
        // The value is the sum over the unfinished goals: assessments of 2 and 3 give 5. Without a
        // session or open goals every candidate stays at 0, and the order of the list decides.
        int value = 0;
        for (ILevelGoal* goal : goals) value += goal->GetAssess(s);
        out.emplace_back(s, value);
    }
    return out;
}

Routine RocketChip::Destroying() {
    IChip::Explode(node()->position(), 2.0f, -30.0f);
    // Best keeps the first of equal candidates, so the order Unsort leaves settles ties.
    Slot* target = Best(Utils::Unsort(FindTargets(true)));
    if (!target) co_return;
    // Must come before the flight: the routine is suspended for many frames, and other rockets
    // choose their targets meanwhile.
    stack().emplace_back(target);
    for (Sprite* sprite : node()->GetPartsInChildren<Sprite>(true))
        if (sprite->sortingLayerID == layers::kChips) sprite->sortingLayerID = layers::kInterface;
    co_yield Fly(Handle<Slot>(target));
    // Fly starts the "Destroying" clip as it ends; waiting here keeps the chip until the clip has
    // played out.
    co_yield WaitWhile{[this] { return AnyAnimationPlaying(); }};
}

// Handles are taken by value because the routine outlives the call. Without a target the distance
// is 0 and the rocket stays in place for half a second.
Routine RocketChip::Fly(Handle<Slot> target) {
    const Vector3 start = node()->position();
    Vector3 targetPosition = target ? target->node()->position() : start;
    const float rotationSpeed = Random::engine().Range(-270.0f, 270.0f);
    const float distance = (start - targetPosition).Magnitude();
    const float draw = Random::engine().Range(5.0f, 8.0f);
    // Speed is the share of the way covered per second. At distance 4 a draw of 6 gives 1.5, a
    // flight of about 0.67 s; at distance 20 it gives 0.3, raised to 0.5, so no flight takes
    // longer than about 2 s.
    const float speed = distance > 0.0f ? std::clamp(draw / distance, 0.5f, 2.0f) : 2.0f;
    const Vector3 up{0.0f, 1.0f, 0.0f};
    // A trail of the rocket's look shows its flight only, not its falls before it.
    if (TrailRenderer* trail = node()->GetPart<TrailRenderer>()) {
        trail->Clear();
        trail->emitting = true;
    }
    // A rocket of its own, not the chip, goes up.
    Node* rocket = flight.get();
    if (rocket) {
        if (Node* chip = look.get()) chip->SetActive(false);
        rocket->SetActive(true);
    }
    for (float t = 0.0f;;) {
        // Follows a slot that moves; once the slot is gone, the last known position remains the
        // goal.
        if (const Slot* s = target.get()) targetPosition = s->node()->position();
        const Vector3 was = node()->position();
        // The aim point starts `distance` above the target and sinks onto it, which bends the line
        // into an arc. At distance 4 and t = 0.5 the aim is 2 too high and the rocket is halfway
        // to it, so it flies 1 above the straight line.
        node()->SetPosition(Vector3::Lerp(start, targetPosition + up * (distance * (1.0f - t)), t));
        const float scale = 1.0f + flightGrowth * std::sin(3.14f * t);
        node()->SetLocalScale(Vector3::one() * scale);
        const Vector3 step = node()->position() - was;
        if (!rocket) {
            node()->SetRotation(node()->rotation() + rotationSpeed * time().deltaTime);
        } else if (step.x * step.x + step.y * step.y > 1e-10f) {
            // Its nose (up in the picture) along the way it goes.
            node()->SetRotation(std::atan2(step.y, step.x) * 57.29578f - 90.0f);
        }
        // Tested after the move, so the last pass places the node exactly at t = 1.
        if (t >= 1.0f) break;
        co_yield NextFrame{};
        t = std::min(1.0f, t + time().deltaTime * speed);
    }
    // It bursts where it lands: the impact shows, not the rocket.
    if (rocket) rocket->SetActive(false);
    if (Slot* s = target.get()) {
        Bombs::HitAndShow(s, HitContext(HitReason::Matching));
        RemoveFromStack(s);
    }
    IChip::Explode(node()->position(), 2.0f, 20.0f);
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    Bombs::PlayEffect(reachedTheTargetEffect.get(), node()->position(), color());
}

Routine RocketChip::Mixing(IChip* secondChip) {
    const ItemColor rocketColor = color();
    const Slot* secondSlot = secondChip ? secondChip->slot.get() : nullptr;
    std::vector<std::pair<Slot*, int>> candidates = FindTargets(false);
    std::erase_if(candidates, [&](const auto& c) { return c.first == secondSlot || c.first == slot.get(); });
    candidates = Utils::Unsort(candidates);

    std::vector<Slot*> targets;
    Handle<ISlotContent> bombPrototype;
    if (secondChip && dynamic_cast<const RocketChip*>(secondChip)) {
        // Takes the highest value each time and removes it, so the targets are distinct: values 3,
        // 1, 3, 0, 2 yield 3, 3, 2, 1. Fewer candidates mean fewer strikes.
        while (targets.size() < 4 && !candidates.empty()) {
            const auto best =
                std::max_element(candidates.begin(), candidates.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            targets.push_back(best->first);
            candidates.erase(best);
        }
    } else {
        if (Slot* best = Best(candidates)) targets.push_back(best);
        if (secondChip && secondChip->original) bombPrototype = secondChip->original->GetPart<ISlotContent>();
    }
    for (Slot* t : targets) stack().emplace_back(t);
    IChip::Explode(node()->position(), 2.0f, -30.0f);

    // The callbacks below copy handles, not pointers, since they may run after this routine has
    // ended and either slot may be gone by then.
    const Handle<Slot> own(slot.get());
    for (Slot* t : targets) {
        const Handle<Slot> target(t);
        const auto arrive = [target, own] {
            Slot* s = target.get();
            if (!s) return;
            Bombs::HitAndShow(s, HitContext(HitReason::Matching, std::vector<Slot*>{s, own.get()}));
            PushFrom(s, 2.0f, 20.0f);
            RemoveFromStack(s);
        };
        auto* strike = dynamic_cast<StrikeEffect*>(IEffect::Emit(mixingNodeEffect.get(), node()->position()));
        if (!strike) {
            // No strike authored: the work is done at once.
            if (!bombPrototype)
                arrive();
            else if (FieldAssistant* field = FieldAssistant::main())
                field->StartRoutine(EmitBomb(target, bombPrototype, rocketColor, own));
            continue;
        }
        if (ItemColorUtils::IsPhysicalColor(rocketColor)) strike->Repaint(rocketColor);
        strike->SetTarget(t->node());
        if (!bombPrototype)
            strike->onReach = arrive;
        else
            strike->onReachRoutine = [target, bombPrototype, rocketColor, own] {
                // The lambda only starts the routine; EmitBomb keeps its own copies of the handles
                // across its wait.
                return EmitBomb(target, bombPrototype, rocketColor, own);
            };
        strike->Play();
    }
    co_return;
}

// Replaces a plain chip in the target with a copy of the prototype and hits it a frame later. Any
// other content, or a missing prototype or field, gets a direct hit.
Routine RocketChip::EmitBomb(Handle<Slot> target, Handle<ISlotContent> prototype, ItemColor color,
                             Handle<Slot> rocketSlot) {
    Slot* s = target.get();
    if (!s) co_return;
    const auto context = [&target, &rocketSlot] {
        return HitContext(HitReason::Matching, std::vector<Slot*>{target.get(), rocketSlot.get()});
    };
    ISlotContent* current = s->GetCurrentContent();
    FieldAssistant* field = FieldAssistant::main();
    if (current && current->asChip() && dynamic_cast<IDefaultSlotContent*>(current) && prototype && field) {
        Handle<ISlotContent> bomb(field->Add(prototype.get(), s, color));
        // Dated one step back, 4 in step 5, so the bomb does not count as born in this step, which
        // FindTargets would pass over.
        if (ISlotContent* b = bomb.get()) b->birthDate = Bombs::MatchDate() - 1;
        co_yield NextFrame{};
        // Read again after the wait: the bomb may have vanished or begun destroying itself, and
        // then it gets no second hit.
        ISlotContent* b = bomb.get();
        IDestroyable* d = b ? b->destroyable() : nullptr;
        if (d && !d->destroying() && target) Bombs::HitAndShow(target.get(), context());
    } else {
        Bombs::HitAndShow(s, context());
    }
    if (Slot* at = target.get()) {
        PushFrom(at, 2.0f, 20.0f);
        RemoveFromStack(at);
    }
}

// Drops entries no arrival removed; a live slot left on the list would stay closed to later
// rockets.
Routine RocketChip::RocketChipStackCleaner::React() {
    // Ends at once: the rule reads that as complete.
    RocketChip::stack().clear();
    co_return;
}

}  // namespace cascade
