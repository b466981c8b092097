// NodeBomb: a bomb that sends a strike to every chip of one colour (its own, the partner's when mixed,
// or a random level colour). Mixed with another node bomb it strikes everything destroyable; mixed
// with another bomb it turns every struck chip into that bomb and sets it off. ColoredNodeBomb has a
// colour of its own; NodeGrayBomb keeps a target colour while reading as colourless.
#pragma once

#include <vector>

#include "bombs/bomb_support.h"

namespace cascade {

class NodeBomb : public IChip, public IBomb, public IDestroyable, public IMixable {
    CASCADE_PART(NodeBomb)
public:
    int mixingPriority = 0;
    // The strike sent to each target (a StrikeEffect prototype).
    Handle<Node> rocketEffect;
    ItemColor targetColor = ItemColor::Unknown;

    Routine Destroying() override;
    int destroyReward() const override { return 5; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Explode() override { Bombs::ExplodeInPlace(this); }
    int GetMixingLogicPriority() const override { return mixingPriority; }
    Routine Mixing(IChip* secondChip) override;

    // The slots struck: everything destroyable when the partner is a node bomb, else the slots of
    // targetColor.
    virtual std::vector<Slot*> GetTargets(const IChip* secondChip);
    // Turns a plain chip in the slot into a copy of `prototype` in the colour and sets it off 0.3 s
    // later; any other content is simply hit.
    static Routine EmitBomb(Handle<Slot> target, Handle<ISlotContent> prototype, ItemColor color, HitContext context);

    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}

protected:
    // Its own colour when it has one.
    virtual ItemColor OwnColor() const { return ItemColor::Unknown; }
    std::vector<Slot*> SlotsOfColor(ItemColor color) const;
};

class ColoredNodeBomb : public NodeBomb, public IColored, public INeedToBeSetup {
    CASCADE_PART(ColoredNodeBomb)
public:
    ItemColor _color = ItemColor::Unknown;

    ItemColor color() const override { return _color; }
    void SetColor(ItemColor c) override { _color = c; }
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

protected:
    ItemColor OwnColor() const override { return _color; }
};

class NodeGrayBomb : public NodeBomb, public IColored, public INeedToBeSetup {
    CASCADE_PART(NodeGrayBomb)
public:
    ItemColor targetCol = ItemColor::Unknown;

    // Reads as colourless, so it matches nothing; the colour setter sets the target colour it shows.
    ItemColor color() const override { return ItemColor::Unknown; }
    void SetColor(ItemColor c) override { targetCol = c; }
    std::vector<Slot*> GetTargets(const IChip* secondChip) override;
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;
};

}  // namespace cascade
