// BombMix: one row of a rule's table of chip pairs that combine when brought together. The pair is
// unordered: a row (A, B) also matches B swapped onto A.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "content/slot_piece.h"
#include "core/pair.h"
#include "platform/scene/field_traits.h"
#include "platform/scene/handle.h"

namespace cascade {

struct BombMix {
    Handle<IChip> firstBomb;
    Handle<IChip> secondBomb;
    // The prototype of the object that runs the combined effect; may be absent.
    Handle<Node> mix;

    // The names of the two prototypes (a chip's name is its prototype's name).
    Pair pair() const;
    // The two prototypes themselves, in the row's order.
    std::pair<const IChip*, const IChip*> refPair() const { return {firstBomb.get(), secondBomb.get()}; }

    // Rows are equal when their pairs are, whichever way round each names its chips.
    struct Comparer {
        bool operator()(const BombMix& x, const BombMix& y) const { return x.pair() == y.pair(); }
        std::size_t operator()(const BombMix& row) const { return std::hash<Pair>{}(row.pair()); }
    };

    static void Describe(StructFields<BombMix>& fields);

    // The first row, in list order, whose pair is the pair of the two chips' names; null for none.
    static const BombMix* Find(const std::vector<BombMix>& rows, const IChip* a, const IChip* b);
};

}  // namespace cascade
