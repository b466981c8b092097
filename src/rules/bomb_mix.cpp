/*
 * Finds which row of a mix table applies to two chips, comparing chips by name and in either
 * order. BombMix::Find scans the rows directly; BombMixIndex gives each name a number and keeps a
 * square table from two numbers to a row. The index needs Sync before ClassOf and Find, and it
 * points into the rows it read, so they must stay alive and in place.
 */
#include "rules/bomb_mix.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace cascade {

namespace {

std::string PrototypeName(const Handle<IChip>& chip) {
    const IChip* c = chip.get();
    return c && c->node() ? c->node()->name() : std::string{};
}

const std::string& NameOf(const IChip* chip) {
    static const std::string kNone;
    return chip->node() ? chip->node()->name() : kNone;
}

}  // namespace

Pair BombMix::pair() const { return Pair(PrototypeName(firstBomb), PrototypeName(secondBomb)); }

void BombMix::Describe(StructFields<BombMix>& fields) {
    fields.Add("firstBomb", &BombMix::firstBomb).Add("secondBomb", &BombMix::secondBomb).Add("mix", &BombMix::mix);
}

const BombMix* BombMix::Find(const std::vector<BombMix>& rows, const IChip* a, const IChip* b) {
    if (!a || !b || rows.empty()) return nullptr;
    const std::string& nameA = NameOf(a);
    const std::string& nameB = NameOf(b);
    for (const BombMix& row : rows) {
        // A row missing either chip would match every pair of unnamed pieces.
        if (!row.firstBomb || !row.secondBomb) continue;
        const std::string& first = NameOf(row.firstBomb.get());
        const std::string& second = NameOf(row.secondBomb.get());
        if ((first == nameA && second == nameB) || (first == nameB && second == nameA)) return &row;
    }
    return nullptr;
}

void BombMixIndex::Sync(const std::vector<BombMix>& rows) {
    // read_ holds three addresses a row, rows missing a chip included, so row i starts at i * 3.
    // Prototypes are compared by address, not by name.
    bool same = rows_ == &rows && read_.size() == rows.size() * 3;
    for (std::size_t i = 0; same && i < rows.size(); ++i)
        same = read_[i * 3] == rows[i].firstBomb.get() && read_[i * 3 + 1] == rows[i].secondBomb.get() &&
               read_[i * 3 + 2] == rows[i].mix.get();
    if (same) return;
    rows_ = &rows;
    read_.clear();
    names_.clear();
    for (const BombMix& row : rows) {
        read_.insert(read_.end(), {row.firstBomb.get(), row.secondBomb.get(), row.mix.get()});
        if (!row.firstBomb || !row.secondBomb) continue;
        for (const IChip* chip : {row.firstBomb.get(), row.secondBomb.get()})
            if (std::find(names_.begin(), names_.end(), NameOf(chip)) == names_.end()) names_.push_back(NameOf(chip));
    }
    const std::size_t n = names_.size();
    // With rows (A, B) and (B, C) the names get 0, 1 and 2 and n is 3: row 0 fills cells 1 and 3,
    // row 1 fills cells 5 and 7. Both orders are stored, and a filled cell is kept so the earliest
    // row wins.
    table_.assign(n * n, -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BombMix& row = rows[i];
        if (!row.firstBomb || !row.secondBomb) continue;
        const int a = ClassOf(row.firstBomb.get());
        const int b = ClassOf(row.secondBomb.get());
        for (std::size_t cell : {static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b),
                                 static_cast<std::size_t>(b) * n + static_cast<std::size_t>(a)})
            if (table_[cell] < 0) table_[cell] = static_cast<int>(i);
    }
}

// The chip must not be null. Check the result for -1 before calling Find, which indexes the table
// with the number as given.
int BombMixIndex::ClassOf(const IChip* chip) const {
    const std::string& name = NameOf(chip);
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace cascade
