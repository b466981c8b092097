// Ice: a blocker over a chip. A hit on its slot or a match beside it breaks it, and the chip inside is
// safe until then. IceReaction grows ice onto one neighbouring chip after a move in which none broke.
#pragma once

#include "blockers/blocker_support.h"
#include "rules/reaction.h"

namespace cascade {

class Ice : public IBlock, public IDestroyable, public INeedToBeSetup, public ISounded {
    CASCADE_PART(Ice)
public:
    bool CanItContainChip() const override { return true; }
    void Initialize() override;
    void OnKill() override;
    Routine Destroying() override;
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void OnSetupByContentInfo(Slot*, const SlotContent&) override {}
    void OnSetup(Slot*) override {}
    std::vector<std::string> GetSoundNames() const override { return ISlotContent::GetSoundNames(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}

private:
    NeighbourMatchListener listener_;
};

class IceReaction : public Reaction {
public:
    int GetPriority() const override { return 1; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }
};

}  // namespace cascade
