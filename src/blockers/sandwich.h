// Sandwich: a blocker that holds no chip, made of stacked layer objects; each hit on its slot or
// match beside it takes the outermost one, and the last one destroys it. UndeadBlocker: a blocker that
// holds no chip and is never destroyed.
#pragma once

#include "blockers/blocker_support.h"

namespace cascade {

class Sandwich : public IBlock, public ILayered, public IDestroyable, public INeedToBeSetup {
    CASCADE_PART(Sandwich)
public:
    // Authored: one picture node per layer, innermost first.
    std::vector<Handle<Node>> layerObjects;
    int _layer = 1;

    bool CanItContainChip() const override { return false; }
    int GetLayerCount() const override { return std::max(1, static_cast<int>(layerObjects.size())); }
    int layer() const override { return _layer; }
    void SetLayer(int l) override { _layer = l; }
    // Takes the objects from the outermost down to the new layer.
    void OnChangeLayer(int l) override;
    int destroyLayerReward() const override { return 1; }
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }

    void Initialize() override;
    void OnKill() override;
    // The design's "layer": the objects beyond it are removed.
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // Layer objects still standing.
    int StandingObjects() const;

private:
    void RemoveObjectsFrom(int index);
    NeighbourMatchListener listener_;
};

class UndeadBlocker : public IBlock, public INeedToBeSetup {
    CASCADE_PART(UndeadBlocker)
public:
    bool CanItContainChip() const override { return false; }
    void OnSetupByContentInfo(Slot*, const SlotContent&) override {}
    void OnSetup(Slot*) override {}
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

}  // namespace cascade
