// Dynamite: a coloured chip with a counter of moves. Every move lowers it; when it runs out the
// dynamite goes off, every remaining move burns and the level is lost. Any hit defuses it.
#pragma once

#include "bombs/bomb_support.h"
#include "core/ranges.h"
#include "physics/generated.h"
#include "rules/reaction.h"

namespace cascade {

class WorldText;

class Dynamite : public ColoredChip, public ILayered, public IGeneratedWithProbability {
    CASCADE_PART(Dynamite)
public:
    // Effect of the final explosion; may be absent.
    Handle<Node> explosionEffect;
    // Shows the moves left.
    Handle<WorldText> counter;
    IntRange randomLayerRange{5, 10};
    // Shown while fewer than four moves are left; may be absent.
    Handle<Node> warningObject;
    int _layer = 1;

    int GetLayerCount() const override { return 99; }
    int layer() const override { return _layer; }
    void SetLayer(int l) override { _layer = l; }
    void OnChangeLayer(int l) override;
    int destroyLayerReward() const override { return 0; }
    int destroyReward() const override { return 1; }

    // Any hit that reaches it destroys it.
    int Hit(const HitContext& context) override;
    Routine Destroying() override;

    // The design's "color" and "layer".
    void OnSetupByContentInfo(Slot* slot, const SlotContent& info) override;
    // A new colour of the session, and a counter drawn from randomLayerRange.
    void OnSetup(Slot* slot) override;
    void Serialize(pugi::xml_node element) const override;
    void Deserialize(pugi::xml_node element, SlotContent& info) override;

    // The explosion when the counter has run out: its clip, a push, its effect.
    void Blow();
};

// Counts every dynamite down once per move and sets off those that ran out.
class DynamiteReaction : public Reaction {
public:
    int GetPriority() const override { return 200; }
    Routine React() override;
    ReactionType GetReactionType() const override { return ReactionType::Move; }
};

}  // namespace cascade
