// StraightChipPhysic: the default strategy — a chip falls only along its slot's falling links.
#pragma once

#include "physics/chip_physic.h"

namespace cascade {

class StraightChipPhysic : public IChipPhysic, public IDefault {
public:
    // One of the available falling targets, chosen uniformly (engine random); nullptr when none.
    Slot* GetFallingSlot(Slot* current) override;
    bool MayFall(const Slot* current) const override;
    std::string typeName() const override { return "StraightChipPhysic"; }
};

}  // namespace cascade
