// SimpleChip: the plain coloured chip, the default content of every slot.
#pragma once

#include "content/slot_piece.h"

namespace cascade {

class SimpleChip : public IChip,
                   public IColored,
                   public IDestroyable,
                   public IDefaultSlotContent,
                   public INeedToBeSetup,
                   public IShuffled {
    CASCADE_PART(SimpleChip)
public:
    ItemColor _color = ItemColor::Unknown;

    ItemColor color() const override { return _color; }
    void SetColor(ItemColor c) override { _color = c; }

    Routine Destroying() override;
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }

    bool CanBeSetInNewSlot(const LevelDesign&, const SlotSettings&) const override { return true; }
    // From the design: the record's colour (already mapped by the session's colour mask).
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    // Made during play: keeps a physical colour it was given, else takes a random session colour.
    void OnSetup(Slot* slot) override;

    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;
};

// A colour drawn uniformly from the current session's colours (Red when there is no session).
ItemColor RandomSessionColor();

}  // namespace cascade
