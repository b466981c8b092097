// The kinds of mix: a two-ring square blast around the cell swapped onto (BigExplosionMix), wide rays
// from that cell (CrossExplosionMix), and one chip's own mixing logic with the other chip as its partner
// (IMixableChipMix).
#pragma once

#include <vector>

#include "bombs/cross_bomb.h"
#include "content/chip_mix.h"
#include "content/item_color.h"

namespace cascade {

class BigExplosionMix : public IChipMix {
    CASCADE_PART(BigExplosionMix)
public:
    int2 position;
    ItemColor color = ItemColor::Unknown;
    // The two chips' destroy rewards; shown times ten at the centre once both rings are hit.
    int score = 0;

    void Prepare(IChip* first, IChip* second) override;
    // The slots one and then two cells away (in every direction, diagonals included), 0.1 s apart. The
    // centre is left alone: the rule has already hit both chips' slots.
    Routine Destroying() override;
};

class CrossExplosionMix : public IChipMix, public RaySettings {
    CASCADE_PART(CrossExplosionMix)
public:
    int2 position;
    ItemColor color = ItemColor::Unknown;

    void Prepare(IChip* first, IChip* second) override;
    // The rays from the centre cell itself outwards, one ring every 0.06 s, to the active area's edge.
    Routine Destroying() override;
    // A line effect shows one line per ray, in the mix's colour.
    void OnCreateDestroyingEffect(IEffect* effect) override;
};

class IMixableChipMix : public IChipMix {
    CASCADE_PART(IMixableChipMix)
public:
    // The mixing logic of the chip that drives the mix.
    Routine logic;

    // The mixable chip drives; of two, the one of higher priority, the second on a tie. Neither being
    // mixable is a content error (the table pairs them with the wrong kind).
    void Prepare(IChip* first, IChip* second) override;
    Routine Destroying() override;
};

}  // namespace cascade
