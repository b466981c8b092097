// RocketChip: a coloured bomb that flies in an arc to the most useful cell of the field (by the goals'
// assessment) and hits it. Rockets in flight keep their targets on a shared stack, so two rockets never
// choose one cell; the stack empties when the next move is awaited (RocketChipStackCleaner). Mixed,
// it sends strikes to up to four cells, or turns one cell into the other bomb and sets it off.
#pragma once

#include <utility>
#include <vector>

#include "bombs/bomb_support.h"
#include "rules/reaction.h"

namespace cascade {

class RocketChip : public ColoredChip, public IBomb, public IMixable {
    CASCADE_PART(RocketChip)
public:
    int mixingPriority = 0;
    // Emitted where the rocket lands; may be absent.
    Handle<Node> reachedTheTargetEffect;
    // The strike sent to each target when mixing (a NodeEffect prototype).
    Handle<Node> mixingNodeEffect;
    // In flight the rocket grows by 1 + flightGrowth x sin(pi t) of the flight t. With a `flight`
    // picture, `look` (the chip's picture) is hidden and `flight` shown and turned along the way;
    // without one the chip itself flies, spinning.
    float flightGrowth = 2.0f;
    Handle<Node> flight;
    Handle<Node> look;

    // Slots already chosen by rockets in flight, shared by all rockets of the game.
    static std::vector<Handle<Slot>>& stack();
    static bool InStack(const Slot* slot);
    static void RemoveFromStack(const Slot* slot);

    Routine Destroying() override;
    int destroyReward() const override { return 3; }
    void Explode() override { Bombs::ExplodeInPlace(this); }
    int GetMixingLogicPriority() const override { return mixingPriority; }
    Routine Mixing(IChip* secondChip) override;

    // Candidate targets with their value, in field order. With `any` false only plain chips, no bombs.
    std::vector<std::pair<Slot*, int>> FindTargets(bool any) const;
    // Turns a plain chip in the slot into a copy of `prototype` in the colour and sets it off; any other
    // content is simply hit.
    static Routine EmitBomb(Handle<Slot> target, Handle<ISlotContent> prototype, ItemColor color,
                            Handle<Slot> rocketSlot);

    class RocketChipStackCleaner : public Reaction {
    public:
        int GetPriority() const override { return 0; }
        Routine React() override;
        ReactionType GetReactionType() const override { return ReactionType::Match; }
    };

private:
    Routine Fly(Handle<Slot> target);
};

}  // namespace cascade
