// StoneChip: a chip that matches nothing; it breaks when its slot is hit or a chip beside it is
// matched. LavaChip: a stone that spreads over the field after every move in which no lava broke, and
// floods the field with new lava when swapped.
#pragma once

#include "blockers/blocker_support.h"
#include "physics/generated.h"
#include "rules/reaction.h"

namespace cascade {

class StoneChip : public IChip, public IDestroyable, public IGeneratedWithProbability {
    CASCADE_PART(StoneChip)
public:
    void Initialize() override;
    void OnKill() override;
    Routine Destroying() override;
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}

private:
    NeighbourMatchListener listener_;
};

class LavaChip : public StoneChip, public IMixable {
    CASCADE_PART(LavaChip)
public:
    // The flying effect that carries new lava to its targets when the lava is mixed; may be absent.
    Handle<Node> rocketEffect;

    void OnEndDestroying() override;
    int GetMixingLogicPriority() const override { return 10; }
    // Blasts the eight cells around it and sends new lava to 3..8 destroyable chips of the field.
    Routine Mixing(IChip* secondChip) override;
};

// Lava grows onto one neighbouring chip after a move in which no lava broke.
class LavaChipReaction : public Reaction {
public:
    int GetPriority() const override { return 0; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }
};

}  // namespace cascade
