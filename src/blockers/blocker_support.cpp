/*
 * Gives blockers a common way to react to matches beside them. NeighbourMatchListener hears of
 * each piece about to be destroyed, asks MatchedNextTo whether it was a matched chip close enough,
 * and hits the listening piece's slot through HitOwnSlot. The remaining functions read the current
 * level rule, with fallbacks for when there is none, or query the slots around a group.
 */
#include "blockers/blocker_support.h"

#include <algorithm>
#include <cstdlib>

#include "blockers/stone_chip.h"
#include "bombs/animation_effect.h"
#include "field/slot.h"
#include "platform/scene/world_state.h"
#include "rules/level_rule.h"
#include "session/project.h"

namespace cascade {

namespace Blockers {

BlockerFlags& Flags() { return WorldState::Of<BlockerFlags>(); }

bool MatchedNextTo(const ISlotContent* destroyed, const Slot* near, bool stonesExcluded) {
    if (!destroyed || !near || !destroyed->asChip()) return false;
    if (stonesExcluded && dynamic_cast<const StoneChip*>(destroyed)) return false;
    if (destroyed->context.reason != HitReason::Matching) return false;
    const Slot* at = destroyed->slot.get();
    if (!at) return false;
    // The distances along x and y are added: 0 is the same cell, 1 a straight neighbour, and a
    // diagonal gives 1 + 1 = 2 and fails.
    return std::abs(at->x() - near->x()) + std::abs(at->y() - near->y()) < 2;
}

int HitOwnSlot(Slot* slot) {
    if (!slot) return 0;
    const int hits = slot->Hit(HitContext{});
    ScoreEffect::ShowScore(slot->node()->position(), 10 * hits, slot->color(), 1.0f);
    return hits;
}

std::vector<Slot*> StraightNeighbours(const std::vector<Slot*>& slots, const std::function<bool(const Slot*)>& keep) {
    std::vector<Slot*> out;
    for (Slot* s : slots) {
        for (Side side : Utils::straightSides) {
            Slot* n = Slot::HasSlot(s->position + side);
            if (!n || !n->isActiveSlot) continue;
            if (std::find(slots.begin(), slots.end(), n) != slots.end()) continue;
            if (std::find(out.begin(), out.end(), n) != out.end()) continue;
            if (keep && !keep(n)) continue;
            out.push_back(n);
        }
    }
    return out;
}

int MatchDate() {
    const LevelRule* rule = LevelRule::current();
    return rule ? rule->matchDate : 0;
}

float DeltaTime() {
    const LevelRule* rule = LevelRule::current();
    const float dt = rule ? rule->time().deltaTime : 1.0f;
    // A zero or negative frame time becomes a sixtieth of a second, so loops that add it up still
    // advance.
    return dt > 0.0f ? dt : 1.0f / 60.0f;
}

}  // namespace Blockers

void NeighbourMatchListener::Listen(ISlotContent* piece, bool stonesExcluded, std::function<bool()> ready) {
    // Dropping any earlier listener first keeps this object to one; otherwise the old id would be
    // lost and could not be removed.
    Stop();
    Handle<ISlotContent> self(piece);
    id_ = Project::onSlotContentPrepareToDestroy().AddListener([self, stonesExcluded, ready](ISlotContent* destroyed) {
        ISlotContent* me = self.get();
        // A piece does not react to its own destruction, nor once it is being destroyed.
        if (!me || destroyed == me || me->destroying()) return;
        if (ready && !ready()) return;
        Slot* mine = me->slot.get();
        if (!Blockers::MatchedNextTo(destroyed, mine, stonesExcluded)) return;
        Blockers::HitOwnSlot(mine);
    });
}

void NeighbourMatchListener::Stop() {
    if (id_) Project::onSlotContentPrepareToDestroy().RemoveListener(id_);
    id_ = 0;
}

}  // namespace cascade
