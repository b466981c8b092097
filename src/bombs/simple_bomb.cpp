/*
 * Each Destroying gathers the slots to hit into one list, builds a single HitContext from it and
 * hits them in list order, then stays alive until its own clip has ended. A bomb that sits in no
 * slot still plays its sound and animation but hits nothing.
 */
#include "bombs/simple_bomb.h"

#include "content/content_presentation.h"
#include "core/side.h"
#include "field/slot.h"
#include "platform/scene/part_class.h"
#include "rules/level_rule.h"

namespace cascade {

CASCADE_REGISTER_PART(SimpleBomb, ColoredChip, CASCADE_NO_FIELDS)
CASCADE_REGISTER_PART(GrayBomb, IChip, CASCADE_NO_FIELDS)

bool IsRuleOfClass(const LevelRule* rule, const char* className) {
    // The class is looked up by name at run time; a null rule or a name that finds no class gives
    // false.
    const PartClass* cls = PartClass::Find(className);
    return rule && cls && rule->Class().IsA(*cls);
}

Routine SimpleBomb::Destroying() {
    IChip::Explode(node()->position(), 3.0f, 100.0f);
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    std::vector<Slot*> targets;
    if (Slot* own = slot.get()) {
        targets.push_back(own);
        for (Slot* s : Bombs::ActiveNeighbours(own->position)) targets.push_back(s);
    }
    const HitContext context(HitReason::BombExplosion, targets);
    for (Slot* s : targets) Bombs::HitAndShow(s, context);
    co_yield WaitWhile{[this] { return AnimationPlaying("Destroying"); }};
}

Routine GrayBomb::Destroying() {
    IChip::Explode(node()->position(), 3.0f, 100.0f);
    const Slot* own = slot.get();
    // The cell is copied before the wait, so the blast stays centred there whatever happens to the
    // slot meanwhile. `placed` keeps a bomb without a slot from blasting around the default cell.
    const int2 cell = own ? own->position : int2{};
    const bool placed = own != nullptr;
    PlaySound("Destroying");
    PlayAnimation("Destroying");
    co_yield WaitSeconds{0.1};
    if (placed) {
        const std::vector<Slot*> targets = Bombs::ActiveNeighbours(cell);
        const HitContext context(HitReason::BombExplosion, targets);
        for (Slot* s : targets) Bombs::HitAndShow(s, context);
    }
    co_yield WaitWhile{[this] {
        const ContentAnimator* a = animator.get();
        return a && a->IsPlaying("Destroying");
    }};
}

bool GrayBomb::IsCompatibleWith(const LevelRule* rule) const { return IsRuleOfClass(rule, "MatchClickRule"); }

}  // namespace cascade
