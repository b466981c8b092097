/*
 * Both ways lava spreads end in AddLava, which looks up the LavaChip prototype and adds it to a
 * slot: Mixing sends it to several random chips, LavaChipReaction to one chip beside existing
 * lava. The shared flag lavaCrushed links breaking to growth: OnEndDestroying raises it, and the
 * next React lowers it and skips its turn. Targets are handed on as slot handles, because a strike
 * effect may reach them after the routine that chose them has ended.
 */
#include "blockers/stone_chip.h"

#include <algorithm>

#include "bombs/animation_effect.h"
#include "bombs/bomb_support.h"
#include "bombs/strike_effect.h"
#include "content/content_presentation.h"
#include "core/content.h"
#include "field/field_assistant.h"
#include "field/slot.h"
#include "platform/random.h"

namespace cascade {

CASCADE_REGISTER_PART(StoneChip, IChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(LavaChip, StoneChip, [](auto& f) { f.Add("rocketEffect", &LavaChip::rocketEffect); })

void StoneChip::Initialize() {
    IChip::Initialize();
    // A stone under a block is shielded by it.
    Handle<StoneChip> self(this);
    // The condition holds a handle rather than the bare pointer, so a check made once the stone is
    // gone gives false instead of reading a dead object.
    listener_.Listen(this, true, [self] {
        const StoneChip* stone = self.get();
        return stone && stone->slot && !stone->slot->block;
    });
}

void StoneChip::OnKill() {
    // Stopped first, so the listener no longer calls on a stone whose base part is being killed.
    listener_.Stop();
    IChip::OnKill();
}

Routine StoneChip::Destroying() {
    PlaySound("Destroying");
    if (ContentAnimator* a = animator.get()) co_yield a->PlayAndWait("Destroying");
}

void LavaChip::OnEndDestroying() { Blockers::Flags().lavaCrushed = true; }

namespace {

void AddLava(Handle<Slot> target) {
    Slot* s = target.get();
    FieldAssistant* field = FieldAssistant::main();
    const auto* lava = Content::GetPrefab<ISlotContent>(std::function<bool(const ISlotContent*)>(
        [](const ISlotContent* p) { return dynamic_cast<const LavaChip*>(p) != nullptr; }));
    // A vanished slot, a missing field or content without a lava prototype makes this a no-op.
    if (s && field && lava) field->Add(lava, s, ItemColor::Unknown);
}

}  // namespace

Routine LavaChip::Mixing(IChip* secondChip) {
    Slot* own = slot.get();
    if (!own) co_return;
    const Vector3 at = node()->position();
    Bombs::PlayEffect(destroyingEffect.get(), at, ItemColor::Uncolored);
    IChip::Explode(at, 5.0f, 60.0f);

    int hits = 0;
    // The hits of all neighbours add up to one score shown at the lava: five hits show 50.
    for (Slot* s : Bombs::ActiveNeighbours(own->position)) hits += s->Hit(HitContext(HitReason::BombExplosion));
    ScoreEffect::ShowScore(at, 10 * hits, ItemColor::Uncolored, 2.0f);

    // The upper bound is exclusive, as in the index draw below, so this gives 3 to 8.
    const int wanted = Random::engine().Range(3, 9);
    std::vector<Slot*> targets;
    const Slot* secondSlot = secondChip ? secondChip->slot.get() : nullptr;
    // The candidates are rebuilt for each draw without the slots already picked, so no slot is
    // chosen twice. When they run out the loop stops short: 6 wanted with 4 eligible chips gives 4
    // targets.
    while (static_cast<int>(targets.size()) < wanted) {
        std::vector<Slot*> candidates;
        for (Slot* s : Slot::allActive()) {
            if (s->block || s == own || s == secondSlot) continue;
            IChip* c = s->chip();
            if (!c || c == secondChip || c == this || !c->destroyable() || c->destroying()) continue;
            if (dynamic_cast<LavaChip*>(c)) continue;
            if (std::find(targets.begin(), targets.end(), s) != targets.end()) continue;
            candidates.push_back(s);
        }
        if (candidates.empty()) break;
        targets.push_back(candidates[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(candidates.size())))]);
    }
    for (Slot* t : targets) {
        const Handle<Slot> target(t);
        auto* strike = dynamic_cast<StrikeEffect*>(IEffect::Emit(rocketEffect.get(), at));
        // Without a strike effect to carry it, the lava is placed at once.
        if (!strike) {
            AddLava(target);
            continue;
        }
        strike->SetTarget(t->node());
        strike->onReach = [target] { AddLava(target); };
        strike->Play();
    }
    co_return;
}

Routine LavaChipReaction::React() {
    BlockerFlags& flags = Blockers::Flags();
    if (flags.lavaCrushed) {
        flags.lavaCrushed = false;
        co_return;
    }
    std::vector<Slot*> lava;
    for (Slot* s : Slot::allActive())
        if (dynamic_cast<LavaChip*>(s->GetCurrentContent())) lava.push_back(s);
    if (lava.empty()) co_return;
    const std::vector<Slot*> candidates = Blockers::StraightNeighbours(lava, [](const Slot* s) {
        IChip* c = s->chip();
        return !s->block && c && c->destroyable() && !c->destroying() && !dynamic_cast<LavaChip*>(c);
    });
    if (candidates.empty()) co_return;
    Slot* chosen = candidates[static_cast<std::size_t>(Random::engine().Range(0, static_cast<int>(candidates.size())))];
    // The slot is emptied before the lava is added, and the old chip leaves by Hide, not by a hit.
    if (IChip* old = chosen->chip()) {
        chosen->SetChip(nullptr);
        old->Hide();
    }
    AddLava(Handle<Slot>(chosen));
    // Gravity is reported only after lava has grown; the earlier exits yield nothing.
    co_yield ReactionResult::Gravity;
}

}  // namespace cascade
