// IngredientChip: a chip to bring down to a holder cell, where it is collected; it matches nothing
// and only a hit on a holder cell destroys it. IngredientHolder marks those cells.
// IngredientReaction collects the ingredients standing on holders after every resolved move.
#pragma once

#include "content/slot_piece.h"
#include "physics/generated.h"
#include "rules/reaction.h"

namespace cascade {

class IngredientChip : public IChip, public IDestroyable, public IGoalExclusive, public IGeneratedWithCondition {
    CASCADE_PART(IngredientChip)
public:
    // Nothing unless the slot holds an IngredientHolder; there, the ordinary hit.
    int Hit(const HitContext& context) override;
    Routine Destroying() override;
    int destroyReward() const override { return 1; }
    bool destroying() const override { return ISlotContent::destroying(); }
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
    // An ingredients goal still open, fewer ingredients on the field than it allows, none collected in
    // this match step, and a draw above 0.4.
    bool GenerationCondition() const override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

class IngredientHolder : public ISlotModifier, public IGoalExclusive {
    CASCADE_PART(IngredientHolder)
public:
    bool IsCompatibleWithGoal(const ILevelGoal* goal) const override;
    void Serialize(pugi::xml_node) const override {}
    void Deserialize(pugi::xml_node, SlotContent&) override {}
};

// Hits every ingredient standing on a holder, lets the field fall and looks again.
class IngredientReaction : public Reaction {
public:
    int GetPriority() const override { return -100; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Match; }
};

}  // namespace cascade
