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

// A table's rows by the numbers of the names they pair, so the move search looks a pair of
// neighbours up without comparing texts against every row: a full table has dozens of rows and the
// search asks for every pair of neighbouring chips.
class BombMixIndex {
public:
    // Reads the rows again unless they are the ones read last (the same prototypes in the same order).
    void Sync(const std::vector<BombMix>& rows);
    bool empty() const { return names_.empty(); }
    // The number of the chip's name among the rows' names; -1 when no row names it.
    int ClassOf(const IChip* chip) const;
    // The first row pairing the two numbers (as given by ClassOf, both 0 or more); null for none.
    const BombMix* Find(int a, int b) const {
        const int row = table_[static_cast<std::size_t>(a) * names_.size() + static_cast<std::size_t>(b)];
        return row < 0 ? nullptr : &(*rows_)[static_cast<std::size_t>(row)];
    }

private:
    const std::vector<BombMix>* rows_ = nullptr;
    std::vector<const void*> read_;  // each row's three prototypes, as read last
    std::vector<std::string> names_;
    std::vector<int> table_;  // names x names: the first row of the pair, or -1
};

}  // namespace cascade
