// River: a modifier whose cell flows to its neighbour on `moveDirection`. After every move,
// RiverReaction carries the chips on closed loops of rivers one cell along, walls or not.
// Water: a modifier that swallows the chip standing on it after every move (WaterReaction).
#pragma once

#include "content/slot_piece.h"
#include "core/side.h"
#include "rules/reaction.h"

namespace cascade {

class River : public ISlotModifier, public INeedToBeSetup {
    CASCADE_PART(River)
public:
    static constexpr const char* moveDirectionKey = "direction";

    Side moveDirection = Side::Bottom;
    // Authored: the picture turned along the flow, and the boat drawn at this cell; both may be absent.
    Handle<Node> flow;
    Handle<Node> boat;

    // The river the flow leads to, or none (a blocker on either cell, no river there).
    River* GetTarget();
    // Takes the chip out of its slot, with the boat, when there is a target; false otherwise.
    bool GetReady();
    // Moves the carried chip and boat a part `t` (0..1) of the way to the target's cell.
    void Swim(float t);
    IChip* carried() const { return chip_.get(); }

    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    std::vector<std::string> GetSoundNames() const override { return {"Splash"}; }
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

private:
    void TurnFlow();
    Handle<River> target_;
    bool targetFound_ = false;
    Handle<IChip> chip_;
    Handle<Node> zboat_;
    bool swimming_ = false;
};

class Water : public ISlotModifier, public INeedToBeSetup, public IAnimated, public ISounded {
    CASCADE_PART(Water)
public:
    // Played where the water rises; may be absent.
    Handle<Node> waveEffect;

    void OnSetupByContentInfo(Slot*, const SlotContent&) override {}
    void OnSetup(Slot*) override {}
    std::vector<std::string> GetAnimationNames() const override { return {"Drop"}; }
    std::vector<std::string> GetSoundNames() const override { return {"Drop"}; }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
    void Drop() {
        PlaySound("Drop");
        PlayAnimation("Drop");
    }
};

class RiverReaction : public Reaction {
public:
    int GetPriority() const override { return 0; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }

    // The rivers that move: those on closed loops of rivers that carry chips.
    static std::vector<River*> MovingRivers();
};

class WaterReaction : public Reaction {
public:
    int GetPriority() const override { return -50; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }
};

}  // namespace cascade
