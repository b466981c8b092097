// Two special chips that live with the bombs: LifeBuoyChip, the float of the flood goal, and Pearl,
// a chip that matches every colour.
#pragma once

#include "bombs/bomb_support.h"
#include "physics/generated.h"

namespace cascade {

class LifeBuoyChip : public ColoredChip, public IGoalExclusive, public IGeneratedWithProbability {
    CASCADE_PART(LifeBuoyChip)
public:
    int destroyReward() const override { return 1; }
    Routine Destroying() override;
    // Always a new colour of the session.
    void OnSetup(Slot* slot) override;
    // Only the flood goal.
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
};

class Pearl : public IChip, public IColored, public IDestroyable, public IGeneratedWithProbability, public IShuffled {
    CASCADE_PART(Pearl)
public:
    ItemColor color() const override { return ItemColor::Universal; }
    // A pearl keeps its universal colour.
    void SetColor(ItemColor) override {}
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    Routine Destroying() override;
    // Back to its universal look.
    void OnUnpress() override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

}  // namespace cascade
