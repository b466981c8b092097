// Dirt: a modifier of up to three layers under a slot's chip. Only a match that reaches it from a
// cleaner cell (a cell of the same match without dirt, or with dirt of fewer layers) takes a layer,
// one per such match; bombs and direct hits leave it. Glass: a modifier of up to three layers that
// every hit reaching the slot's modifiers wears down.
#pragma once

#include "content/slot_piece.h"

namespace cascade {

class Dirt : public ISlotModifier, public ILayered, public IDestroyable, public INeedToBeSetup {
    CASCADE_PART(Dirt)
public:
    int _layer = 1;
    // Cleanings owed by matches, taken by the next hit.
    int clean = 0;

    int GetLayerCount() const override { return 3; }
    int layer() const override { return _layer; }
    void SetLayer(int l) override { _layer = l; }
    void OnChangeLayer(int l) override;
    int destroyLayerReward() const override { return 0; }
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }

    // One ordinary hit per cleaning owed; nothing without.
    int Hit(const HitContext& context) override;
    void Initialize() override;
    void OnKill() override;
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot*) override {}
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // The layers of dirt in the slot as the match found it (0 for none or dirt already going).
    static int LayersBefore(const Slot* slot, const HitContext& context);

private:
    void OnHitSolution(const HitContext& context);
    int listener_ = 0;
    // The match that cleaned this dirt last and the layers it had before.
    std::uint64_t cleanedBy_ = 0;
    int layerBefore_ = 0;
};

class Glass : public ISlotModifier, public ILayered, public IDestroyable, public IGoalExclusive, public INeedToBeSetup {
    CASCADE_PART(Glass)
public:
    int _layer = 1;

    int GetLayerCount() const override { return 3; }
    int layer() const override { return _layer; }
    void SetLayer(int l) override { _layer = l; }
    void OnChangeLayer(int l) override;
    int destroyLayerReward() const override { return 0; }
    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    bool destroying() const override { return ISlotContent::destroying(); }
    // A collection goal whose target is this glass.
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot*) override {}
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;
};

}  // namespace cascade
