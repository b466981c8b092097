// Combination: one row of the swap rule's list of shapes that leave a bomb. The rule scans the list in
// order and the first row that fits a solution names the bomb left where the solution converges.
#pragma once

#include "content/slot_piece.h"
#include "platform/scene/field_traits.h"
#include "platform/scene/handle.h"

namespace cascade {

struct Combination {
    enum class Type : int { Horizontal = 0, Vertical = 1, Cross = 2, Square = 3, Lined = 4, Any = 5 };

    // The bomb chip prototype to leave; absent leaves nothing, though the row still takes the solution.
    Handle<IChip> bomb;
    Type type = Type::Horizontal;
    // Least number of pieces in the solution.
    int minCount = 0;

    bool horizontal() const { return type == Type::Horizontal || type == Type::Cross; }
    bool vertical() const { return type == Type::Vertical || type == Type::Cross; }
    bool square() const { return type == Type::Square; }

    static void Describe(StructFields<Combination>& fields);
};

}  // namespace cascade
