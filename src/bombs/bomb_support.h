// What the bombs share: the coloured chip base of the coloured kinds, a hit that shows its score, the
// session's active area and its colours.
#pragma once

#include <vector>

#include "content/slot_piece.h"
#include "core/int2.h"

namespace cascade {

class IEffect;

// A chip with a colour of its own that is set up from the design or drawn from the session's colours,
// and saved as "color". Not a prototype of its own: the bomb kinds and special chips derive from it.
class ColoredChip : public IChip, public IColored, public IDestroyable, public INeedToBeSetup {
    CASCADE_PART(ColoredChip)
public:
    ItemColor _color = ItemColor::Unknown;

    ItemColor color() const override { return _color; }
    void SetColor(ItemColor c) override { _color = c; }
    bool destroying() const override { return ISlotContent::destroying(); }

    // The record's "color".
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    // Keeps a physical colour it was given, else draws one of the session's colours.
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

protected:
    bool AnimationPlaying(const char* clip) const;
    bool AnyAnimationPlaying() const;
};

namespace Bombs {

// Hits the slot and shows 10 points per hit at it in its colour.
int HitAndShow(Slot* slot, const HitContext& context, float scale = 1.0f);
// The bomb's own slot hit with no context, its score shown (IBomb::Explode).
void ExplodeInPlace(ISlotContent* bomb);
// Whether the cell is inside the session's active area (no session: no area).
bool InActiveArea(int2 cell);
// The active slot at the cell, or null.
Slot* ActiveSlotAt(int2 cell);
// The active slots of the eight neighbouring cells, in neighbour-loop order.
std::vector<Slot*> ActiveNeighbours(int2 cell);
// Copies `effect` (an effect prototype) at `position`, tinted with the colour when physical, and
// plays it; null when there is no effect.
IEffect* PlayEffect(const Node* effect, Vector3 position, ItemColor color);
// The current rule's match step (0 without a rule).
int MatchDate();

}  // namespace Bombs

}  // namespace cascade
