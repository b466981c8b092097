// LockBlock: a coloured lock over a chip with a count of layers (up to 99). Each hit takes a layer;
// under the chain rule a released chain that went through it takes one layer per plain chip in the
// chain. The chip under it does not fall while it stands.
#pragma once

#include "content/slot_piece.h"

namespace cascade {

class WorldText;

class LockBlock : public IBlock,
                  public ILayered,
                  public IColored,
                  public IDestroyable,
                  public INeedToBeSetup,
                  public ISounded {
    CASCADE_PART(LockBlock)
public:
    // Authored: the text that shows the remaining count; may be absent.
    Handle<WorldText> counter;

    int _layer = 1;
    ItemColor _color = ItemColor::Unknown;
    // Plain chips in the chain being drawn through the lock, and the layers the next hit takes.
    int stack = 0;
    bool pressed = false;
    int damage = 0;

    bool CanItContainChip() const override { return true; }
    int GetLayerCount() const override { return 99; }
    int layer() const override { return _layer; }
    void SetLayer(int l) override { _layer = l; }
    void OnChangeLayer(int l) override;
    int destroyLayerReward() const override { return 1; }
    ItemColor color() const override { return _color; }
    void SetColor(ItemColor c) override { _color = c; }
    Routine Destroying() override;
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }

    // `damage` hits in a row when a chain was released through it, else one.
    int Hit(const HitContext& context) override;
    void OnPress() override;
    void OnUnpress() override;
    void OnKill() override;
    void OnEndDestroying() override;

    // The design's "layer" and "color"; the slot's chip stops falling.
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    std::vector<std::string> GetSoundNames() const override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // Plain chips among the slots.
    static int PlainChips(const std::vector<Slot*>& slots);

private:
    void ShowCount(int value);
    void StopListening();
    int stackListener_ = 0;
    int releaseListener_ = 0;
};

}  // namespace cascade
