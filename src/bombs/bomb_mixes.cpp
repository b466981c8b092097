/*
 * Carries out what happens when two special chips are swapped together. Each mix works in two
 * steps that must run in this order: Prepare reads what it needs from the two chips, and
 * Destroying works from the stored values without touching the chips' pointers itself. The two
 * blasts keep a cell and a colour, while IMixableChipMix keeps a whole routine made by one of the
 * chips.
 */
#include "bombs/bomb_mixes.h"

#include <algorithm>
#include <cstdlib>

#include "bombs/animation_effect.h"
#include "bombs/particle_effect.h"
#include "core/content.h"
#include "field/slot.h"

namespace cascade {

// The ray flags are members of RaySettings, so their member pointers are cast to the part's class.
#define CASCADE_MIX_RAY(name) static_cast<decltype(RaySettings::name) CrossExplosionMix::*>(&RaySettings::name)

CASCADE_REGISTER_PART(BigExplosionMix, IChipMix, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(CrossExplosionMix, IChipMix, [](auto& f) {
    f.Add("offset", CASCADE_MIX_RAY(offset))
        .Add("top", CASCADE_MIX_RAY(top))
        .Add("topRight", CASCADE_MIX_RAY(topRight))
        .Add("right", CASCADE_MIX_RAY(right))
        .Add("bottomRight", CASCADE_MIX_RAY(bottomRight))
        .Add("bottom", CASCADE_MIX_RAY(bottom))
        .Add("bottomLeft", CASCADE_MIX_RAY(bottomLeft))
        .Add("left", CASCADE_MIX_RAY(left))
        .Add("topLeft", CASCADE_MIX_RAY(topLeft));
})
CASCADE_REGISTER_PART(IMixableChipMix, IChipMix, CASCADE_NO_FIELDS)

#undef CASCADE_MIX_RAY

namespace {

int RewardOf(IChip* chip) {
    const IDestroyable* d = chip ? chip->destroyable() : nullptr;
    return d ? d->destroyReward() : 0;
}

// The chip's colour when it has a physical one.
bool PhysicalColor(IChip* chip, ItemColor& out) {
    const IColored* c = chip ? chip->colored() : nullptr;
    if (!c || !ItemColorUtils::IsPhysicalColor(c->color())) return false;
    out = c->color();
    return true;
}

// The larger of the two axis distances, so a diagonal step counts as one: (3, 4) and (5, 5) are 2
// apart.
int EightSideDistance(int2 a, int2 b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

}  // namespace

// BigExplosionMix ------------------------------------------------------------------------------

void BigExplosionMix::Prepare(IChip* first, IChip* second) {
    position = CellOf(second);
    score += RewardOf(first) + RewardOf(second);
    // The colour comes from the first chip alone and stays Unknown when that chip has none.
    if (const IColored* c = first ? first->colored() : nullptr) color = c->color();
}

Routine BigExplosionMix::Destroying() {
    IChip::Explode(node()->position(), 8.0f, 60.0f);
    std::vector<Slot*> rings[2];
    std::vector<Slot*> group;
    for (Slot* s : Slot::allActive()) {
        const int d = EightSideDistance(s->position, position);
        // Distance 0 is the centre. On a full field the rings hold 8 and 16 slots.
        if (d < 1 || d > 2) continue;
        rings[d - 1].push_back(s);
        group.push_back(s);
    }
    // The context lists both rings before the first hit, so hits in the inner ring already carry
    // the whole blast.
    const HitContext context(HitReason::BombExplosion, group);
    for (const std::vector<Slot*>& ring : rings) {
        for (Slot* s : ring) Bombs::HitAndShow(s, context);
        // The wait follows the outer ring too, so the score appears about 0.2 s after the first
        // hits. Rewards of 3 and 2 show as 50.
        co_yield WaitSeconds{0.1};
    }
    if (const Slot* centre = Bombs::ActiveSlotAt(position))
        ScoreEffect::ShowScore(centre->node()->position(), 10 * score, color, 2.0f);
}

// CrossExplosionMix ----------------------------------------------------------------------------

void CrossExplosionMix::Prepare(IChip* first, IChip* second) {
    position = CellOf(second);
    // The second chip's colour is a fallback; if neither is physical, color stays as it was.
    if (!PhysicalColor(first, color)) PhysicalColor(second, color);
}

Routine CrossExplosionMix::Destroying() {
    const std::vector<Side> sides = Sides();
    const HitContext context(HitReason::BombExplosion, CrossBomb::BlastGroup(position, sides, offset, nullptr));
    // From the centre itself: the mix stands where the rule took both chips away.
    co_yield CrossBomb::FireRays(position, sides, offset, context, 0, 4.0f, 20.0f);
}

void CrossExplosionMix::OnCreateDestroyingEffect(IEffect* effect) {
    auto* line = dynamic_cast<LineExplosionEffect*>(effect);
    // Effects of another kind are left as they are.
    if (!line) return;
    line->SetSides(Sides());
    line->Repaint(color);
}

// IMixableChipMix ------------------------------------------------------------------------------

void IMixableChipMix::Prepare(IChip* first, IChip* second) {
    auto* a = dynamic_cast<IMixable*>(first);
    auto* b = dynamic_cast<IMixable*>(second);
    if (!a && !b) throw ContentError("IMixableChipMix: one of mixed chips must implement IMixable interface");
    // On equal priorities the chip swapped onto drives.
    const bool firstDrives = a && (!b || a->GetMixingLogicPriority() > b->GetMixingLogicPriority());
    logic = firstDrives ? a->Mixing(second) : b->Mixing(first);
}

Routine IMixableChipMix::Destroying() {
    // Taken out of the member, so the mixing logic is handed over once; an empty routine is
    // skipped.
    Routine driven = std::move(logic);
    if (driven.valid()) co_yield std::move(driven);
}

}  // namespace cascade
