// SimpleBomb: a coloured bomb that blasts its own cell and the eight around it. GrayBomb (click rule
// only, no colour) blasts the eight neighbours a moment later, not its own cell.
#pragma once

#include "bombs/bomb_support.h"

namespace cascade {

class SimpleBomb : public ColoredChip, public IBomb {
    CASCADE_PART(SimpleBomb)
public:
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    void Explode() override { Bombs::ExplodeInPlace(this); }
};

class GrayBomb : public IChip, public IBomb, public IDestroyable, public ILevelRuleExclusive {
    CASCADE_PART(GrayBomb)
public:
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Explode() override { Bombs::ExplodeInPlace(this); }
    // Only the click rule.
    bool IsCompatibleWith(const LevelRule* rule) const override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// Whether the rule is of the named rule class or derives from it (rules not built yet are named).
bool IsRuleOfClass(const LevelRule* rule, const char* className);

}  // namespace cascade
