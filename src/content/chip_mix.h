// IChipMix: the short-lived object that runs one combined effect in place of two special chips brought
// together (a pair listed in a rule's table of mixes). The rule hides both chips, lets the mix read them
// (Prepare) and starts it (Activate); the mix holds gravity while its effect runs and then removes
// itself, which is what the rule waits for. The base lives with the pieces so that the rules can run a
// mix without knowing its kind; the kinds live in bombs/.
#pragma once

#include "core/int2.h"
#include "core/live_content.h"
#include "platform/routine/routine.h"

namespace cascade {

class ContentAnimator;
class ContentSound;
class IChip;
class IEffect;

class IChipMix : public ILiveContent {
    CASCADE_PART(IChipMix)
public:
    Handle<ContentAnimator> animator;
    Handle<ContentSound> sound;
    // Shown where the mix starts; may be absent.
    Handle<Node> mixEffect;

    // Takes the animator and the sound of its own parts.
    void Initialize() override;
    // A mix killed before its effect ended (a level torn down) lets gravity go.
    void OnKill() override;

    // Lets the kind adapt its copy of mixEffect before it plays.
    virtual void OnCreateDestroyingEffect(IEffect* /*effect*/) {}
    // Reads what the mix needs from the two chips while both still stand in their slots. `first` is
    // the chip the player moved, `second` the chip it was moved onto.
    virtual void Prepare(IChip* first, IChip* second) = 0;
    // The kind's effect.
    virtual Routine Destroying() = 0;

    // Starts Process on the mix; its first step runs at once, so a chip's mixing logic makes its
    // choices before the rule takes the chips off the field.
    void Activate();
    // The run every mix shares: holds gravity, shows mixEffect, runs Destroying to its end, then lets
    // gravity go and kills the mix.
    Routine Process();

    // The cell of a chip's slot (the origin for a chip in no slot).
    static int2 CellOf(const IChip* chip);
};

}  // namespace cascade
