// Big objects: one piece attached to every slot of a shape, so a hit on any of them reaches it.
// Shell: a big blocker that stays for the whole level and sends a pearl onto a plain chip each time
// it is hit. GummyBear: a big modifier under dirt, freed (and collected) by the first hit once none of
// its cells holds dirt.
#pragma once

#include <vector>

#include "content/slot_piece.h"
#include "core/int2.h"
#include "core/sorting_layer.h"

namespace cascade {

namespace BigObjectHelper {

// (0,0), (1,0), (0,1), (1,1).
std::vector<int2> DefaultShape();
// Attaches the piece to every slot of its shape around the anchor, appending each to `slots` once.
// Throws ContentError when a cell of the shape has no slot or the shape lacks (0,0).
void Setup(Slot* anchor, std::vector<Handle<Slot>>& slots, ISlotContent* piece, const std::vector<int2>& shape);

}  // namespace BigObjectHelper

class IBigBlock : public IBlock, public IBigObject {
    CASCADE_PART(IBigBlock)
public:
    Color editorColor = Color::white();
    std::vector<Handle<Slot>> slots;

    std::vector<Slot*> GetSlots() const override;
    // Sets the piece into the anchor slot, then over its shape; a shape that does not fit removes it.
    void BigSetup(Slot* slot) override;
    std::vector<int2> Shape() const override { return BigObjectHelper::DefaultShape(); }
    Color GetEditorColor() const override { return editorColor; }
};

class IBigModifier : public ISlotModifier, public IBigObject {
    CASCADE_PART(IBigModifier)
public:
    Color editorColor = Color::white();
    std::vector<Handle<Slot>> slots;

    std::vector<Slot*> GetSlots() const override;
    void BigSetup(Slot* slot) override;
    std::vector<int2> Shape() const override { return BigObjectHelper::DefaultShape(); }
    Color GetEditorColor() const override { return editorColor; }
};

class Shell : public IBigBlock, public INeedToBeSetup {
    CASCADE_PART(Shell)
public:
    // Authored: the flight that carries a pearl, the point it starts from, the chip it makes.
    Handle<Node> nodeEffect;
    Handle<Node> emitter;
    Handle<IChip> reference;
    // The slots beside the shell whose matched chips hit it.
    std::vector<Handle<Slot>> hitterSlots;

    bool CanItContainChip() const override { return false; }
    void Initialize() override;
    void OnKill() override;
    std::vector<std::string> GetSoundNames() const override { return {"Hit"}; }
    std::vector<std::string> GetAnimationNames() const override { return {"Hit"}; }
    // Sends a pearl, then the ordinary hit (which a shell always survives).
    int Hit(const HitContext& context) override;
    void OnSetupByContentInfo(Slot* slot, const SlotContent&) override { OnSetup(slot); }
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}

    // Turns a random plain chip of the field into a copy of `reference`; false when there is none.
    bool SendPearl();

private:
    int listener_ = 0;
};

class GummyBear : public IBigModifier, public IGoalExclusive, public IDestroyable {
    CASCADE_PART(GummyBear)
public:
    // Authored: where the icon is drawn once the bear is freed, and the covered rectangle.
    SortingLayerAndOrder cleanSorting;
    int2 size{2, 3};
    Handle<Node> icon;

    void Initialize() override;
    // Nothing while a covered cell still holds dirt; then the ordinary hit, which frees it.
    int Hit(const HitContext& context) override;
    std::vector<int2> Shape() const override;
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
    Routine Destroying() override;
    int destroyReward() const override { return 10; }
    bool destroying() const override { return ISlotContent::destroying(); }
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}

    // Whether a covered cell holds dirt that is not already going.
    bool Covered() const;
};

}  // namespace cascade
