// Solution and Move: what the swap rule finds on the field. A solution is one match around one anchor
// slot; a move is a swap of two neighbouring slots that would make a match or a mix.
#pragma once

#include <vector>

#include "content/item_color.h"
#include "content/slot_piece.h"
#include "core/int2.h"
#include "field/slot.h"
#include "platform/scene/handle.h"

namespace cascade {

struct Solution {
    int count = 0;
    // The weight used to prefer one solution over another: the number of pieces.
    int potential = 0;
    ItemColor color = ItemColor::Unknown;
    // Anchor first, then the horizontal arm (right then left, outward), the vertical arm (up then
    // down), then the square pieces; each piece once. Handles, because a solution outlives frames in
    // which its pieces are destroyed.
    std::vector<Handle<ISlotContent>> contents;
    // The bomb prototype to leave, or none.
    Handle<IChip> bomb;
    // Where the bomb is placed and the matched chips converge.
    Handle<Slot> bombSlot;
    int x = 0;
    int y = 0;
    bool vertical = false;
    bool horizontal = false;
    bool square = false;

    int2 position() const { return {x, y}; }
};

struct Move {
    int2 from;
    int2 to;
    // The best solution the swap would make, or (for a mix) the two chips that would mix.
    Solution solution;
    // 1000 for a mix; otherwise the sum of the potentials of the solutions the swap makes.
    int potencial = 0;
};

}  // namespace cascade
