// RealisticChipPhysic: straight falls first, and diagonal slides past obstacles into slots that no
// generator can refill from above.
#pragma once

#include <unordered_set>
#include <vector>

#include "core/side.h"
#include "physics/chip_physic.h"
#include "platform/scene/handle.h"
#include "rules/playing_mode.h"

namespace cascade {

class RealisticChipPhysic : public IChipPhysic {
public:
    // Rebuilt at every switch to Gravity: the slots a generator refills by straight falls, and the
    // work lists of the search that finds them.
    std::vector<Handle<Slot>> straightSlots;
    std::vector<Handle<Slot>> closed;
    std::vector<Handle<Slot>> opened;

    Slot* GetFallingSlot(Slot* current) override;
    bool MayFall(const Slot* current) const override;
    // Listens to the playing-mode changes (once, however often a level calls it).
    void Initialize() override;
    std::string typeName() const override { return "RealisticChipPhysic"; }

    // Rebuilds straightSlots when the mode is Gravity.
    void OnStartFalling(PlayingMode mode);
    bool IsStraightSlot(const Slot* slot) const;

private:
    // Whether the chip of `s` may slide to the diagonal of `direction` rotated by `o` (±1) steps.
    bool CheckTarget(Slot* s, bool locked, Side direction, int o, Slot*& target) const;

    int listener_ = 0;
    // Membership of straightSlots, checked on every slide attempt.
    std::unordered_set<const Slot*> straightSet_;
};

}  // namespace cascade
