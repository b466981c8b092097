// Teleport: a modifier that sends the chip resting on its cell to its target cell whenever that cell
// is empty while the field falls. A teleport whose target cell has no slot leaves the field.
#pragma once

#include "content/slot_piece.h"
#include "core/int2.h"

namespace cascade {

class Teleport : public ISlotModifier, public INeedToBeSetup {
    CASCADE_PART(Teleport)
public:
    static constexpr const char* targetKey = "target";

    // Authored: the pictures at the entrance and at the exit (the exit is moved onto the target).
    Handle<Node> enter;
    Handle<Node> exit;
    float delay = 0.15f;

    Handle<Slot> target;
    int2 target_postion{0, 0};
    double lastTime = -10.0;

    // The design's "target" cell; without a slot there the teleport removes itself.
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // Puts the chip into the target slot at once, when the target can take it.
    bool TeleportChip(IChip* chip);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Release();
    // A chip waiting for its turn is counted as falling, so the field does not settle before it has
    // gone through.
    Handle<IChip> waiting_;
    // The chip another teleport just sent here: it is not sent on again, so two teleports that lead
    // to each other cannot pass one chip back and forth for ever.
    Handle<IChip> arrived_;
};

}  // namespace cascade
