#include "rules/bomb_mix.h"

#include "platform/scene/node.h"

namespace cascade {

namespace {

std::string PrototypeName(const Handle<IChip>& chip) {
    const IChip* c = chip.get();
    return c && c->node() ? c->node()->name() : std::string{};
}

}  // namespace

Pair BombMix::pair() const { return Pair(PrototypeName(firstBomb), PrototypeName(secondBomb)); }

void BombMix::Describe(StructFields<BombMix>& fields) {
    fields.Add("firstBomb", &BombMix::firstBomb).Add("secondBomb", &BombMix::secondBomb).Add("mix", &BombMix::mix);
}

const BombMix* BombMix::Find(const std::vector<BombMix>& rows, const IChip* a, const IChip* b) {
    if (!a || !b || rows.empty()) return nullptr;
    const Pair wanted(a->name(), b->name());
    for (const BombMix& row : rows) {
        // A row missing either chip would match every pair of unnamed pieces.
        if (!row.firstBomb || !row.secondBomb) continue;
        if (row.pair() == wanted) return &row;
    }
    return nullptr;
}

}  // namespace cascade
